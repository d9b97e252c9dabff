#!/usr/bin/env bash
# vorelint in its window under a real X server, driven by real key events: start-up, a
# few edits, a finished sweep, the endless cycle interrupted, continued and stopped, QUIT
# and the closing screen, a key to close. Each screenshot, scaled back to 640 x 480, must
# show the very pixels that the picture tool gives for the same keys; for the moments
# whose figure depends on timing only the panel column (with the prompt row) is compared.
# Closing the window and SIGTERM end the program at once. Needs Xvfb, xdotool,
# ImageMagick (import, convert, compare) and python3 (to close the window as a window
# manager does, with WM_DELETE_WINDOW).
set -euo pipefail
: "${VORELINT:?path of the vorelint program}" "${VORELINT_SHOT:?path of vorelint-shot}"
: "${VORELINT_TEST_OUTPUT:?folder for failing pictures}"
source "$(dirname "${BASH_SOURCE[0]}")/lib/window.sh"
need_tools Xvfb xdotool import convert compare python3

work=$(mktemp -d)
mkdir -p "$VORELINT_TEST_OUTPUT"
trap end_window_test EXIT

fail_stops=1
source "$(dirname "${BASH_SOURCE[0]}")/lib/verdict.sh"

start_x_server




# Waits until the window shows the picture of KEYS (in the region CROP, if given).
expect_picture() {
  local name=$1 keys=$2 crop=${3:-}
  window_shows "$name" "$keys" "$crop" "$VORELINT_TEST_OUTPUT" || fail "$why"
  echo "window_e2e: $name shown"
}

title_is() { [[ "$(xdotool getwindowname "$window")" == "$1" ]]; }

panel=149x480+0+0  # the panel column left of the viewport's frame, rows 1 to 30

start_program
expect_picture start-up ""

# The speed keys change the title and never reach the program.
press ctrl+F11 ctrl+F11
wait_until 5 title_is "VORELINT - 100,000 points per second" || fail "title: $(xdotool getwindowname "$window")"
press ctrl+F12 ctrl+F12 ctrl+F12
wait_until 5 title_is "VORELINT" || fail "title: $(xdotool getwindowname "$window")"

edits="6-426+4"  # Color border down to 13, Internal color up to 9
press 6 minus 4 2 6 plus 4
expect_picture edits "$edits"

sweep="${edits}2222226"  # down to GO and draw: the figure is finished at once
press 2 2 2 2 2 2 6
expect_picture finite-sweep "$sweep"

endless="${sweep}2222226+426"  # Infinitive cicle YES, then GO
press 2 2 2 2 2 2 6 plus 4 2 6
press x
expect_picture prompt "$endless<after 1000>x" "$panel"
press s
expect_picture continued "$endless<after 1000>xs" "$panel"
press x
expect_picture prompt-again "$endless<after 1000>xs<after 1000>x" "$panel"
press n
expect_picture stopped "$endless<after 1000>xs<after 1000>xn" "$panel"

press 8 6
expect_picture closing-screen "$endless<after 1000>xs<after 1000>xn86"
[[ ! -s "$work/stdout" ]] || fail "wrote to a standard output that is not a terminal"
# The window may close between the key's press and its release, which xdotool reports.
press space 2>/dev/null || true
expect_exit 0

# Closing the window in the middle of an endless drawing ends the program with 0.
start_program
expect_picture start-up-again ""
press 8 8 8 6 plus 4 2 6 # Infinitive cicle YES, GO
expect_picture drawing "8886+426" "$panel"
close_window
expect_exit 0

# SIGTERM ends the program with 128 + 15.
start_program
expect_picture start-up-once-more ""
kill -TERM "$program_pid"
expect_exit 143
echo "window_e2e: passed"
