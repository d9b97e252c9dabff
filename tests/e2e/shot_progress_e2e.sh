#!/usr/bin/env bash
# A video's render shows how far it has come where standard error is a terminal (a
# pseudo-terminal here): a bar with the share done and the frames of the whole, taken
# away at the end; where standard error is a file, nothing but the messages.
set -euo pipefail
: "${VORELINT_SHOT:?the vorelint-shot program}"
source "$(dirname "${BASH_SOURCE[0]}")/lib/checks.sh"
pty_run=(python3 "$(dirname "${BASH_SOURCE[0]}")/lib/pty_run.py")

# 24,276 points at 20,000 a second, 30 frames a second: 37 frames, and 60 held.
status=0
TERM=xterm "${pty_run[@]}" --timeout 60 --output "$work/terminal" -- \
  "$VORELINT_SHOT" --video "$work/figure.apng" --speed 20000 886 "$work/figure.png" || status=$?
check "on a terminal: status 0" eval '((status == 0))'
check "on a terminal: a bar of the frames ($(tr '\r' '\n' <"$work/terminal" | head -3 | cat -v))" \
  grep -qaE 'vorelint-shot: "[^"]*figure\.apng" \[[#.]{30}\] +[0-9]+% \([0-9]+ of 97 frames\)' "$work/terminal"
check "on a terminal: the bar is taken away at the end" \
  eval '[[ $(tr "\r" "\n" <"$work/terminal" | tail -1 | tr -d " ") == "" ]]'
"$VORELINT_SHOT" --video "$work/again.apng" --speed 20000 886 "$work/again.png" 2>"$work/errors"
check "into a file: standard error stays empty" eval '[[ ! -s $work/errors ]]'
finish
echo "shot_progress_e2e: passed"
