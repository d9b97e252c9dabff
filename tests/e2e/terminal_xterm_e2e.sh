#!/usr/bin/env bash
# vorelint in xterm (-ti vt340, its default 6 x 13 font) under a virtual X server: it
# finds the sixels by asking xterm, and the window's screenshot shows the picture tool's
# picture pixel for pixel at start-up and after an edit and a finished figure; in a
# window large enough for 2x the picture stays within xterm's 1000 x 1000 limit on sixel
# pictures (at 1x, not blank); QUIT ends with status 0. xterm keeps sixel colours in
# whole percents: the VGA's 85 shows as 84 and 170 as 171 (33 % and 67 %, the nearest
# there are), and the expected picture gets those levels. Needs Xvfb, xterm, xdotool,
# ImageMagick and python3.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/emulator.sh"
need_tools xterm
xterm_levels=85:84,170:171
# 110 x 40 cells of 6 x 13: 640 x 480 fits once.
start_emulator xterm -ti vt340 -geometry 110x40+0+0 -e sh -c "$(vorelint_line)" ||
  { echo "terminal_xterm_e2e: xterm gave no window: $(cat "$work/emulator.log")"; exit 1; }
emulator_shows xterm-start-up '' 1 "$xterm_levels" || fail "$why"
type_keys '6+4886'
emulator_shows xterm-figure '6+4886' 1 "$xterm_levels" || fail "$why"
type_keys 86
expect_quit_status
stop_emulator

# 216 x 76 cells, 1300 x 1000 pixels: 2x would fit the window but not xterm's limit.
start_emulator xterm -ti vt340 -geometry 216x76+0+0 -e sh -c "$(vorelint_line)" ||
  { echo "terminal_xterm_e2e: xterm gave no window: $(tail -5 "$work/emulator.log")"; exit 1; }
emulator_shows xterm-large-window '' 1 "$xterm_levels" || fail "$why"
type_keys 86
expect_quit_status

finish
