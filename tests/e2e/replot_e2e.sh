#!/usr/bin/env bash
# The picture tool's re-plots as files: an SVG file drawn back by librsvg (rsvg-convert)
# at 640 x 480 with dot 1 has the figure pixels of the screen's PNG file, all but at most
# 40 (where the centre circle, a layer of its own colour, lies over points of other
# colours that the program drew over it); each colour is a layer; SVG, PDF and re-plotted
# PNG files carry their keys, and --replay draws them again (a re-plotted PNG at its own
# size and style, byte for byte); bad sizes, dots and extensions are refused with status 2
# and nothing written. Needs rsvg-convert (librsvg2-bin), pdfinfo (poppler-utils) and
# ImageMagick.
set -euo pipefail
: "${VORELINT_SHOT:?}" "${VORELINT_TEST_OUTPUT:?}"
source "$(dirname "$0")/lib/checks.sh"
for tool in rsvg-convert pdfinfo compare; do
  command -v "$tool" >/dev/null || { echo "replot_e2e: $tool is needed (scripts/install-deps)"; exit 1; }
done
mkdir -p "$VORELINT_TEST_OUTPUT"
shot=$VORELINT_SHOT

# The pixels of the figure's viewport (150, 1) to (638, 478) that differ between two pictures.
figure_difference() {
  convert "$1" -crop 489x478+150+1 +repage "$work/figure-a.png"
  convert "$2" -crop 489x478+150+1 +repage "$work/figure-b.png"
  compare -metric AE "$work/figure-a.png" "$work/figure-b.png" null: 2>&1 || true
}

