#!/usr/bin/env bash
# vorelint's window when the desktop fails it: the window closed while the prompt or an
# editor waits for a key ends the program with 0 at once; the window destroyed by another
# client, or the X server gone, mid-drawing ends it at once with an error status and a
# message; a standard output that is closed or a broken pipe at QUIT changes nothing.
# Never a crash (a status from a signal) and never a hang. Needs Xvfb, xdotool, ImageMagick
# and python3 (to close the window as a window manager does, with WM_DELETE_WINDOW).
set -euo pipefail
: "${VORELINT:?path of the vorelint program}" "${VORELINT_SHOT:?path of vorelint-shot}"
out=${VORELINT_TEST_OUTPUT:-$(mktemp -d)}
mkdir -p "$out"
source "$(dirname "${BASH_SOURCE[0]}")/lib/window.sh"
need_tools Xvfb xdotool import convert compare python3

work=$(mktemp -d)
trap end_window_test EXIT

source "$(dirname "${BASH_SOURCE[0]}")/lib/verdict.sh"

# --- A display named that gives no window: one message, vorelint's own, naming it, and
# no library's lines. No X server answers on the display; Wayland has no runtime folder.
no_window() {
  local what=$1 expected=$2 status=0; shift 2
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR "$@" timeout 10 \
    "$VORELINT" </dev/null >/dev/null 2>"$work/no-window.err" || status=$?
  if ((status != 1)); then
    fail "$what: status $status, expected 1"
  elif ! grep -qF -- "$expected" "$work/no-window.err" || grep -qv '^vorelint: ' "$work/no-window.err"; then
    fail "$what: the message does not name $expected, or is not all vorelint's: $(cat "$work/no-window.err")"
  else
    ok "$what: status 1 and: $(head -1 "$work/no-window.err")"
  fi
}
no_window "an X display that does not answer" "the X display ':99' (DISPLAY)" DISPLAY=:99
no_window "a Wayland display without XDG_RUNTIME_DIR" "the Wayland display 'wayland-9'" \
  WAYLAND_DISPLAY=wayland-9
# libwayland's own line about XDG_RUNTIME_DIR becomes part of vorelint's message.
no_window "SDL_VIDEODRIVER=wayland without XDG_RUNTIME_DIR" "XDG_RUNTIME_DIR is invalid" \
  SDL_VIDEODRIVER=wayland

# Starts vorelint with its standard output as given: a file, closed, or a pipe whose
# reader, head -c0, is gone at once.
start_program() {
  local output=$1
  : >"$work/stderr"
  case $output in
    file) "$VORELINT" >"$work/stdout" 2>"$work/stderr" & ;;
    closed) "$VORELINT" >&- 2>"$work/stderr" & ;;
    pipe) "$VORELINT" 2>"$work/stderr" > >(head -c0) & ;;
  esac
  program_pid=$!
  find_window || {
    fail "no window: $(cat "$work/stderr")"
    return 1
  }
}


# Waits at most three seconds for the end; gives the status in status.
ends_at_key() { press "$1"; wait_until 0.5 ended "$program_pid"; }
wait_for_end() {
  status=0
  if ! wait_until 3 ended "$program_pid"; then
    kill -KILL "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
    program_pid=""
    status=hang
    return
  fi
  wait "$program_pid" || status=$?
  program_pid=""
}

# The panel column (with the prompt row) of the window against the picture tool's.
expect_panel() {
  window_shows "$1" "$2" 149x480+0+0 "$out" || { fail "$1: $why"; return 1; }
}

endless_go=(2 2 2 2 2 2 6 plus 4 2 6)  # Infinitive cicle to YES, then GO
endless_keys='2222226+426'

start_x_server

# --- Closed while the prompt waits for its answer.
if start_program file; then
  press "${endless_go[@]}"
  press x
  if expect_panel prompt "$endless_keys<after 1000>x"; then
    close_window
    wait_for_end
    [[ $status == 0 ]] && ok "closed at the prompt: status 0 at once" ||
      fail "closed at the prompt: status $status, expected 0"
  fi
fi

# --- Closed while an editor waits for a key.
if start_program file; then
  press 2 2 6 minus
  if expect_panel editor "226-"; then
    close_window
    wait_for_end
    [[ $status == 0 ]] && ok "closed in the Angle's step editor: status 0 at once" ||
      fail "closed in an editor: status $status, expected 0"
  fi
fi

# An end forced on the program from outside: at once, with an error status of its own
# (not a signal's) and a message on standard error.
expect_error_end() {
  local what=$1
  wait_for_end
  if [[ $status == hang ]]; then
    fail "$what: the program did not end"
  elif ((status == 0 || status >= 128)); then
    fail "$what: status $status, expected an error status from 1 to 127"
  elif [[ ! -s "$work/stderr" ]]; then
    fail "$what: status $status but no message"
  elif ! grep -q "^vorelint: .*$2" "$work/stderr" || grep -qv '^vorelint: ' "$work/stderr"; then
    fail "$what: the message is not all vorelint's own, naming \"$2\": $(head -3 "$work/stderr")"
  else
    ok "$what: status $status at once, with the message: $(head -1 "$work/stderr")"
  fi
}

# --- The window destroyed by another client mid-drawing.
if start_program file; then
  press "${endless_go[@]}"
  window_moves || fail "window destroyed mid-drawing: the figure is not drawn"
  xdotool windowclose "$window" 2>/dev/null || true
  expect_error_end "window destroyed mid-drawing" "the window on the X display"
fi

# --- The X server gone mid-drawing.
start_x_server
if start_program file; then
  press "${endless_go[@]}"
  window_moves || fail "X server gone mid-drawing: the figure is not drawn"
  kill "$server_pid"
  expect_error_end "X server gone mid-drawing" "was lost"
fi
start_x_server

# --- A standard output that is closed, or a pipe whose reader has gone, at QUIT: the
# window keeps the closing screen until a key, its title says so, and nothing is
# written. Pause, a key of the window that does nothing there, is a key like any other.
closing_title="VORELINT - any key closes the window"
for output in closed pipe; do
  start_program "$output" || continue
  press 8 6
  if expect_panel "closing-$output" "86"; then
    wait_until 5 eval '[[ "$(xdotool getwindowname "$window")" == "$closing_title" ]]' ||
      fail "the closing screen held in the window: its title is $(xdotool getwindowname "$window")"
    # A key typed before the window holds the closing screen is dropped: until it ends.
    key=space
    [[ $output == closed ]] || key=Pause
    wait_until 5 ends_at_key "$key"
    wait_for_end
    [[ $status == 0 ]] && ok "standard output $output at QUIT: status 0" ||
      fail "standard output $output at QUIT: status $status, expected 0 ($(head -3 "$work/stderr"))"
  fi
done

if ((failures > 0)); then
  echo "fault_window_e2e: $failures failed"
  exit 1
fi
echo "fault_window_e2e: passed"
