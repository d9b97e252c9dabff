#!/usr/bin/env bash
# The pictures vorelint writes to a terminal, decoded outside any terminal: on a
# pseudo-terminal of the test's own with cells of 6 x 13, 8 x 16, 9 x 20 and 10 x 22
# pixels, the first picture (start-up) and the last one (after an edit and a finished
# figure) of a run are decoded (the sixels by ImageMagick, the kitty images as the PNG
# files they carry) and must be the picture tool's screen of the same keys, enlarged by
# the whole number that fits, pixel for pixel. Sixel colours are whole percents, which
# ImageMagick turns into 84 for the VGA's 85 and 171 for its 170 (as xterm does): the
# expected picture gets those levels. Needs python3 and ImageMagick.
set -euo pipefail
: "${VORELINT:?the vorelint program}" "${VORELINT_SHOT:?the picture tool}"
out=${VORELINT_TEST_OUTPUT:-$(mktemp -d)}
rm -rf "$out" && mkdir -p "$out"
lib="$(dirname "${BASH_SOURCE[0]}")/lib"
source "$lib/window.sh"
need_tools python3 convert identify

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

keys='6+4886'  # Color border to 15, then the default figure
printf %s "$keys" >"$out/keys"
printf 86 >"$out/quit"
"$VORELINT_SHOT" '' "$out/start-up.png"
"$VORELINT_SHOT" "$keys" "$out/figure.png"

# Cells of W x H pixels in a terminal of C x R cells, whose pictures are N times 640 x 480.
for terminal in 6x13:110x40:1 8x16:100x40:1 9x20:155x55:2 10x22:130x50:2; do
  IFS=: read -r cell size scale <<<"$terminal"
  pixels="$(( ${size%x*} * ${cell%x*} ))x$(( ${size#*x} * ${cell#*x} ))"
  for mode in sixels kitty; do
    name="$mode-$cell"
    mkdir -p "$out/$name"
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER TERM=xterm-256color \
      VORELINT_TERMINAL_PIXELS=$mode python3 "$lib/pty_run.py" --timeout 30 --size "$size" \
      --pixels "$pixels" --attributes '62;22' --type "$out/keys" --type "$out/quit" \
      --output "$out/$name/written" -- "$VORELINT" || status=$?
    if ((status != 0)); then
      fail "$name: the run ended with status $status"
      continue
    fi
    count=$(python3 "$lib/terminal_output.py" "$out/$name/written" "$out/$name")
    extension=$([[ $mode == sixels ]] && echo six || echo png)
    levels=$([[ $mode == sixels ]] && echo 85:84,170:171 || echo '')
    for picture in first:start-up last:figure; do
      file="$out/$name/${picture%%:*}.$extension"
      expected="$out/${picture#*:}.png"
      if [[ ! -s $file ]]; then
        fail "$name: no picture written ($count found)"
      elif differing=$(python3 "$lib/picture_compare.py" "$expected" "$file" \
                         "$out/$name/${picture#*:}" --scale "$scale" --levels "$levels"); then
        ok "$name, $size cells: the ${picture#*:} picture at ${scale}x, $differing pixels differ"
      else
        fail "$name, $size cells: the ${picture#*:} picture: $differing (pictures in $out/$name)"
      fi
    done
  done
done

if ((failures > 0)); then
  echo "terminal_pictures_e2e: $failures failed"
  exit 1
fi
echo "terminal_pictures_e2e: passed"