# The colour numbers of a PNG file's figure (its viewport), one a line.
declare -A colour_number
for entry in 0:000000 1:0000AA 2:00AA00 3:00AAAA 4:AA0000 5:AA00AA 6:AA5500 7:AAAAAA \
  8:555555 9:5555FF 10:55FF55 11:55FFFF 12:FF5555 13:FF55FF 14:FFFF55 15:FFFFFF; do
  colour_number[${entry#*:}]=${entry%%:*}
done
figure_colours() {
  local rgb
  convert "$1" -crop 489x478+150+1 +repage -unique-colors -depth 8 txt:- |
    grep -o '#[0-9A-F]\{6\}' | while read -r rgb; do echo "${colour_number[${rgb#\#}]}"; done
}

for keys in 886 '222226-4226' '222226-426+426<after 300000>x'; do
  name=$(printf '%s' "$keys" | tr -c 'A-Za-z0-9' _)
  "$shot" "$keys" "$work/$name.png"
  "$shot" --style points "$keys" "$work/$name.svg" 2>"$work/said"
  rsvg-convert -w 640 -h 480 "$work/$name.svg" -o "$work/$name-svg.png"
  difference=$(figure_difference "$work/$name.png" "$work/$name-svg.png")
  if [[ $difference =~ ^[0-9]+$ ]] && ((difference <= 40)); then
    echo "ok: $keys: the SVG drawn back has the PNG's figure ($difference pixels differ)"
  else
    cp "$work/$name-svg.png" "$VORELINT_TEST_OUTPUT/$name-svg-actual.png"
    fail "$keys: the SVG drawn back differs from the PNG in $difference figure pixels;" \
      "see $VORELINT_TEST_OUTPUT/$name-svg-actual.png"
  fi
  check "$keys: the tool says that points on one pixel were merged" grep -q "points drawn as [0-9]* marks" "$work/said"
  # Every colour of the figure but the viewport's dark grey is a layer of its own, with
  # Inkscape's attributes.
  missing=()
  while read -r colour; do
    [[ $colour == 8 ]] || grep -q "<g id=\"colour-$colour\" inkscape:groupmode=\"layer\" inkscape:label=\"$colour [a-z ]*\">" \
      "$work/$name.svg" || missing+=("$colour")
  done < <(figure_colours "$work/$name.png")
  check "$keys: each colour of the figure is a layer${missing:+ (none for ${missing[*]})}" test ${#missing[@]} -eq 0
  check "$keys: the SVG replays to its re-plot, and in pixels to the screen's PNG" bash -c \
    '"$1" --replay "$2" "$3" 2>/dev/null && cmp -s "$2" "$3" &&
     "$1" --replay "$2" --style pixels "$4" && cmp -s "$4" "$5"' _ "$shot" "$work/$name.svg" "$work/again.svg" \
    "$work/again.png" "$work/$name.png"
done

# The keys in a PDF file, beyond ASCII and with parentheses (a UTF-16 string), read back.
keys='886<after 100>(<after 0>é'
"$shot" "$keys" "$work/odd.png"
"$shot" --style points --size 1280x960 --rays "$keys" "$work/odd.pdf" 2>/dev/null
check "the PDF names its keys and drawing" bash -c \
  'pdfinfo "$1" | grep -qF "Subject:         --size 1280x960 --style points --rays"' _ "$work/odd.pdf"
check "the PDF replays to the screen's PNG" bash -c \
  '"$1" --replay "$2" --style pixels "$3" && cmp -s "$3" "$4"' _ "$shot" "$work/odd.pdf" \
  "$work/again.png" "$work/odd.png"

# A re-plotted PNG: its drawing options travel, and it replays to itself at its size.
"$shot" --size 3840x2160 --style points --dot 1.5 --mark circle 886 "$work/4k.png"
check "the 4K re-plot is 3840x2160" test "$(identify -format %wx%h "$work/4k.png")" = 3840x2160
check "a re-plotted PNG replays to itself, byte for byte" bash -c \
  '"$1" --replay "$2" "$3" && cmp -s "$2" "$3"' _ "$shot" "$work/4k.png" "$work/again.png"
check "--replay with --size draws a screenshot at that size" bash -c \
  '"$1" --replay "$2" --scale 2 "$3" && test "$(identify -format %wx%h "$3")" = 1280x960' _ \
  "$shot" "$work/886.png" "$work/again.png"
"$shot" --figure-only --style points 886 "$work/figure.svg" 2>/dev/null
check "--figure-only: the framed figure alone, without the panel's layer" bash -c \
  'grep -q "width=\"491px\" height=\"480px\"" "$1" && ! grep -q "id=\"panel\"" "$1"' _ "$work/figure.svg"

# Millions of points at 4K: merged on a coarser grid into a file that a viewer reads.
"$shot" --size 3840x2880 --style points '2222226+426<after 3000000>' "$work/endless.svg" 2>"$work/said"
check "an endless drawing's SVG at 4K is merged within the marks' bound" \
  grep -q "and then those on [0-9]*x[0-9]* pixels, to keep the file within 500000 marks" "$work/said"
check "... and librsvg draws it" rsvg-convert -w 640 -h 480 "$work/endless.svg" -o "$work/endless.png"

# Bad drawing options: one message, status 2, nothing written.
refused() {
  local expected=$1 status=0
  shift
  rm -f "$work/bad".*
  "$shot" "$@" >"$work/stdout" 2>"$work/stderr" || status=$?
  if ((status != 2)); then echo "  status $status, expected 2: $(cat "$work/stderr")"; return 1; fi
  grep -qF -- "$expected" "$work/stderr" || { echo "  no \"$expected\" in: $(cat "$work/stderr")"; return 1; }
  ! compgen -G "$work/bad.*" >/dev/null || { echo "  a file was written"; return 1; }
}
check "--size 0x480" refused "--size needs WIDTHxHEIGHT" --size 0x480 886 "$work/bad.png"
check "--size beyond the bound" refused "at most 16384 pixels a side and 201326592 in all" \
  --size 16384x16384 886 "$work/bad.png"
check "--size below the screen's" refused "is smaller than the screen's 640x480" --size 320x240 886 "$work/bad.png"
check "--scale below 1" refused "--scale needs a number, 1 or more" --scale 0.5 886 "$work/bad.png"
check "a negative dot" refused "--dot needs a size in screen pixels" --style points --dot -1 886 "$work/bad.svg"
check "a dot of 0" refused "--dot needs a size" --style points --dot=0 886 "$work/bad.svg"
check "--dot with the pixels style" refused "--dot is for --style points" --dot 2 886 "$work/bad.png"
check "an unknown extension" refused "has an extension of none of the files vorelint-shot writes: .png, .svg or .pdf" \
  886 "$work/bad.jpg"
check "an unknown style" refused "--style needs pixels or points" --style dots 886 "$work/bad.png"
# Vector files of other programs hold no keys.
printf '<?xml version="1.0"?>\n<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>\n' >"$work/other.svg"
rsvg-convert -f pdf "$work/other.svg" -o "$work/other.pdf"
check "--replay of an SVG file without keys" refused "an SVG file without keys (no <vorelint:keys> in its metadata)" \
  --replay "$work/other.svg" "$work/bad.png"
check "--replay of a PDF file without keys" refused "a PDF file without keys (no \"Keywords\" in its document information)" \
  --replay "$work/other.pdf" "$work/bad.png"
# Keys longer than any script vorelint writes (1 MiB and a little more), through a pipe.
{ printf '<svg><metadata><vorelint:keys>'; head -c 1049000 /dev/zero | tr '\0' 6; printf '</vorelint:keys>'; } \
  >"$work/long.svg"
check "--replay of an SVG file with keys too long" refused "bytes of keys, more than any key script vorelint writes" \
  --replay /dev/stdin "$work/bad.png" <"$work/long.svg"
finish
