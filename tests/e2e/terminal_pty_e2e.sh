#!/usr/bin/env bash
# vorelint on a pseudo-terminal of the test's own, typed into as fast as the terminal
# takes it: a paste of 100,000 keys loses none of them (the keys for QUIT behind it end
# the program with status 0); terminal types that cannot show the screen are refused with
# a message naming TERM and nothing written to the terminal; and a run that ends badly
# (a crash, an abort, an exception nobody catches, exit(), a sanitizer's report) still
# gives the terminal back, with the messages held meanwhile let through. Needs python3.
set -euo pipefail
: "${VORELINT:?the vorelint program}" "${VORELINT_CRASH_PROBE:?the crash probe}"
out=${VORELINT_TEST_OUTPUT:-$(mktemp -d)}
rm -rf "$out" && mkdir -p "$out"
pty_run=(python3 "$(dirname "${BASH_SOURCE[0]}")/lib/pty_run.py")

source "$(dirname "${BASH_SOURCE[0]}")/lib/verdict.sh"

# Runs the command on a terminal of its own with no display at hand; status in $status.
on_pty() {
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u VORELINT_TERMINAL_PIXELS \
    TERM="${term-xterm-256color}" "${pty_run[@]}" "$@" || status=$?
}

# --- A paste of 100,000 "2": the selection goes round the nine items 11,111 times and
# stops one further, on "Internal color"; seven more "2" reach QUIT, and "6" ends it.
python3 -c "import sys; sys.stdout.write('2' * 100000)" >"$out/paste"
printf 22222226 >"$out/quit"
on_pty --timeout 120 --type "$out/paste" --type "$out/quit" --output "$out/paste.out" -- "$VORELINT"
if ((status != 0)); then
  fail "100,000 keys pasted, then the keys for QUIT: status $status, expected 0 (a key was lost)"
elif ! grep -qaF "Thanks for using VORELINT programs." "$out/paste.out"; then
  fail "100,000 keys pasted: status 0 but no closing screen"
else
  ok "100,000 keys pasted, then the keys for QUIT: the closing screen and status 0"
fi

# --- Terminal types that cannot place the cursor or show colours.
for case in "dumb:cannot place its cursor" "vt100:has no colours" ":TERM is not set"; do
  term=${case%%:*}
  on_pty --timeout 10 --type "$out/quit" --output "$out/term.out" -- "$VORELINT"
  if ((status != 1)); then
    fail "TERM=$term: status $status, expected 1"
  elif ! grep -qaF "${case#*:}" "$out/term.out" || ! grep -qaF "vorelint: " "$out/term.out"; then
    fail "TERM=$term: the message does not say \"${case#*:}\": $(head -c 300 "$out/term.out")"
  elif grep -qa $'\033' "$out/term.out"; then
    fail "TERM=$term: escape sequences reached the terminal: $(head -c 200 "$out/term.out" | cat -v)"
  else
    ok "TERM=$term: status 1, nothing but: $(tr -d '\r' <"$out/term.out" | head -1)"
  fi
done
unset term

# --- Ends without the way out of the run. The terminal's own line mode and echo are back,
# the alternate screen is left after the message held during the run, and the cause
# follows it.
check_way_out() {
  local how=$1 cause=$2
  on_pty --timeout 20 --output "$out/$how.out" --modes "$out/$how.modes" -- "$VORELINT_CRASH_PROBE" "$how"
  local text; text=$(tr -d '\r' <"$out/$how.out" | cat -v)
  if ((status == 0 || status == 2 || status == 124)); then
    fail "$how: status $status"
  elif [[ $(cat "$out/$how.modes") != "icanon=1 echo=1" ]]; then
    fail "$how: the terminal is left in raw mode ($(cat "$out/$how.modes"))"
  elif [[ $text != *'^[[?1049l'*'held until the terminal is given back'* ]]; then
    fail "$how: the alternate screen not left before the held message: $text"
  elif [[ -n $cause && $text != *"$cause"* ]]; then
    fail "$how: the cause \"$cause\" did not reach the terminal: $text"
  else
    ok "$how: status $status, the terminal given back and the messages shown"
  fi
}
check_way_out segv ""
check_way_out abort ""
check_way_out throw "nobody catches this"
check_way_out exit ""
if [[ ${VORELINT_SANITIZED:-0} == 1 ]]; then
  check_way_out overflow "heap-buffer-overflow"
fi

if ((failures > 0)); then
  echo "terminal_pty_e2e: $failures failed"
  exit 1
fi
echo "terminal_pty_e2e: passed"
