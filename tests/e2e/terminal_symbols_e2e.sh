#!/usr/bin/env bash
# The figure in symbols mode, decoded from what vorelint writes to a pseudo-terminal of
# the test's own (no pixels, 16 colours): after the default figure in RND colours (keys
# 8 8 6) and in RCH colours, at least 90 % of the cells whose part of the picture tool's
# screen holds pixels of the figure show one of those pixels' colours, at 80 x 24, 80 x 30,
# 120 x 40 and 160 x 50. Needs python3 and ImageMagick.
set -euo pipefail
: "${VORELINT:?the vorelint program}" "${VORELINT_SHOT:?the picture tool}"
: "${VORELINT_TERMINAL_REPLAY:?the terminal replay}"
out=${VORELINT_TEST_OUTPUT:-$(mktemp -d)}
rm -rf "$out" && mkdir -p "$out"
lib="$(dirname "${BASH_SOURCE[0]}")/lib"
source "$lib/window.sh"
need_tools python3 convert

source "$(dirname "${BASH_SOURCE[0]}")/lib/verdict.sh"

printf 86 >"$out/quit"  # back at the panel after the figure: QUIT
for colors in RND:886 RCH:222226-4226; do
  name=${colors%%:*} keys=${colors#*:}
  printf %s "$keys" >"$out/$name.keys"
  "$VORELINT_SHOT" "$keys" "$out/$name.png"
  for size in 80x24 80x30 120x40 160x50; do
    run="$out/$name-$size"
    mkdir -p "$run"
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u COLORTERM TERM=xterm-256color \
      VORELINT_TERMINAL_PIXELS=symbols python3 "$lib/pty_run.py" --timeout 30 --size "$size" --attributes 62\;22 \
      --type "$out/$name.keys" --type "$out/quit" --quiet 1 --output "$run/written" -- "$VORELINT" || status=$?
    if ((status != 0)); then
      fail "$name at $size: the run ended with status $status"
      continue
    fi
    "$VORELINT_TERMINAL_REPLAY" "$run/written" "$size" 1x1 "$run/screen" >/dev/null
    read -r share cells < <(python3 "$lib/symbols_figure.py" "$out/$name.png" "$run/screen-1.cells" 555555)
    if python3 -c "import sys; sys.exit(0 if $share >= 0.9 else 1)"; then
      echo "ok: $name figure at $size: $share of the $cells cells that hold figure pixels show them"
    else
      fail "$name figure at $size: only $share of the $cells cells that hold figure pixels show them ($run)"
    fi
  done
done

if ((failures > 0)); then
  echo "terminal_symbols_e2e: $failures failed"
  exit 1
fi
echo "terminal_symbols_e2e: passed"
