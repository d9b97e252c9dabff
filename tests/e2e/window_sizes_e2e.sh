#!/usr/bin/env bash
# The window's size and its own notes on X servers of the sizes people have, with a
# window manager (openbox) and without one. It opens at the largest whole scale that fits
# the usable screen with its frame: 1x at 1366 x 768, 2x at 1920 x 1080, 4x at 3840 x 2160
# with Xft.dpi 192, its frame on the screen; --scale too large is made to fit and said; on
# 800 x 480, where not even 1x fits, on the full screen, said, with a note of how to leave
# it, as on the full screen of 1024 x 768. F1 shows the window's keys over the picture
# (never in a Ctrl+F5 file) and hides them.
# Without a window manager, Alt+Enter and --fullscreen cover the display and the picture
# follows the window's real size both ways. The title names the key of the window's keys
# until a key or a few seconds have passed, the margin of the full screen names them; a pause is
# noted there, and the note is in a screenshot of the screen but never in a Ctrl+F5 file
# or a recording taken meanwhile, which are the picture tool's pixels. With
# VORELINT_SCREENSHOTS=FOLDER set, the screens are also left there as window-*.png (see
# scripts/window-screenshots). Needs Xvfb, xdotool, xwininfo, xprop, ImageMagick,
# xdg-user-dir and openbox.
set -euo pipefail
: "${VORELINT:?path of the vorelint program}" "${VORELINT_SHOT:?path of vorelint-shot}"
: "${VORELINT_TEST_OUTPUT:?folder for failing pictures}"
source "$(dirname "${BASH_SOURCE[0]}")/lib/window.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/animation.sh"
need_tools Xvfb xdotool xwininfo xprop import convert compare identify xdg-user-dir openbox

begin_window_test
fail_stops=1
source "$(dirname "${BASH_SOURCE[0]}")/lib/verdict.sh"

use_own_pictures_folder
unset GDK_SCALE

title() { xdotool getwindowname "$window"; }
title_is() { [[ "$(title)" == "$1" ]]; }
geometry() { xdotool getwindowgeometry "$window" | sed -n 's/ *Geometry: //p'; }
geometry_is() { [[ "$(geometry)" == "$1" ]]; }
# The window's top-left corner on the screen, "X,Y".
corner() { xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x "," y}'; }
corner_is() { [[ "$(corner)" == "$1" ]]; }

start_window_manager() {
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  window_manager=$!
  wait_until 10 eval "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'" ||
    fail "openbox did not start: $(cat "$work/openbox.log")"
}
stop_x() {
  [[ -z "$window_manager" ]] || kill "$window_manager"
  window_manager=""
  kill "$server_pid"
}
stop_program() {
  kill -TERM "$program_pid"
  expect_exit 143
}

# The window, its frame (_NET_FRAME_EXTENTS) around it, lies wholly on the W x H screen.
framed_on_screen() {
  local width=$1 height=$2 x y w h left right top bottom
  IFS=, read -r x y <<<"$(corner)"
  IFS=x read -r w h <<<"$(geometry)"
  IFS=', ' read -r left right top bottom <<<"$(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //')"
  ((top > 0)) || fail "no frame around the window: _NET_FRAME_EXTENTS $left, $right, $top, $bottom"
  ((x - left >= 0 && y - top >= 0 && x + w + right <= width && y + h + bottom <= height)) ||
    fail "the window at $x,$y ${w}x$h, framed $left $right $top $bottom, is not wholly on the ${width}x$height screen"
}

# The screen as it stands, in $work/screen.png.
screen_picture() { import -window root "$work/screen.png" 2>/dev/null; }
# The colours (#RRGGBB, one a line) in REGION of the screen picture.
colours_in() { convert "$work/screen.png" -crop "$1" +repage -alpha off -unique-colors txt:- | grep -o '#[0-9A-F]\{6\}'; }
has_colour() { colours_in "$1" | grep -qx "$2"; }
# True when REGION of the screen, scaled to 640 x 480, is $work/expected.png to the pixel.
region_is_expected() {
  screen_picture || return 1
  convert "$work/screen.png" -crop "$1" +repage -sample 640x480! "$work/actual.png" &&
    [[ "$(compare -metric AE "$work/actual.png" "$work/expected.png" null: 2>&1)" == 0 ]]
}
# Waits until REGION of the screen shows the picture tool's picture of KEYS.
expect_region() {
  local name=$1 keys=$2 region=$3
  tool_picture "$keys" "$work/expected.png" || fail "vorelint-shot '$keys' ended with $shot_status"
  wait_until 15 region_is_expected "$region" && return 0
  cp "$work/actual.png" "$out/$name-actual.png"
  cp "$work/expected.png" "$out/$name-expected.png"
  fail "the screen does not show $name in $region; pictures in $out"
}
expect_window() { window_shows "$1" "$2" "" "$out" || fail "$why"; }

