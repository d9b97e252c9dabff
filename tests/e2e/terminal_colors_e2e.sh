#!/usr/bin/env bash
# Terminals of 8 colours, in a pseudo-terminal of the test's own: vorelint with TERM=linux
# (the Linux console) and with TERM=xterm (terminfo's colors#8 both) through the
# start-up screen, the default figure and QUIT. What it writes has no SGR parameter that
# the terminfo entry does not write, and with TERM=linux no character outside the console
# font's Unicode table (console-data's default8x16.psf.gz, read by lib/terminal_limits.py);
# --colors 8 asks for the same in a terminal of 256;
# the cells of the figure, replayed, hold the panel's text, the figure, and the viewport's
# grey as the light grey of the 8, not black. Needs python3, tput and console-data's font.
set -euo pipefail
: "${VORELINT:?the vorelint program}" "${VORELINT_TERMINAL_REPLAY:?the terminal replay}"
out=${VORELINT_TEST_OUTPUT:-$(mktemp -d)}
rm -rf "$out" && mkdir -p "$out"
lib="$(dirname "${BASH_SOURCE[0]}")/lib"
font=/usr/share/consolefonts/default8x16.psf.gz
[[ -r $font ]] || { echo "terminal_colors_e2e: $font is missing (console-data)"; exit 1; }

source "$lib/verdict.sh"
printf 886 >"$out/figure"
printf 86 >"$out/quit"

# Of the figure's cells (right of the panel's 18 columns) in the replayed cells: how many
# hold a block, and the share of the backgrounds shown that are light grey and black.
figure_cells() {
  python3 -c '
import sys
rows = [line.split() for line in open(sys.argv[1])]
cells = [w.split(":") for row in rows for w in row[18:]]
grounds = [bg for s, fg, bg in cells if bg != "-"]
print(sum(1 for s, fg, bg in cells if s != "20"),
      round(grounds.count("AAAAAA") / len(grounds), 3), round(grounds.count("000000") / len(grounds), 3))' "$1"
}

# TERM, and the options of the run: the last asks for the 8 colours on the command line.
for case in linux xterm "xterm-256color --colors 8 --pixels symbols"; do
  read -r term options <<<"$case"
  run="$out/$term"
  mkdir -p "$run"
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u COLORTERM -u VORELINT_TERMINAL_COLORS \
    -u VORELINT_TERMINAL_PIXELS TERM=$term LANG=C.UTF-8 python3 "$lib/pty_run.py" --timeout 30 \
    --size 80x30 --attributes 6 --type "$out/figure" --type "$out/quit" --quiet 1 \
    --output "$run/written" -- "$VORELINT" $options || status=$?
  ((status == 0)) || { fail "TERM=$term: the run ended with status $status"; continue; }
  font_check=() checked="the terminfo entry's SGR"
  [[ $term == linux ]] && font_check=("$font") checked+=" and the console font's characters"
  if python3 "$lib/terminal_limits.py" "$run/written" "$term" "${font_check[@]}" >"$run/limits"; then
    ok "TERM=$term: only $checked ($(cat "$run/limits"))"
  else
    fail "TERM=$term: $(head -5 "$run/limits")"
  fi
  "$VORELINT_TERMINAL_REPLAY" "$run/written" 80x30 1x1 "$run/screen" >/dev/null
  if grep -qF 'PARAMETERS :' "$run/screen-1.txt" && grep -qF 'Angle revolution' "$run/screen-1.txt"; then
    ok "TERM=$term: the panel is text"
  else
    fail "TERM=$term: no panel text in $run/screen-1.txt"
  fi
  read -r drawn grey black < <(figure_cells "$run/screen-1.cells")
  ((drawn > 500)) && ok "TERM=$term: the figure shows in $drawn cells" ||
    fail "TERM=$term: the figure shows in only $drawn cells ($run)"
  if python3 -c "import sys; sys.exit(0 if $grey > 0.5 and $black < 0.05 else 1)"; then
    ok "TERM=$term: the viewport's grey is the light grey of the 8 ($grey of the grounds; $black black)"
  else
    fail "TERM=$term: the viewport's grounds: $grey light grey, $black black ($run)"
  fi
done

finish
