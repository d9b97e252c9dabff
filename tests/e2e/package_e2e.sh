#!/usr/bin/env bash
# cpack -G DEB makes a Debian package that holds the programs, the manual pages, the
# desktop entry, the icons, the copyright and the changelog under /usr, declares a
# dependency on the package of every library the programs load (with versions where
# dpkg-shlibdeps is there, without and said where not), passes lintian and
# hardening-check, and whose vorelint-shot draws the README's pictures from the unpacked
# files.
set -euo pipefail
trap 'echo "FAIL: stopped at line $LINENO: $BASH_COMMAND"' ERR
: "${VORELINT_SHOT:?}" "${VORELINT_BUILD_DIR:?}" "${VORELINT_SOURCE_DIR:?}" "${VORELINT_TEST_OUTPUT:?}"
source "$(dirname "$0")/lib/readme_pictures.sh"
mkdir -p "$VORELINT_TEST_OUTPUT"
source "$(dirname "$0")/lib/checks.sh"

if ! cpack -G DEB --config "$VORELINT_BUILD_DIR/CPackConfig.cmake" -B "$work" \
    >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack -G DEB"
  exit 1
fi
packages=("$work"/vorelint_*.deb)
[[ ${#packages[@]} -eq 1 && -f "${packages[0]}" ]] || { echo "FAIL: no single vorelint_*.deb"; ls "$work"; exit 1; }
deb=${packages[0]}
field() { dpkg-deb -f "$deb" "$1"; }
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$VORELINT_BUILD_DIR/CPackConfig.cmake")

check "the package is vorelint" test "$(field Package)" == vorelint
check "its version is the project's ($version)" test "$(field Version)" == "$version"
check "it is built for this machine ($(dpkg --print-architecture))" \
  test "$(field Architecture)" == "$(dpkg --print-architecture)"
check "it recommends xdg-user-dirs, which finds the pictures folder" test "$(field Recommends)" == xdg-user-dirs
check "it is named vorelint_VERSION_ARCH.deb" \
  test "$(basename "$deb")" == "vorelint_${version}_$(dpkg --print-architecture).deb"

# The files, with their owners and modes.
listing=$(dpkg-deb -c "$deb")
contains() { grep -qE -- "$1" <<<"$listing"; }
# The modules of videos and of re-plots, in the programs' private folder.
media_dir=$(sed -n 's/^VORELINT_MEDIA_DIR:[A-Z]*=//p' "$VORELINT_BUILD_DIR/CMakeCache.txt")
modules=("usr/$media_dir/vorelint-video.so" "usr/$media_dir/vorelint-replot.so")
expected=(usr/bin/vorelint-shot usr/share/man/man1/vorelint-shot.1.gz
  usr/share/doc/vorelint/copyright usr/share/doc/vorelint/changelog.gz "${modules[@]}")
if [[ -n "${VORELINT:-}" ]]; then
  expected+=(usr/bin/vorelint usr/share/man/man6/vorelint.6.gz
    usr/share/applications/vorelint.desktop)
  for size in 256 128 64 48 32; do
    expected+=("usr/share/icons/hicolor/${size}x$size/apps/vorelint.png")
  done
fi
files=$(awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' <<<"$listing" | sort)
check "the package holds exactly: ${expected[*]}" \
  test "$files" == "$(printf '%s\n' "${expected[@]}" | sort)"
for program in vorelint-shot ${VORELINT:+vorelint}; do
  check "usr/bin/$program is root's and executable" contains "^-rwxr-xr-x root/root .* \./usr/bin/$program$"
done
for module in "${modules[@]}"; do
  check "$module is root's and readable, not executable" contains "^-rw-r--r-- root/root .* \\./$module$"
done
check "every file and folder belongs to root" test -z "$(awk '$2 != "root/root"' <<<"$listing")"

# Depends names the package of each library that the programs load directly, found
# here with readelf, ldconfig and dpkg, independently of dpkg-shlibdeps.
dpkg-deb -x "$deb" "$work/root"
depends=$(field Depends)
echo "Depends: $depends"
depended=$(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//')  # the package names
depends_on() { grep -qxF -- "$1" <<<"$depended"; }
package_of() {  # the Debian package that ships a library file
  local path=$1 real candidates owner
  real=$(readlink -f "$path")
  candidates=("$path" "$real" "${path#/usr}" "/usr${path}" "${real#/usr}" "/usr${real}")
  for candidate in "${candidates[@]}"; do
    owner=$(dpkg -S "$candidate" 2>/dev/null) || continue
    echo "${owner%%:*}"
    return
  done
}
libraries=$(PATH=$PATH:/usr/sbin:/sbin ldconfig -p)  # in /sbin, off a normal user's PATH
for program in "$work"/root/usr/bin/* "${modules[@]/#/$work/root/}"; do
  while read -r library; do
    path=$(awk -v lib="$library" '$1 == lib { print $NF; exit }' <<<"$libraries")
    owner=$(package_of "$path")
    if [[ -z "$owner" ]]; then
      fail "$(basename "$program") needs $library, which no installed package ships"
      continue
    fi
    check "Depends names $owner for $library of $(basename "$program")" depends_on "$owner"
  done < <(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
done
check "Depends names libpng16-16" depends_on libpng16-16
check "Depends names libavcodec's and cairo's packages, the modules'" \
  bash -c 'grep -q "libavcodec[0-9]" <<<"$1" && grep -qw libcairo2 <<<"$1"' _ "$depended"
if [[ -n "${VORELINT:-}" ]]; then
  check "Depends names libsdl2-2.0-0" depends_on libsdl2-2.0-0
fi
check "Depends gives the libraries' versions (dpkg-shlibdeps)" grep -qF 'libpng16-16 (>= ' <<<"$depends"

# Where cpack finds no dpkg-shlibdeps (dpkg-dev not installed: scripts/run alone), the
# package names the same packages without versions, and cpack says so and what to install.
mkdir -p "$work/without-dpkg-dev/bin"
for tool in /usr/bin/* /bin/*; do
  [[ ${tool##*/} == dpkg-shlibdeps ]] || ln -sf "$tool" "$work/without-dpkg-dev/bin/"
done
PATH=$work/without-dpkg-dev/bin cpack -G DEB --config "$VORELINT_BUILD_DIR/CPackConfig.cmake" \
  -B "$work/without-dpkg-dev" >"$work/without-dpkg-dev.log" 2>&1 || true
unversioned=$(dpkg-deb -f "$work"/without-dpkg-dev/vorelint_*.deb Depends 2>/dev/null || true)
check "without dpkg-shlibdeps: cpack says so, and to install dpkg-dev" \
  grep -qF 'apt-get install --no-install-recommends dpkg-dev' "$work/without-dpkg-dev.log"
check "without dpkg-shlibdeps: Depends ($unversioned) has no versions" \
  test -n "$unversioned" -a -z "$(grep -F '(' <<<"$unversioned")"
# (The build with the sanitizers loads their runtimes too, which no package ships.)
if [[ -z "${VORELINT_SANITIZED:-}" ]]; then
  for owner in $(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//'); do
    check "without dpkg-shlibdeps: Depends names $owner too" grep -qw -- "$owner" <<<"$unversioned"
  done
fi

# The copyright file in Debian's machine-readable format: the project's licence, and the
# console font compiled into the programs with its origin and licence.
copyright=$work/root/usr/share/doc/vorelint/copyright
check "the copyright file is in the copyright format 1.0" \
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright"
paragraph() { awk -v RS= -v first="$1" 'index($0, first) == 1' "$copyright"; }
matches() { [[ "$1" =~ $2 ]]; }
check "it puts every file under the Expat (MIT) licence of the vorelint developers" \
  matches "$(paragraph 'Files: *')" $'^Files: \\*\nCopyright: [0-9]+ The vorelint developers\nLicense: Expat$'
font_paragraph=$(paragraph 'Files: generated/font_data.cpp')
for phrase in "License: GPL-2" "console-data" "/usr/share/consolefonts/default8x16.psf.gz"; do
  check "its paragraph on the compiled-in font says: $phrase" grep -qF -- "$phrase" <<<"$font_paragraph"
done
for license in Expat GPL-2; do
  check "it gives the text of the $license licence" grep -qx "License: $license" "$copyright"
done

# The changelog: one entry for each version of NEWS.md, the newest the package's own.
zcat "$work/root/usr/share/doc/vorelint/changelog.gz" >"$work/changelog"
entry() { dpkg-parsechangelog -l "$work/changelog" -S "$1"; }
check "the changelog's newest entry is version $version" test "$(entry Version)" == "$version"
check "its maintainer is the package's" test "$(entry Maintainer)" == "$(field Maintainer)"
check "the changelog has an entry for each version in NEWS.md" \
  test "$(dpkg-parsechangelog -l "$work/changelog" --format rfc822 --all | grep -c '^Version: ')" \
    == "$(grep -c '^## [0-9]' "$VORELINT_SOURCE_DIR/NEWS.md")"
check "the changelog is gzipped without name and time" \
  test "$(od -An -tx1 -j3 -N5 "$work/root/usr/share/doc/vorelint/changelog.gz" | tr -d ' ')" == 0000000000

# lintian, in its strictest mode, finds no error and no warning (docs/DEVELOPING.md
# explains each info tag that it may show).
lintian --pedantic -I --display-info "$deb" >"$work/lintian.log" 2>"$work/lintian.err" || true
sed 's/^/lintian: /' "$work/lintian.log"
check "lintian ran ($(grep -v 'root privileges' "$work/lintian.err" | head -1))" \
  test -z "$(grep -v 'root privileges' "$work/lintian.err")"
check "lintian --pedantic -I reports no error and no warning" \
  test -z "$(grep -E '^[EW]: ' "$work/lintian.log")"

# Both programs are hardened and carry no .comment section. hardening-check looks for
# control-flow protection in a note that the linker writes only where every object file
# has it, and Debian 12's C start files (crt1.o, crti.o, crtn.o) have not: no program
# linked there has it, /usr/bin/ls neither. It finds stack clash protection only in a
# function with a frame larger than a page, which these programs do not have. So both are
# checked in the build's object files instead (the programs', the tests' and the
# benchmarks', all compiled alike): -fcf-protection marks each IBT and SHSTK,
# and the options that compiled it are in its debug information, where it has some.
for program in "$work"/root/usr/bin/* "${modules[@]/#/$work/root/}"; do
  name=$(basename "$program")
  if [[ -n "${VORELINT_SANITIZED:-}" ]]; then
    echo "note: $name is built with the sanitizers, which replace the hardening; not checked"
  else
    report=$(hardening-check --nocfprotection "$program" 2>&1) && status=0 || status=$?
    sed 's/^/hardening-check: /' <<<"$report"
    check "hardening-check passes for $name" test "$status" -eq 0
  fi
  check "$name has no .comment section" test -z "$(readelf -S "$program" | grep -F .comment)"
done
if [[ -z "${VORELINT_SANITIZED:-}" ]]; then
  objects=0 described=0 unmarked=() unprotected=()
  while IFS= read -r -d '' object; do
    objects=$((objects + 1))
    readelf -n "$object" | grep -q 'x86 feature: IBT, SHSTK' || unmarked+=("${object##*/}")
    producer=$(strings -a "$object" | grep '^GNU C' || true)  # DW_AT_producer
    [[ -n "$producer" ]] || continue
    described=$((described + 1))
    grep -q -- '-fstack-clash-protection' <<<"$producer" || unprotected+=("${object##*/}")
  # (not those of the WebAssembly build in web/, which runs in the browser's sandbox)
  done < <(find "$VORELINT_BUILD_DIR" -path "$VORELINT_BUILD_DIR/web" -prune -o \
             -path '*/CMakeFiles/*.dir/*' -name '*.o' -print0)
  some() { (($# <= 4)) && echo "$*" || echo "${*:1:4} and $(($# - 4)) more"; }
  check "the $objects object files of the build are compiled with -fcf-protection${unmarked:+, not $(some "${unmarked[@]}")}" \
    test "$objects" -gt 0 -a "${#unmarked[@]}" -eq 0
  if ((described > 0)); then
    check "the $described with debug information are compiled with -fstack-clash-protection${unprotected:+, not $(some "${unprotected[@]}")}" \
      test "${#unprotected[@]}" -eq 0
  else
    echo "note: the build has no debug information; -fstack-clash-protection is not checked"
  fi
fi

# The packaged picture tool runs from the unpacked files and draws the README's pictures.
read_picture_commands "$VORELINT_SOURCE_DIR/README.md"
check "README.md has picture commands" test "${#keys_of[@]}" -gt 0
mkdir -p "$work/pictures"
check_pictures "$work/root/usr/bin/vorelint-shot" "$work/pictures" "$VORELINT_SOURCE_DIR" \
  "$VORELINT_TEST_OUTPUT"
check "the packaged vorelint-shot is stripped" \
  test -z "$(readelf -S "$work/root/usr/bin/vorelint-shot" | grep -F .debug_info)"
finish
