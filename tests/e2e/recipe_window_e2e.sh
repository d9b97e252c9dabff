#!/usr/bin/env bash
# Pictures that carry their keys, in the window under a real X server with real key
# events. vorelint --keys 886, then Ctrl+F5: vorelint-shot 886's file, byte for byte. The
# endless cycle interrupted at a moment the clock chooses, answered S, slowed down, paused,
# then Ctrl+F5: vorelint-shot --replay of that screenshot is the same file, and its keys
# say nothing of the face's keys. A recording stopped in the middle of a drawing: its
# keys give its last frame. --keys-from a screenshot goes on from its screen. While a
# script is typed the title says that the person's keys wait, and Ctrl+F8 drops the rest
# of it. Needs Xvfb,
# xdotool, ImageMagick, xdg-user-dir and python3.
set -euo pipefail
: "${VORELINT:?path of the vorelint program}" "${VORELINT_SHOT:?path of vorelint-shot}"
: "${VORELINT_TEST_OUTPUT:?folder for failing pictures}"
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/lib/window.sh"
source "$here/lib/animation.sh"
need_tools Xvfb xdotool import convert compare identify xdg-user-dir python3

begin_window_test
fail_stops=1
source "$(dirname "${BASH_SOURCE[0]}")/lib/verdict.sh"

source "$here/lib/pictures.sh"
export XDG_CONFIG_HOME=$work/config

keymap_with_ctrl_alt_f5
start_x_server -xkbdir "$work/xkb"

title() { xdotool getwindowname "$window"; }
title_has() { [[ "$(title)" == *"$1"* ]]; }
keys_of() { python3 "$here/lib/picture_keys.py" "$1"; }
# Pause, then Ctrl+F5: the screenshot's name in new_file.
screenshot_in_a_pause() {
  press Pause
  wait_until 5 title_has "paused" || fail "Pause: title $(title)"
  : >"$work/mark"
  press ctrl+F5
  wait_for_new screenshot
}
# A moment of the clock's choosing, from 0.2 to 0.7 seconds on.
# A moment chosen anew each run, said so that a failure can be tried again at it.
some_time() { local seconds="0.$((RANDOM % 6 + 2))"; echo "waiting ${seconds} s"; sleep "$seconds"; }
# The screenshot replayed by the picture tool is the same file; else both are left in $out.
expect_replays() {
  local shot=$1 name=$2
  "$VORELINT_SHOT" --replay "$shot" "$work/replayed.png" ||
    fail "$name: vorelint-shot --replay ended with $? (keys: $(keys_of "$shot"))"
  cmp -s "$shot" "$work/replayed.png" || {
    cp "$shot" "$out/$name-expected.png"
    cp "$work/replayed.png" "$out/$name-actual.png"
    fail "$name: the replay differs from the screenshot (keys: $(keys_of "$shot")); pictures in $out"
  }
}

# --- vorelint --window --keys 886, then Ctrl+F5: vorelint-shot 886's file.
start_program --window --scale 1 --keys 886
window_shows keys-886 886 "" "$out" || fail "$why"
: >"$work/mark"
press ctrl+F5
wait_for_new screenshot
"$VORELINT_SHOT" 886 "$work/886.png"
cmp -s "$new_file" "$work/886.png" ||
  { cp "$new_file" "$out/keys-886-screenshot.png"; fail "--keys 886 then Ctrl+F5 is not vorelint-shot 886's file"; }
kill -TERM "$program_pid"
expect_exit 143
ok "--keys 886, then Ctrl+F5: vorelint-shot 886's file, byte for byte"

# --- The endless cycle interrupted and continued when the clock says, then the face's keys
# (slower, pause), and Ctrl+F5 in the pause.
start_program --window --scale 1 --speed 200,000
press 2 2 2 2 2 2 6 plus 4 2 6
some_time
press x
some_time
press S
some_time
press ctrl+F11
some_time
screenshot_in_a_pause
interrupted=$new_file
keys=$(keys_of "$interrupted") || fail "the screenshot carries no keys"
[[ $keys =~ ^2222226\+426\<after\ [0-9]+\>xS\<after\ [0-9]+\>$ ]] ||
  fail "the screenshot's keys are '$keys', not the endless cycle's GO, x at a poll, S and the polls since"