keep_screen() {
  [[ -z "${VORELINT_SCREENSHOTS:-}" ]] || cp "$work/screen.png" "$VORELINT_SCREENSHOTS/$1"
}

# F1 shows the window's keys over the picture at REGION of the screen (the picture tool's
# of KEYS): never in a Ctrl+F5 file taken meanwhile, which is the tool's; F1 again hides
# them. The screen with them is left as window-NAME-keys.png.
keys_note() {
  local name=$1 keys=$2 region=$3
  tool_picture "$keys" "$work/expected.png" || fail "vorelint-shot '$keys' ended with $shot_status"
  press F1
  wait_until 5 eval "! region_is_expected $region" || fail "$name: F1 shows no keys over the picture"
  keep_screen "window-$name-keys.png"
  : >"$work/mark"
  press ctrl+F5
  wait_for_new screenshot
  region_is_expected "$region" && fail "$name: the keys' note went away with Ctrl+F5"
  "$VORELINT_SHOT" "$keys" "$work/shot.png"
  cmp -s "$new_file" "$work/shot.png" ||
    { cp "$new_file" "$out/$name-keys-ctrl-f5-actual.png"; fail "$name: the Ctrl+F5 file under the keys' note is not vorelint-shot '$keys'"; }
  press F1
  expect_region "$name-keys-hidden" "$keys" "$region"
  ok "$name: F1 shows the window's keys over the picture, never in the Ctrl+F5 file; F1 hides them"
}

# --- Each screen: the largest whole scale that fits, framed on the screen, the picture
# the picture tool's; the default figure left for the screenshot, and on 1366 x 768 the
# window's keys over it.
opens_at() {
  local screen=$1 expected=$2 dpi=$3 x y
  x_screen=$screen start_x_server
  [[ -z "$dpi" ]] || xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.dpi:\t%s\n' "$dpi")"
  start_window_manager
  start_program
  wait_until 5 geometry_is "$expected" || fail "on ${screen}${dpi:+ at $dpi dpi}: a window of $(geometry), expected $expected"
  framed_on_screen "${screen%x*}" "${screen#*x}"
  expect_window "start-up-$screen" ""
  press 8 8 6
  expect_window "figure-$screen" 886
  screen_picture
  keep_screen "window-$screen.png"
  if [[ $expected == 640x480 ]]; then
    IFS=, read -r x y <<<"$(corner)"
    keys_note "$screen" 886 "640x480+$x+$y"
  fi
  stop_program
  [[ ! -s "$work/stderr" ]] || fail "on $screen: $(cat "$work/stderr")"
  ok "${screen}${dpi:+ at $dpi dpi}: the window opens at $expected, framed on the screen"
  stop_x
}
opens_at 1366x768 640x480 ""
opens_at 3840x2160 2560x1920 192

# --- 800 x 480, a small display: 640 x 480 with its frame does not fit, so the window
# opens on the full screen, says so, and notes over the picture's corner how to leave it;
# Alt+Enter leaves it.
x_screen=800x480 start_x_server
start_window_manager
start_program
wait_until 5 geometry_is 800x480 || fail "on 800x480: a window of $(geometry), expected the full screen"
said="vorelint: the window with its frame does not fit the screen (800 x 480 usable): it opens on the full screen (Alt+Enter leaves it)"
[[ "$(cat "$work/stderr")" == "$said" ]] || fail "on 800x480: stderr $(cat "$work/stderr")"
# The note: 51 characters of 8 pixels and 4 of padding each side, over the picture's top
# right corner (the picture at 80,0).
wait_until 5 eval "screen_picture && has_colour 416x24+304+0 '#FFFFFF'" ||
  fail "on 800x480: no note of how to leave the full screen"
press 8 8 6
expect_region figure-800x480 886 640x480+80+0  # once the note is gone
keys_note 800x480 886 640x480+80+0
press alt+Return
wait_until 5 geometry_is 640x480 || fail "Alt+Enter on 800x480: $(geometry)"
stop_program
stop_x
ok "800x480: the full screen, said, the note of how to leave it; Alt+Enter leaves it"

# --- The full screen of 1024 x 768 has no margin: the note over the picture's corner says
# how to leave it.
x_screen=1024x768 start_x_server
start_window_manager
start_program --fullscreen
wait_until 5 geometry_is 1024x768 || fail "--fullscreen on 1024x768: $(geometry)"
wait_until 5 eval "screen_picture && has_colour 416x24+608+0 '#FFFFFF'" ||
  fail "on 1024x768: no note of how to leave the full screen"
keep_screen window-1024x768-fullscreen.png
stop_program
stop_x
ok "the full screen of 1024x768: the note of how to leave it over the picture's corner"

