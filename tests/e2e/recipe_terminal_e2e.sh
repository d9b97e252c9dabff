#!/usr/bin/env bash
# Pictures that carry their keys, in the terminal face in tmux: --keys 886, then Ctrl+F5,
# is vorelint-shot 886's file byte for byte; the endless cycle interrupted at a moment the
# clock chooses, answered S, slowed down, paused, then Ctrl+F5: vorelint-shot --replay of
# the screenshot is the same file. While a script is typed the title says that the
# person's keys wait, and Ctrl+F8 drops the rest of it.
set -euo pipefail
: "${VORELINT_SHOT:?the picture tool}" "${VORELINT:?the vorelint program}"
out=${VORELINT_TEST_OUTPUT:-$(mktemp -d)}
mkdir -p "$out"
for tool in tmux xdg-user-dir python3; do
  command -v $tool >/dev/null || { echo "recipe_terminal_e2e: $tool is missing"; exit 1; }
done
here=$(dirname "${BASH_SOURCE[0]}")
socket=vorelint-recipe-$$
source "$here/lib/terminal.sh"
work=$(mktemp -d)
trap 'tmx kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/lib/verdict.sh"

source "$here/lib/pictures.sh"
title_has() { [[ $(pane_format t '#{pane_title}') == *"$1"* ]]; }
take_screenshot() {
  tmx send-keys -t t C-F5
  wait_until 5 screenshot_count_is "$1" || { fail "no screenshot number $1"; return 1; }
  shot=$(newest)
}
keys_of() { python3 "$here/lib/picture_keys.py" "$1"; }
# A moment chosen anew each run, said so that a failure can be tried again at it.
some_time() { local seconds="0.$((RANDOM % 6 + 2))"; echo "waiting ${seconds} s"; sleep "$seconds"; }
replays_to_itself() { "$VORELINT_SHOT" --replay "$1" "$work/replayed.png" && cmp -s "$1" "$work/replayed.png"; }
# Each run has a tmux server of its own: the last one's may still be going away when the
# next starts, and a client that finds its socket is told "server exited unexpectedly".
runs=0
run_in_terminal() {
  socket=vorelint-recipe-$$-$((++runs))
  start t 120 40 "cd '$work'; XDG_CONFIG_HOME='$work/config' '$VORELINT' --terminal $*; echo status=\$?; sleep 30"
  wait_until 5 alternate_is t 1 || fail "vorelint --terminal $* did not take the terminal"
}

run_in_terminal --keys 886
"$VORELINT_SHOT" 886 "$work/886.png"
# The screen is the figure once the panel is back after it: Ctrl+F5 until it is.
count=0
screenshot_is_figure() { take_screenshot $((++count)) || return 0; cmp -s "$shot" "$work/886.png"; }
wait_until 15 screenshot_is_figure || true
check "--keys 886, then Ctrl+F5, is vorelint-shot 886's file" cmp -s "$shot" "$work/886.png"
tmx kill-server 2>/dev/null || true
rm -f "$pictures"/vorelint-*

run_in_terminal --speed 200,000
tmx send-keys -t t -l "$endless_go"
some_time
tmx send-keys -t t x
some_time
tmx send-keys -t t S
some_time
tmx send-keys -t t C-F11
some_time
tmx send-keys -t t -l $'\e[57362u'
check "Pause: the title says paused" wait_until 5 title_has "paused"
if take_screenshot 1; then
  keys=$(keys_of "$shot") || keys=""
  check "the screenshot's keys are GO's, x at a poll, S and the polls since ($keys)" \
    eval '[[ $keys =~ ^2222226\+426\<after\ [0-9]+\>xS\<after\ [0-9]+\>$ ]]'
  if ! check "vorelint-shot --replay of the screenshot is the same file" replays_to_itself "$shot"; then
    cp "$shot" "$out/recipe-terminal-expected.png"
    cp "$work/replayed.png" "$out/recipe-terminal-actual.png" 2>/dev/null || true
  fi
fi

# A script that would hold the keys for ever: the title says that the person's keys wait
# and which key drops the rest; an 8 typed waits; Ctrl+F8 drops the rest, the 8 follows
# (the prompt), and n stops the drawing: the screenshot's keys say so.
tmx kill-server 2>/dev/null || true
rm -f "$pictures"/vorelint-*
run_in_terminal --keys "'2222226+426<after 999999999999999999>x'"
held_notice="typing the keys of the script, yours wait: Ctrl+F8 drops the rest"
check "while the script is typed, the title says that keys wait" wait_until 5 title_has "$held_notice"
tmx send-keys -t t -l 8
tmx send-keys -t t C-F8
check "Ctrl+F8: the title no longer says so" wait_until 5 eval '! title_has "$held_notice"'
check "  and the held 8 shows the prompt" wait_until 5 pane_says t "CONTINUA"
tmx send-keys -t t -l n
# The screenshot once the program has taken the n: the prompt gone.
check "  n takes the prompt away" wait_until 5 eval '! pane_says t "CONTINUA"'
if take_screenshot 1; then
  keys=$(keys_of "$shot") || keys=""
  check "after Ctrl+F8, the keys are GO's, the held 8 and n ($keys)" \
    eval '[[ $keys =~ ^2222226\+426\<after\ [0-9]+\>8n$ ]]'
fi

if ((failures > 0)); then
  echo "recipe_terminal_e2e: $failures failed"
  exit 1
fi
echo "recipe_terminal_e2e: passed"
