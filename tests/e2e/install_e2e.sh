#!/usr/bin/env bash
# cmake --install into a temporary prefix gives the programs, their manual pages, the
# desktop entry, the icons drawn from the program's own figure, the copyright and the
# changelog, and nothing else.
set -euo pipefail
trap 'echo "FAIL: stopped at line $LINENO: $BASH_COMMAND"' ERR
: "${VORELINT_SHOT:?}" "${VORELINT_BUILD_DIR:?}" "${VORELINT_SOURCE_DIR:?}" "${VORELINT_TEST_OUTPUT:?}"
source "$(dirname "$0")/lib/checks.sh"
prefix=$work/prefix
mkdir -p "$VORELINT_TEST_OUTPUT"

if ! cmake --install "$VORELINT_BUILD_DIR" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL: cmake --install"
  exit 1
fi
with_window=${VORELINT:+yes}
version=$(sed -n 's/^ *VERSION \([0-9.]*\).*/\1/p; s/^project(vorelint VERSION \([0-9.]*\).*/\1/p' \
  "$VORELINT_SOURCE_DIR/CMakeLists.txt" | head -1)
sizes=(256 128 64 48 32)

# Exactly these files, all under the prefix.
media_dir=$(sed -n 's/^VORELINT_MEDIA_DIR:[A-Z]*=//p' "$VORELINT_BUILD_DIR/CMakeCache.txt")
expected=(bin/vorelint-shot share/man/man1/vorelint-shot.1.gz share/doc/vorelint/copyright
  share/doc/vorelint/changelog.gz "$media_dir/vorelint-video.so" "$media_dir/vorelint-replot.so")
if [[ -n "$with_window" ]]; then
  expected+=(bin/vorelint share/man/man6/vorelint.6.gz share/applications/vorelint.desktop)
  for size in "${sizes[@]}"; do expected+=("share/icons/hicolor/${size}x$size/apps/vorelint.png"); done
fi
installed=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort)
check "installed files are exactly: ${expected[*]}" \
  test "$installed" == "$(printf '%s\n' "${expected[@]}" | sort)"

# The installed picture tool runs on its own and draws what the built one draws.
check "installed vorelint-shot is executable" test -x "$prefix/bin/vorelint-shot"
check "installed vorelint-shot --help prints its usage" \
  bash -c '"$1" --help | grep -q "^usage: vorelint-shot "' _ "$prefix/bin/vorelint-shot"
# Lines wider than 80 columns wrap in an 80-column terminal; counted in characters.
wider_than() { perl -CSD -ne "chomp; print \"\$_\\n\" if length(\$_) > $1"; }
for program in vorelint-shot ${with_window:+vorelint}; do
  wide=$("$prefix/bin/$program" --help | wider_than 80 | head -3)
  check "$program --help fits 80 columns${wide:+; not: $wide}" test -z "$wide"
done
# The PNG file of the screen, and an SVG file, which comes from the installed module of
# re-plots.
for extension in png svg; do
  status=0
  (cd "$work" && env -i PATH=/usr/bin:/bin "$prefix/bin/vorelint-shot" 886 "installed.$extension") ||
    status=$?
  check "installed vorelint-shot 886 installed.$extension ends with status 0 (was $status)" \
    test "$status" -eq 0
  "$VORELINT_SHOT" 886 "$work/built.$extension"
  check "installed vorelint-shot draws the same default figure as the built one, as $extension" \
    cmp -s "$work/built.$extension" "$work/installed.$extension"
done

