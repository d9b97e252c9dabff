#!/usr/bin/env bash
# What a person asks of the window besides the program's keys, under a real X server with
# real key events: Ctrl+F5 saves a screenshot that is the picture tool's file of the same
# keys; Ctrl+Alt+F5 twice around a finished sweep saves a GIF whose last frame is that
# picture, with as many frames as its time allows; Pause holds the endless cycle (two
# screenshots a second apart are the same, after Pause again they differ) and ignores the
# keys typed meanwhile; none of it changes the program's state, so that the sweep after
# it is the picture tool's for the keys without them. Then the options: --record from the
# start, --scale, --fullscreen, --speed. Needs Xvfb, xdotool, ImageMagick, xdg-user-dir and
# openbox (a window manager, for the full screen).
set -euo pipefail
: "${VORELINT:?path of the vorelint program}" "${VORELINT_SHOT:?path of vorelint-shot}"
: "${VORELINT_TEST_OUTPUT:?folder for failing pictures}"
source "$(dirname "${BASH_SOURCE[0]}")/lib/window.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/animation.sh"
need_tools Xvfb xdotool import convert compare identify xdg-user-dir openbox xprop

begin_window_test
fail_stops=1
source "$(dirname "${BASH_SOURCE[0]}")/lib/verdict.sh"

# The pictures folder, as xdg-user-dir gives it.
use_own_pictures_folder

keymap_with_ctrl_alt_f5
start_x_server -xkbdir "$work/xkb"


title() { xdotool getwindowname "$window"; }
title_has() { [[ "$(title)" == *"$1"* ]]; }
expect_picture() {
  window_shows "$1" "$2" "${3:-}" "$out" || fail "$why"
}
now() { date +%s%N; }

# --- The speed keys step from any cap given with --speed, and come back to it. The title
# names the window's keys until the first key.
start_program_naming_keys "VORELINT - 2,500 points per second" "$window_keys_named" --scale 1 --speed 2,500
press ctrl+F11
wait_until 5 title_has "VORELINT - 1,000 points per second" || fail "slower from 2,500: $(title)"
[[ "$(title)" == "VORELINT - 1,000 points per second" ]] || fail "the keys still in the title: $(title)"
press ctrl+F12
wait_until 5 title_has "VORELINT - 2,500 points per second" || fail "faster from 1,000: $(title)"
press ctrl+F12
wait_until 5 title_has "VORELINT - 10,000 points per second" || fail "faster from 2,500: $(title)"
press ctrl+F12 ctrl+F12 ctrl+F12 ctrl+F11
wait_until 5 title_has "VORELINT - 1,000,000 points per second" || fail "full, then slower: $(title)"
size=$(xdotool getwindowgeometry "$window" | sed -n 's/ *Geometry: //p')
[[ $size == 640x480 ]] || fail "--scale 1 gave a window of $size"
ok "--speed 2,500 and the steps from it; --scale 1 is 640x480"

# --- Ctrl+F5 at start-up: the picture tool's file of no keys, byte for byte.
: >"$work/mark"
press ctrl+F5
wait_for_new screenshot
"$VORELINT_SHOT" '' "$work/start-up.png"
cmp -s "$new_file" "$work/start-up.png" ||
  { cp "$new_file" "$out/screenshot-start-up-actual.png"; fail "the screenshot differs from vorelint-shot ''"; }
wait_until 5 title_has "saved " || fail "the title does not say where the screenshot went: $(title)"
[[ "$(title)" == *"/${new_file##*/}" ]] || fail "the title does not name ${new_file##*/}: $(title)"
ok "Ctrl+F5 saved ${new_file##*/}, the picture tool's file; the title says so"

# --- Ctrl+Alt+F5 around a finished sweep of 24,276 points at 20,000 a second.
press ctrl+F11 ctrl+F11 ctrl+F11  # 2,500 now, the step --speed gave; the cap for the sweep, 10,000
press ctrl+F12
wait_until 5 title_has "10,000 points per second" || fail "title: $(title)"
# The recording's time lies between the moments the script sees it start and stop (the
# inner span) and the moments around the keys and what the title says of them (the
# outer span), whatever the load.
before_start=$(now)
press ctrl+alt+F5
wait_until 5 title_has "recording" || fail "Ctrl+Alt+F5 did not start a recording: $(title)"
started=$(now)
press 8 8 6
expect_picture recorded-sweep 886
press ctrl+alt+F5
stopped=$(now)
wait_until 5 eval '! title_has "recording "' || fail "Ctrl+Alt+F5 did not stop the recording: $(title)"
after_stop=$(now)
wait_for_new recording
[[ $new_file == *.gif ]] || fail "the recording is $new_file"
wait_until 5 title_has ".gif (" || fail "the title does not say where the recording went: $(title)"
gif_frames "$new_file" "$work/recorded" || fail "cannot read the frames of $new_file"
"$VORELINT_SHOT" 886 "$work/sweep.png"
same_pixels "$(last_frame "$work/recorded")" "$work/sweep.png" ||
  { cp "$(last_frame "$work/recorded")" "$out/recorded-last-actual.png"; fail "the recording's last frame is not the sweep"; }
