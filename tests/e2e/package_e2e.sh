#!/usr/bin/env bash
# cpack -G DEB makes a Debian package that holds the programs, the manual pages, the
# desktop entry and the icons under /usr, declares a dependency on the package of every
# library the programs load, and whose vorelint-shot runs from the unpacked files.
set -euo pipefail
trap 'echo "FAIL: stopped at line $LINENO: $BASH_COMMAND"' ERR
: "${VORELINT_SHOT:?}" "${VORELINT_BUILD_DIR:?}" "${VORELINT_TEST_OUTPUT:?}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() { local what=$1; shift; if "$@"; then echo "ok: $what"; else fail "$what"; fi; }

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
check "it is named vorelint_VERSION_ARCH.deb" \
  test "$(basename "$deb")" == "vorelint_${version}_$(dpkg --print-architecture).deb"

# The files, with their owners and modes.
listing=$(dpkg-deb -c "$deb")
contains() { grep -qE -- "$1" <<<"$listing"; }
expected=(usr/bin/vorelint-shot usr/share/man/man1/vorelint-shot.1.gz)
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
libraries=$(ldconfig -p)
for program in "$work"/root/usr/bin/*; do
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
if [[ -n "${VORELINT:-}" ]]; then
  check "Depends names libsdl2-2.0-0" depends_on libsdl2-2.0-0
fi

# The packaged picture tool runs from the unpacked files and draws what the built one draws.
status=0
(cd "$work" && "$work/root/usr/bin/vorelint-shot" 886 packaged.png) || status=$?
check "the packaged vorelint-shot 886 ends with status 0 (was $status)" test "$status" -eq 0
"$VORELINT_SHOT" 886 "$work/built.png"
check "the packaged vorelint-shot draws the built one's default figure" \
  cmp -s "$work/built.png" "$work/packaged.png"
check "the packaged vorelint-shot is stripped" \
  test -z "$(readelf -S "$work/root/usr/bin/vorelint-shot" | grep -F .debug_info)"
[[ $failures -eq 0 ]] || { echo "$failures failed"; exit 1; }
