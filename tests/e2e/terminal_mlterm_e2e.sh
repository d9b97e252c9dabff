#!/usr/bin/env bash
# vorelint in mlterm under a virtual X server: it finds the sixels by asking mlterm, and
# the window's screenshot shows the picture tool's picture pixel for pixel (mlterm takes
# 0-255 sixel colours, exact) at start-up and after an edit and a finished figure; QUIT
# ends with status 0. Needs Xvfb, mlterm, xdotool, ImageMagick and python3.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/emulator.sh"
need_tools mlterm
# 100 x 40 cells of mlterm's default 10 x 19: 640 x 480 fits once.
start_emulator mlterm -g 100x40+0+0 -e sh -c "$(vorelint_line)" ||
  { echo "terminal_mlterm_e2e: mlterm gave no window: $(cat "$work/emulator.log")"; exit 1; }
emulator_shows mlterm-start-up '' 1 || fail "$why"
type_keys '6+4886'
emulator_shows mlterm-figure '6+4886' 1 || fail "$why"
type_keys 86
expect_quit_status

finish