# Manual pages: found by man in the prefix, rendered without a warning, and covering
# what a reader looks them up for.
manual_text() { MANWIDTH=${2:-100} MANPAGER=cat man -E UTF-8 -l "$1" 2>/dev/null; }
man_check() {
  local page=$1 name=$2; shift 2
  [[ -f "$page" ]] || { fail "$page is missing"; return; }
  local warnings
  warnings=$(man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  check "man -l $(basename "$page") renders without warnings${warnings:+: $warnings}" test -z "$warnings"
  check "man finds $name in the prefix" \
    test "$(MANPATH="$prefix/share/man" man -w "$name" 2>/dev/null)" == "$page"
  local text phrase
  text=$(manual_text "$page")
  for phrase in "$@"; do
    check "the manual of $name tells: $phrase" grep -qF -- "$phrase" <<<"$text"
  done
  # The prompt is one word: man never breaks it, at any width a reader's terminal has.
  local width broken=()
  for width in {60..120}; do
    manual_text "$page" "$width" | grep -qF '“CONTINUA (S/N)”' || broken+=("$width")
  done
  check "the manual of $name keeps “CONTINUA (S/N)” whole at 60 to 120 columns${broken:+ (broken at ${broken[*]})}" \
    test ${#broken[@]} -eq 0
  # At 80 columns: no line wider, no word hyphenated at a line's end (a name such as
  # vorelint-shot(1) or vorelint-YYYYMMDD-HHMMSS.png cut in two), and every example's
  # command on a line of its own.
  text=$(manual_text "$page" 80)
  local wide cut examples
  wide=$(wider_than 80 <<<"$text" | head -3)
  cut=$(perl -CSD -ne 'chomp; print "$_\n" if /\w[-\x{2010}]$/' <<<"$text" | head -3)
  # (a label's last line, right above its text, that is not a command: a command cut)
  examples=$(sed -n '/^EXAMPLES/,/^[A-Z]/p' <<<"$text" |
    perl -ne 'print $previous if /^ {14}\S/ && $previous =~ /^ {7}(?!vorelint)\S/; $previous = $_' | head -3)
  check "the manual of $name fits 80 columns${wide:+; not: $wide}" test -z "$wide"
  check "the manual of $name hyphenates nothing at 80 columns${cut:+: $cut}" test -z "$cut"
  check "the manual of $name gives each example's command whole at 80 columns${examples:+: $examples}" \
    test -z "$examples"
}
man_check "$prefix/share/man/man1/vorelint-shot.1.gz" vorelint-shot \
  "vorelint-shot [--state] [--max-polls N] [--threads N]" "[--gif OUT.gif [--frame-every N]]" "[--lossless]] KEYS OUT.png" "--video-format FORMAT" \
  "--threads N" "<after N>" "<lt>" "<f10>" \
  "CONTINUA (S/N)" "Illegal function call" "vorelint-shot 886 default.png" \
  "vorelint-shot '222226-4226' rch.png" "vorelint-shot 86 closing.png" \
  "EXIT STATUS" "--max-polls N" "vorelint $version" "--replay PICTURE OUT.png" "<code N>" \
  "vorelint keys"
statuses=$(manual_text "$prefix/share/man/man1/vorelint-shot.1.gz" | sed -n '/^EXIT STATUS/,/^[A-Z]/p')
for status in 0 1 2 3 4; do
  check "the manual of vorelint-shot gives exit status $status" grep -qE "^ +$status " <<<"$statuses"
done

if [[ -n "$with_window" ]]; then
  man_check "$prefix/share/man/man6/vorelint.6.gz" vorelint \
    "Color border" "Internal color" "Angle's step" "Focus distance" "Angle revolution" \
    "Curve colors" "Infinitive cicle" "GO" "QUIT" "CONTINUA (S/N)" \
    "Illegal function call" "EXIT STATUS" "128+N" "vorelint-shot(1)" "vorelint $version" \
    "--keys SCRIPT" "--keys-from PICTURE" "vorelint keys" "--threads N"
  text=$(manual_text "$prefix/share/man/man6/vorelint.6.gz" | sed -n '/^KEYS/,/^EXIT STATUS/p')
  for key in 8 2 6 + - 4; do
    check "the manual of vorelint tells the key $key" grep -qE -- "^ +[$key] " <<<"$text"
  done
  check "the manual of vorelint tells the answers N and n" grep -qF "N or n" <<<"$text"

  # The command line that the manual gives.
  check "installed vorelint --version prints vorelint $version" \
    test "$(env -i "$prefix/bin/vorelint" --version 2>&1)" == "vorelint $version"
  status=0
  env -i "$prefix/bin/vorelint" --no-such-option >/dev/null 2>&1 || status=$?
  check "installed vorelint ends with status 2 on a bad argument (was $status)" test "$status" -eq 2

  # The desktop entry starts the installed program and names the installed icon.
  entry=$prefix/share/applications/vorelint.desktop
  if command -v desktop-file-validate >/dev/null; then
    report=$(desktop-file-validate "$entry" 2>&1) || true
    check "desktop-file-validate accepts the entry${report:+: $report}" test -z "$report"
  else
    echo "note: desktop-file-validate (desktop-file-utils) is not installed; checking the keys only"
  fi
  value() { sed -n "s/^$1=//p" "$entry"; }
  check "the entry is an application" test "$(value Type)" == Application
  check "the entry runs without a terminal" test "$(value Terminal)" == false
  check "the entry is in the Graphics category" grep -qE '^Categories=(.*;)?Graphics;' "$entry"
  check "the entry's Exec names the installed program" \
    test -x "$prefix/bin/$(value Exec | cut -d' ' -f1)"
  check "the entry's Icon names the installed icon" \
    test -f "$prefix/share/icons/hicolor/256x256/apps/$(value Icon).png"

  # Each icon has its size, is round (transparent corners, opaque middle) and shows the
  # figure of the README's "other parameters" picture: laid on black and reduced to
  # 16 x 16, it is close to the figure's square reduced by ImageMagick (0.0025 here; the
  # square shifted by 10 pixels is 0.04 away, mirrored 0.19).
  figure=$VORELINT_SOURCE_DIR/docs/other-parameters.png
  convert "$figure" -crop 476x476+162+3 +repage -filter box -resize 16x16 "$work/figure-16.png"
  for size in "${sizes[@]}"; do
    icon=$prefix/share/icons/hicolor/${size}x$size/apps/vorelint.png
    check "the ${size}px icon is ${size}x$size with alpha" \
      test "$(identify -format '%wx%h %[channels]' "$icon")" == "${size}x$size srgba"
    corner=$(convert "$icon" -format '%[fx:p{0,0}.a]' info:)
    middle=$(convert "$icon" -format "%[fx:p{$((size / 2)),$((size / 2))}.a]" info:)
    check "the ${size}px icon is transparent at its corner ($corner) and opaque in the middle ($middle)" \
      test "$corner" == 0 -a "$middle" == 1
    convert "$icon" -background black -alpha remove -alpha off -filter box -resize 16x16 \
      "$work/icon-16.png"
    error=$(compare -metric RMSE "$work/icon-16.png" "$work/figure-16.png" null: 2>&1 |
      sed 's/.*(\(.*\))/\1/') || true
    if awk -v e="$error" 'BEGIN { exit !(e < 0.015) }'; then
      echo "ok: the ${size}px icon is the figure scaled down (RMSE $error)"
    else
      cp "$icon" "$VORELINT_TEST_OUTPUT/icon-$size-actual.png"
      fail "the ${size}px icon is not the figure scaled down (RMSE $error)"
    fi
  done
fi

# The uninstall target takes away every file the installation put there, and the
# documentation's folder.
if cmake --build "$VORELINT_BUILD_DIR" --target uninstall >"$work/uninstall.log" 2>&1; then
  left=$(cd "$prefix" && find . -type f -o -type l)
  check "uninstall leaves no file in the prefix${left:+: $left}" test -z "$left"
  check "uninstall removes the documentation's folder" test ! -e "$prefix/share/doc/vorelint"
else
  cat "$work/uninstall.log"
  fail "cmake --build --target uninstall"
fi
finish
