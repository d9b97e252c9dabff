#!/usr/bin/env bash
# The pictures vorelint writes to a terminal, decoded outside any terminal: on a
# pseudo-terminal of the test's own with cells of 6 x 13, 8 x 16, 9 x 20 and 10 x 22
# pixels, what a terminal shows after a run (the start-up picture, then only the tiles
# that an edit and a finished figure changed) is replayed from the bytes written and must
# be the picture tool's screen of the same keys, enlarged by the whole number that fits,
# pixel for pixel. Sixel colours are whole percents, which xterm and ImageMagick turn
# into 84 for the VGA's 85 and 171 for its 170: the expected picture gets those levels.
# Where 640 x 480 does not fit (80 x 24 cells of 6 x 13, as xterm's; 100 x 30 of 8 x 16),
# the picture must be the picture tool's shrunk by ImageMagick's area average (-scale):
# in kitty's 24-bit PNG files all of it to a level, in sixels (the terminal says it has
# 1024 colour registers, as xterm and mlterm do) the panel's columns, its text, to a
# percent. Needs python3 and ImageMagick.
set -euo pipefail
: "${VORELINT:?the vorelint program}" "${VORELINT_SHOT:?the picture tool}"
: "${VORELINT_TERMINAL_REPLAY:?the terminal replay}"
out=${VORELINT_TEST_OUTPUT:-$(mktemp -d)}
rm -rf "$out" && mkdir -p "$out"
lib="$(dirname "${BASH_SOURCE[0]}")/lib"
source "$lib/window.sh"
need_tools python3 convert identify

source "$(dirname "${BASH_SOURCE[0]}")/lib/verdict.sh"

keys='6+4886'  # Color border to 15, then the default figure; back at the panel
printf %s "$keys" >"$out/keys"
printf 86 >"$out/quit"
# The screen of the last frame: QUIT's keys come at once, the 8 not shown before the 6 ends it.
"$VORELINT_SHOT" "$keys" "$out/figure.png"

# Runs vorelint in MODE on a terminal of SIZE cells of CELL pixels and replays what it
# wrote; the last picture before QUIT in $out/NAME/screen-1.png, where it stands in .box.
# (MODE xterm: sixels in a terminal that says it is xterm.)
run_in() {
  local name=$1 mode=$2 cell=$3 size=$4 status=0 named=()
  local pixels="$(( ${size%x*} * ${cell%x*} ))x$(( ${size#*x} * ${cell#*x} ))"
  [[ $mode == xterm ]] && mode=sixels named=(--version 'XTerm(379)')
  mkdir -p "$out/$name"
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER TERM=xterm-256color \
    VORELINT_TERMINAL_PIXELS=$mode python3 "$lib/pty_run.py" --timeout 30 --size "$size" \
    --pixels "$pixels" --attributes '62;4;22' --registers 1024 "${named[@]}" --type "$out/keys" \
    --type "$out/quit" --quiet 1 --output "$out/$name/written" -- "$VORELINT" || status=$?
  if ((status != 0)); then
    fail "$name: the run ended with status $status"
    return 1
  fi
  "$VORELINT_TERMINAL_REPLAY" "$out/$name/written" "$size" "$cell" "$out/$name/screen" >/dev/null
  [[ -s $out/$name/screen-1.box ]] || { fail "$name: no picture shown"; return 1; }
}

# Cells of W x H pixels in a terminal of C x R cells, whose pictures are N times 640 x 480.
for terminal in 6x13:110x40:1 8x16:100x40:1 9x20:155x55:2 10x22:130x50:2; do
  IFS=: read -r cell size scale <<<"$terminal"
  for mode in sixels xterm kitty; do
    name="$mode-$cell"
    run_in "$name" "$mode" "$cell" "$size" || continue
    levels=$([[ $mode != kitty ]] && echo 85:84,170:171 || echo '')
    if differing=$(python3 "$lib/picture_compare.py" "$out/figure.png" "$out/$name/screen-1.png" \
                     "$out/$name/figure" --scale "$scale" --levels "$levels" --find); then
      ok "$name, $size cells: the picture at ${scale}x, $differing pixels differ"
    else
      fail "$name, $size cells: $differing (pictures in $out/$name)"
    fi
  done
done

for terminal in 6x13:80x24 8x16:100x30; do
  IFS=: read -r cell size <<<"$terminal"
  for mode in sixels xterm kitty; do
    name="$mode-$cell-shrunk"
    run_in "$name" "$mode" "$cell" "$size" || continue
    read -r left top width height <"$out/$name/screen-1.box"
    check=(--tolerance 1)
    [[ $mode != kitty ]] && check=(--percent --panel --tolerance 3)
    if worst=$(python3 "$lib/shrunk_compare.py" "$out/figure.png" "$out/$name/screen-1.png" \
                 "$out/$name/screen-1.box" "$out/$name/shrunk" "${check[@]}"); then
      ok "$name, $size cells: ${width}x$height, the area average to $worst levels (${check[*]})"
    else
      fail "$name, $size cells: ${width}x$height, $worst levels from the area average (pictures in $out/$name)"
    fi
  done
done

if ((failures > 0)); then
  echo "terminal_pictures_e2e: $failures failed"
  exit 1
fi
echo "terminal_pictures_e2e: passed"
