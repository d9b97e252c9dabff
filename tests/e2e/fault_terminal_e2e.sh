#!/usr/bin/env bash
# vorelint in a terminal when the terminal fails it: the terminal itself hung up (its
# pseudo-terminal closed) mid-drawing ends the program with 128 + SIGHUP at once; SIGHUP
# and SIGTERM while the prompt waits for its answer end it with 128 + the signal and
# give the terminal back as it was (stty -g the same); a standard output that is closed or
# a pipe, and no display with no terminal, end it at once with status 1 and a message
# naming what is missing (and, without either, the picture tool). Never a crash and never
# a hang. Needs tmux.
set -euo pipefail
: "${VORELINT:?the vorelint program}"
out=${VORELINT_TEST_OUTPUT:-$(mktemp -d)}
mkdir -p "$out"

source "$(dirname "${BASH_SOURCE[0]}")/lib/verdict.sh"

# --- No display and no terminal: a message on standard error, a status, at once.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 10 "$VORELINT" \
  </dev/null >/dev/null 2>"$out/no-screen.err" || status=$?
if ((status == 0 || status >= 124)); then
  fail "no display and no terminal: status $status, expected 1 to 123"
elif ! grep -qi 'display' "$out/no-screen.err" || ! grep -qi 'terminal' "$out/no-screen.err"; then
  fail "no display and no terminal: the message does not say so: $(cat "$out/no-screen.err")"
elif ! grep -q 'vorelint-shot' "$out/no-screen.err"; then
  fail "no display and no terminal: the message names no other way to run: $(cat "$out/no-screen.err")"
else
  ok "no display and no terminal: status $status and: $(head -1 "$out/no-screen.err")"
fi

command -v tmux >/dev/null || { echo "fault_terminal_e2e: tmux is missing"; exit 1; }

socket=vorelint-fault-$$
source "$(dirname "${BASH_SOURCE[0]}")/lib/terminal.sh"
trap 'tmx kill-server 2>/dev/null || true' EXIT

gone() { ! kill -0 "$1" 2>/dev/null; }

# The shell keeps a handler for SIGHUP, so that it outlives the hangup to write the
# program's status; the program gets the default action back when it starts. Then the
# pane stays to be read until its terminal goes (read ends at once after a hangup, and
# at the end of the test): nothing is left waiting behind it.
# The standard output stays the terminal, is closed, or is a pipe.
run_line() {
  local name=$1 output=${2:-terminal} program
  program=$(printf '%q 2>stderr' "$VORELINT")
  case $output in
    terminal) program="$program; echo \"status=\$?\" >status" ;;
    closed) program="$program >&-; echo \"status=\$?\" >status" ;;
    pipe) program="{ $program; echo \"status=\$?\" >status; } | true" ;;
  esac
  printf 'trap : HUP; ulimit -c 0; cd %q; stty -g >before; %s; stty -g >after; cat status; read -r _' \
    "$out/$name" "$program"
}
status_of() { sed -n 's/^status=//p' "$out/$1/status" 2>/dev/null; }

# --- The terminal hangs up mid-drawing: the pseudo-terminal goes away under the program.
mkdir -p "$out/hangup"
rm -f "$out/hangup/status"
start hangup 100 40 "sh -c '$(run_line hangup)'"
if wait_until 5 alternate_is hangup 1; then
  tmx send-keys -t hangup -l "$endless_go"
  wait_until 5 picture_moves hangup || fail "hangup: the figure is not drawn"
  pid=$(program_pid hangup)
  tmx kill-session -t hangup
  if ! wait_until 3 gone "$pid"; then
    fail "hung up mid-drawing: the program did not end"
    kill -KILL "$pid" 2>/dev/null || true
  elif ! wait_until 3 test -s "$out/hangup/status"; then
    fail "hung up mid-drawing: no status written"
  else
    status=$(status_of hangup)
    [[ $status == 129 ]] && ok "the terminal hung up mid-drawing: status 129 at once" ||
      fail "hung up mid-drawing: status $status, expected 129 ($(head -3 "$out/hangup/stderr"))"
  fi
else
  fail "hangup: no alternate screen"
fi

# --- A signal while the prompt waits for its answer.
at_prompt_by() {
  local name=$1 signal=$2 expected=$3
  mkdir -p "$out/$name"
  start "$name" 100 40 "sh -c '$(run_line "$name")'"
  wait_until 5 alternate_is "$name" 1 || { fail "$name: no alternate screen"; return; }
  tmx send-keys -t "$name" -l "$endless_go"
  wait_until 5 picture_moves "$name" || { fail "$name: the figure is not drawn"; return; }
  tmx send-keys -t "$name" -l x
  wait_until 5 pane_says "$name" "CONTINUA (S/N)" || { fail "$name: the prompt does not show"; return; }
  kill "-$signal" "$(program_pid "$name")"
  if ! wait_until 3 pane_says "$name" "status=$expected"; then
    fail "$signal at the prompt: not status $expected: $(pane "$name" | grep status= || echo none)"
    return
  fi
  ok "$signal at the prompt: status $expected at once"
  [[ "$(pane_format "$name" '#{alternate_on} #{cursor_flag}')" == "0 1" ]] &&
    ok "  the normal screen is back, with the cursor" || fail "$name: the screen is not given back"
  cmp -s "$out/$name/before" "$out/$name/after" &&
    ok "  stty -g the same before and after" || fail "$name: the terminal modes are not restored"
}
at_prompt_by prompt-hup HUP 129
at_prompt_by prompt-term TERM 143

# --- Standard output closed, or a pipe, with the keyboard a terminal.
not_a_terminal() {
  local name=$1
  mkdir -p "$out/$name"
  rm -f "$out/$name/status"
  start "$name" 100 40 "sh -c '$(run_line "$name" "$name")'"
  if ! wait_until 5 test -s "$out/$name/status"; then
    fail "standard output $name: the program did not end"
    return
  fi
  local status; status=$(status_of "$name")
  if [[ $status != 1 ]]; then
    fail "standard output $name: status $status, expected 1"
  elif ! grep -q 'standard output' "$out/$name/stderr"; then
    fail "standard output $name: the message does not name it: $(cat "$out/$name/stderr")"
  elif ! cmp -s "$out/$name/before" "$out/$name/after"; then
    fail "standard output $name: the terminal modes changed"
  else
    ok "standard output $name: status 1 at once, the terminal untouched, and: $(head -1 "$out/$name/stderr")"
  fi
}
not_a_terminal closed
not_a_terminal pipe

if ((failures > 0)); then
  echo "fault_terminal_e2e: $failures failed"
  exit 1
fi
echo "fault_terminal_e2e: passed"