expect_replays "$interrupted" interrupted
ok "interrupted by the clock, continued, slowed down and paused: keys '$keys' replay to the same file"

# --- A recording stopped in the middle of the drawing: its keys give its last frame.
press Pause
wait_until 5 eval '! title_has paused' || fail "Pause again: title $(title)"
press ctrl+shift+F5
wait_until 5 title_has "recording" || fail "Ctrl+Shift+F5 did not start a recording: $(title)"
some_time
: >"$work/mark"
press ctrl+shift+F5
wait_for_new recording
[[ $new_file == *.gif ]] || fail "the recording is $new_file"
gif_frames "$new_file" "$work/recorded" || fail "cannot read the frames of $new_file"
"$VORELINT_SHOT" --replay "$new_file" "$work/recording-replayed.png" || fail "--replay of the recording ended with $?"
same_pixels "$(last_frame "$work/recorded")" "$work/recording-replayed.png" || {
  cp "$work/recording-replayed.png" "$out/recording-replayed-actual.png"
  cp "$(last_frame "$work/recorded")" "$out/recording-replayed-expected.png"
  fail "the recording's keys do not give its last frame"
}
kill -TERM "$program_pid"
expect_exit 143
ok "a recording stopped while drawing: its keys give its last frame"

# --- --keys-from the interrupted screenshot goes on from its screen: a screenshot taken
# then begins with its keys, and replays to itself.
start_program --window --scale 1 --keys-from "$interrupted"
some_time
screenshot_in_a_pause
went_on=$(keys_of "$new_file") || fail "the screenshot carries no keys"
[[ $went_on == "${keys%<after *}<after "* ]] ||
  fail "after --keys-from, the keys are '$went_on', not those of '$keys' going on"
expect_replays "$new_file" keys-from
kill -TERM "$program_pid"
expect_exit 143
ok "--keys-from the screenshot goes on from it: '$went_on'"

# --- Keys typed while --keys types its own wait until it is done: here its <after N> at
# the end holds them through the whole figure (the wait after it ends the script sooner),
# and only then do the person's 8 and 6 choose QUIT, not stop the drawing.
start_program --window --scale 1 --speed 20,000 --keys '886<after 100000000>'
press 8 6
window_shows keys-then-person 88686 "" "$out" || fail "$why"
press space
expect_exit 0
ok "the person's keys wait until the keys of --keys are typed"
# --- A script that would hold the keys for ever (10^18 polls of the endless cycle): the
# title says that the person's keys wait, and which key drops the rest of the script; an
# 8 typed then waits (a screenshot's keys have none of it); Ctrl+F8 drops the rest, the 8
# follows (the prompt), and n stops the drawing.
start_program --window --scale 1 --keys '2222226+426<after 999999999999999999>x'
held_notice="typing the keys of the script, yours wait: Ctrl+F8 drops the rest"
wait_until 5 title_has "$held_notice" || fail "the title does not say that keys wait: $(title)"
press 8
: >"$work/mark"
press ctrl+F5
wait_for_new screenshot
keys=$(keys_of "$new_file") || fail "the screenshot carries no keys"
[[ $keys =~ ^2222226\+426\<after\ [0-9]+\>$ ]] || fail "while held, the keys are '$keys'"
press ctrl+F8
wait_until 5 eval '! title_has "$held_notice"' || fail "Ctrl+F8: the title still says $(title)"
press n
# Screenshots until one has the n: the window's screenshot key can come before the
# program has taken the key typed just before it.
keys_taken_n() {
  : >"$work/mark"
  press ctrl+F5
  wait_until 10 new_file_came || return 0  # said below
  keys=$(keys_of "$new_file") || return 0
  [[ $keys == *n ]]
}
keys=""
wait_until 10 keys_taken_n || true
[[ -n $keys ]] || fail "the screenshot carries no keys"
[[ $keys =~ ^2222226\+426\<after\ [0-9]+\>8n$ ]] ||
  fail "after Ctrl+F8, the keys are '$keys', not GO's, the held 8 and n"
expect_replays "$new_file" dropped-script
kill -TERM "$program_pid"
expect_exit 143
ok "a script's rest dropped with Ctrl+F8, the held key then taken: '$keys'"
echo "recipe_window_e2e: passed"
