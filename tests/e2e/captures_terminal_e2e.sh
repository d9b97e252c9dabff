#!/usr/bin/env bash
# What a person asks of the terminal face besides the program's keys, in tmux: --terminal
# is taken although a display is named, --speed shows in the title; Ctrl+F5 saves the
# picture tool's file of the same keys into the pictures folder and the title says so;
# Pause (as kitty's keyboard protocol sends it) holds the endless cycle, two screenshots a
# second apart are the same, and after Pause again they differ; QUIT still ends with 0.
set -euo pipefail
: "${VORELINT_SHOT:?the picture tool}" "${VORELINT:?the vorelint program}"
out=${VORELINT_TEST_OUTPUT:-$(mktemp -d)}
mkdir -p "$out"
for tool in tmux xdg-user-dir; do
  command -v $tool >/dev/null || { echo "captures_terminal_e2e: $tool is missing"; exit 1; }
done
socket=vorelint-captures-$$
source "$(dirname "${BASH_SOURCE[0]}")/lib/terminal.sh"
work=$(mktemp -d)
trap 'tmx kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/lib/verdict.sh"

source "$(dirname "${BASH_SOURCE[0]}")/lib/pictures.sh"
title_has() { [[ $(pane_format t '#{pane_title}') == *"$1"* ]]; }
# Ctrl+F5, then waits for screenshot number $1; its name in shot.
take_screenshot() {
  tmx send-keys -t t C-F5
  wait_until 5 screenshot_count_is "$1" || { fail "no screenshot number $1"; return 1; }
  shot=$(newest)
}

start t 120 40 "cd '$work'; XDG_CONFIG_HOME='$work/config' DISPLAY=:99 '$VORELINT' --terminal --speed 2.5; echo status=\$?; sleep 30"
check "--terminal with a display named takes the terminal" wait_until 5 alternate_is t 1
check "--speed 2.5 shows in the title" wait_until 5 title_has "VORELINT - 2.5 points per second"

if take_screenshot 1; then
  "$VORELINT_SHOT" '' "$work/start-up.png"
  check "Ctrl+F5 writes the picture tool's file of the start-up screen" cmp -s "$shot" "$work/start-up.png"
  check "the title names the screenshot" wait_until 5 title_has "saved $pictures/${shot##*/}"
fi

tmx send-keys -t t C-F12  # 1,000 points a second; the endless cycle from there
tmx send-keys -t t -l "$endless_go"
check "the endless cycle is drawn" wait_until 5 picture_moves t
tmx send-keys -t t -l $'\e[57362u'
check "Pause: the title says paused" wait_until 5 title_has "paused"
if take_screenshot 2; then
  first=$shot
  # At 1,000 points a second the drawing would have changed the screen by the next one.
  take_screenshot 3 && check "two screenshots a second apart in a pause are the same" cmp -s "$first" "$shot"
  tmx send-keys -t t -l $'\e[57362u'
  check "Pause again: the title no longer says paused" wait_until 5 eval '! title_has paused'
  check "after the pause the figure is drawn" wait_until 5 picture_moves t
  take_screenshot 4 && check "after the pause the drawing goes on" eval '! cmp -s "$first" "$shot"'
fi

tmx send-keys -t t x n 8 6
check "QUIT ends with status 0" wait_until 5 pane_says t "status=0"

if ((failures > 0)); then
  echo "captures_terminal_e2e: $failures failed"
  exit 1
fi
echo "captures_terminal_e2e: passed"