seconds_ms=$(((stopped - started) / 1000000))
outer_ms=$(((after_stop - before_start) / 1000000))
total_cs=0
for delay in "${frame_delays[@]}"; do total_cs=$((total_cs + delay)); done
# The sweep takes 2.4 s at 10,000 points a second: the screen changes all along, and at
# most 50 frames a second are taken; the delays add up to the time recorded, to a
# frame's rounding.
((frame_count >= 30 && frame_count <= outer_ms * 50 / 1000 + 3)) ||
  fail "$frame_count frames in $seconds_ms to $outer_ms ms"
((total_cs * 10 <= outer_ms + 50 && total_cs * 10 >= seconds_ms - 50)) ||
  fail "the delays add up to $((total_cs * 10)) ms, the recording took $seconds_ms to $outer_ms ms"
ok "Ctrl+Alt+F5 twice: $frame_count frames for $seconds_ms ms, $((total_cs * 10)) ms shown, the last the picture tool's"

# --- Pause holds the endless cycle in RCH colours and the keys typed meanwhile.
press ctrl+F12  # full speed
endless="88622222""6-4""2""6+4""2""6"
press 2 2 2 2 2 6 minus 4 2 6 plus 4 2 6
window_moves || fail "the endless cycle is not drawn"
press Pause
wait_until 5 title_has "paused" || fail "Pause: title $(title)"
press x  # typed while paused: never reaches the program
press ctrl+F5
wait_for_new screenshot
paused_first=$new_file
# At full speed the drawing would have changed the screen by the next screenshot.
press ctrl+F5
wait_for_new screenshot
paused_second=$new_file
cmp -s "$paused_first" "$paused_second" || fail "two screenshots a second apart in a pause differ"
press alt+Pause
wait_until 5 eval '! title_has paused' || fail "Alt+Pause did not go on: $(title)"
window_moves || fail "after the pause the window shows no drawing"
press ctrl+F5
wait_for_new screenshot
cmp -s "$paused_second" "$new_file" && fail "after the pause the drawing did not go on"
# No prompt: the x typed in the pause and the screenshots never reached the program.
expect_picture no-prompt "$endless" 149x480+0+0
ok "Pause: the same screen a second apart; Alt+Pause: it goes on, with no prompt"

# --- After all of it, a sweep as if none of those keys had been pressed.
after="xn""222222""6-4""2""6"  # stop, Infinitive cicle NO, GO: the finite sweep in RCH
press x n 2 2 2 2 2 2 6 minus 4 2 6
expect_picture state-untouched "$endless<after 1000>$after"
ok "the sweep after the screenshots, recording and pause is the picture tool's for the keys without them"
kill -TERM "$program_pid"
expect_exit 143

# --- --record from the start, to QUIT's closing screen (held in the window, as from a
# launcher, until a key).
start_program --record "$work/session.gif" --scale 2
size=$(xdotool getwindowgeometry "$window" | sed -n 's/ *Geometry: //p')
[[ $size == 1280x960 ]] || fail "--scale 2 gave a window of $size"
wait_until 5 title_has "VORELINT - recording" || fail "--record: title $(title)"
press 8 8 6
expect_picture session-sweep 886
press 8 6
expect_picture session-closing 88686
press space 2>/dev/null || true
expect_exit 0
gif_frames "$work/session.gif" "$work/session" || fail "--record wrote no GIF: $(cat "$work/stderr")"
# The thanks line blinks in the recording as in the window: of the last two frames, one
# shows it.
tool_picture 88686 "$work/closing.png"
last=$(last_frame "$work/session")
before_last=$(printf '%s/frame-%04d.png' "$work/session" $((frame_count - 2)))
same_pixels "$last" "$work/closing.png" || same_pixels "$before_last" "$work/closing.png" ||
  { cp "$last" "$out/session-last-actual.png"; fail "the recording does not end on the closing screen"; }
same_pixels "$work/session/frame-0000.png" "$work/start-up.png" || fail "the recording does not begin with the start-up screen"
((frame_count >= 4)) || fail "--record: $frame_count frames"
[[ ! -s "$work/stderr" ]] || fail "messages on stderr: $(cat "$work/stderr")"
ok "--record: $frame_count frames from the start-up screen to the closing screen; --scale 2 is 1280x960"

# --- --fullscreen takes the whole screen, where a window manager gives it (openbox here),
# and Alt+Enter goes back to the window.
openbox --sm-disable >"$work/openbox.log" 2>&1 &
window_manager=$!
# Ready once it has said so on the root window, so that it manages the window from the start.
manager_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_until 10 manager_ready || fail "openbox did not start: $(cat "$work/openbox.log")"
geometry() { xdotool getwindowgeometry "$window" | sed -n 's/ *Geometry: //p'; }
geometry_is() { [[ "$(geometry)" == "$1" ]]; }
start_program --fullscreen --scale 1
wait_until 5 geometry_is 1600x1200 || fail "--fullscreen: $(geometry)"
press alt+Return
wait_until 5 geometry_is 640x480 || fail "Alt+Enter after --fullscreen --scale 1: $(geometry)"
kill -TERM "$program_pid"
expect_exit 143
kill "$window_manager"
ok "--fullscreen: 1600x1200; Alt+Enter: back to 640x480"
echo "captures_window_e2e: passed"
