#!/usr/bin/env bash
# vorelint in kitty (software OpenGL) under a virtual X server: it finds kitty's images by
# asking kitty, and the window's screenshot shows the picture tool's picture pixel for
# pixel, enlarged 2x in a 1400 x 1100 window, at start-up and after an edit and a
# finished figure; while the endless cycle is drawn the picture is there and grows (the
# image is replaced in place, never deleted first); QUIT ends with status 0. Needs Xvfb,
# kitty, xdotool, ImageMagick and python3.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/emulator.sh"
need_tools kitty
export LIBGL_ALWAYS_SOFTWARE=1
start_emulator kitty --config NONE -o remember_window_size=no -o initial_window_width=1400 \
  -o initial_window_height=1100 -o window_padding_width=0 sh -c "$(vorelint_line)" ||
  { echo "terminal_kitty_e2e: kitty gave no window: $(tail -5 "$work/emulator.log")"; exit 1; }
emulator_shows kitty-start-up '' 2 || fail "$why"
type_keys '6+4886'
emulator_shows kitty-figure '6+4886' 2 || fail "$why"

# The endless cycle (the selection is back on row 3): two screenshots while it is drawn
# both show the picture (the viewport's grey, 170,000 of its 936,000 pixels at least) and
# differ (the figure grows).
grey_pixels() {
  import -window "$window" "$work/$1.png" 2>/dev/null &&
    convert "$work/$1.png" -fill black +opaque 'rgb(85,85,85)' -fill white -opaque 'rgb(85,85,85)' \
      -format '%[fx:int(mean*w*h+0.5)]' info:
}
type_keys '2222226+426'
first=0 second=0
picture_shown() { first=$(grey_pixels drawing-1) && ((first > 170000)); }
picture_grows() {
  second=$(grey_pixels drawing-2) && ((second > 170000)) &&
    ! cmp -s <(convert "$work/drawing-1.png" rgb:-) <(convert "$work/drawing-2.png" rgb:-)
}
if wait_until 10 picture_shown && wait_until 10 picture_grows; then
  echo "ok: while drawing the picture is shown and grows ($first, then $second grey pixels)"
else
  fail "while drawing: $first, then $second grey pixels (screenshots in $out)"
  cp "$work"/drawing-*.png "$out/"
fi
type_keys xn86
expect_quit_status

finish