# --- 1920 x 1080 without a window manager: the full screen and back.
x_screen=1920x1080 start_x_server
start_program_naming_keys VORELINT "$window_keys_named"
wait_until 5 geometry_is 1280x960 || fail "1920x1080 without a window manager: $(geometry)"
wait_until 15 title_is "VORELINT" || fail "the keys still in the title: $(title)"
ok "the title names the window's keys for its first seconds"

press alt+Return
wait_until 5 geometry_is 1920x1080 || fail "Alt+Enter without a window manager: $(geometry)"
wait_until 5 corner_is 0,0 || fail "Alt+Enter: the window at $(corner)"
expect_region fullscreen-start-up "" 1280x960+320+60
has_colour 1920x60+0+1020 '#555555' || fail "the margin below the picture does not name the keys"
has_colour 1920x60+0+1020 '#FFFFFF' && fail "a note in the margin before any key"
keep_screen window-1920x1080-fullscreen.png

# A pause is noted in the margin for as long as it lasts; Ctrl+F5 meanwhile saves the
# program's screen alone, and the screen shows the note beside the same picture.
: >"$work/mark"
press Pause
wait_until 5 eval "screen_picture && has_colour 1920x60+0+1020 '#FFFFFF'" || fail "Pause: no note below the picture"
keep_screen window-1920x1080-paused.png
press ctrl+F5
wait_for_new screenshot
screen_picture
has_colour 1920x60+0+1020 '#FFFFFF' || fail "the note is gone from the screen while paused"
"$VORELINT_SHOT" '' "$work/start-up.png"
cmp -s "$new_file" "$work/start-up.png" ||
  { cp "$new_file" "$out/fullscreen-ctrl-f5-actual.png"; fail "the Ctrl+F5 file is not vorelint-shot ''"; }
expect_region fullscreen-noted "" 1280x960+320+60
ok "full screen: the pause noted below the picture, the Ctrl+F5 file taken then the picture tool's"

press Pause alt+Return
wait_until 5 geometry_is 1280x960 || fail "Alt+Enter back without a window manager: $(geometry)"
wait_until 5 corner_is 320,60 || fail "Alt+Enter back: the window at $(corner)"
expect_window back-in-the-window ""
ok "Alt+Enter without a window manager: 1920x1080 at 0,0, then 1280x960 at 320,60, the whole picture both ways"

# No margin: the pause's note lies over the picture's corner; a recording and a Ctrl+F5
# file taken meanwhile hold the program's screen alone.
press Pause
wait_until 5 eval '! shows_expected' || fail "Pause: no note over the picture"
: >"$work/mark"
press ctrl+shift+F5 ctrl+shift+F5
wait_for_new recording
press ctrl+F5
wait_for_new screenshot
cmp -s "$new_file" "$work/start-up.png" || fail "the Ctrl+F5 file under the note is not vorelint-shot ''"
gif_frames "$(find "$pictures" -name '*.gif' | sort | tail -1)" "$work/recorded" || fail "cannot read the recording"
for frame in "$work"/recorded/frame-*.png; do
  same_pixels "$frame" "$work/start-up.png" || { cp "$frame" "$out/recorded-under-note.png"; fail "a frame of the recording is not the screen"; }
done
shows_expected && fail "the note went away in the pause"
press Pause
expect_window note-gone ""
ok "in the window: the pause's note over the picture, never in the recording (frames: $frame_count) nor the Ctrl+F5 file"
stop_program

start_program --fullscreen --scale 1
wait_until 5 geometry_is 1920x1080 || fail "--fullscreen without a window manager: $(geometry)"
expect_region fullscreen-option "" 1280x960+320+60
press alt+Return
wait_until 5 geometry_is 640x480 || fail "Alt+Enter after --fullscreen --scale 1: $(geometry)"
expect_window scale-1 ""
stop_program
ok "--fullscreen without a window manager: the display covered, Alt+Enter back to --scale 1"

# --- 1920 x 1080 with a window manager: 2x; --scale 9 made to fit, and said; 1x at least.
start_window_manager
start_program --scale 9
wait_until 5 geometry_is 1280x960 || fail "--scale 9 on 1920x1080: $(geometry)"
framed_on_screen 1920 1080
expect_window scale-9 ""
press 8 8 6
expect_window figure-1920x1080 886
screen_picture
keep_screen window-1920x1080.png
xdotool windowsize "$window" 333 251
wait_until 5 geometry_is 640x480 || fail "made smaller than 1x: $(geometry)"
stop_program
said="vorelint: --scale 9 does not fit the screen (1920 x 1080 usable): the window opens at --scale 2, 1280 x 960"
[[ "$(cat "$work/stderr")" == "$said" ]] || fail "--scale 9: stderr $(cat "$work/stderr")"
ok "--scale 9 on 1920x1080: 1280x960, framed on the screen, and said; never smaller than 640x480"
stop_x
echo "window_sizes_e2e: passed"
