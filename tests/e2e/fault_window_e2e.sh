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
for tool in Xvfb xdotool import convert compare python3; do
  command -v "$tool" >/dev/null || { echo "fault_window_e2e: $tool is missing"; exit 1; }
done

work=$(mktemp -d)
servers=()
program_pid=""
cleanup() {
  [[ -n "$program_pid" ]] && kill -KILL "$program_pid" 2>/dev/null || true
  for server in "${servers[@]}"; do kill "$server" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

wait_until() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# A fresh X server; its pid in server_pid, DISPLAY set to it.
start_server() {
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" 2>>"$work/xvfb.log" &
  server_pid=$!
  servers+=("$server_pid")
  wait_until 10 grep -q '[0-9]' "$work/display" || { echo "Xvfb did not start"; exit 1; }
  export DISPLAY=":$(tr -dc '0-9' <"$work/display")"
}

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
  window=$(timeout 10 xdotool search --sync --onlyvisible --name '^VORELINT') || {
    fail "no window: $(cat "$work/stderr")"
    return 1
  }
  window=${window%%$'\n'*}
  xdotool windowfocus --sync "$window"
}

press() { xdotool key --window "$window" "$@" 2>/dev/null || true; }

ended() {
  local state
  state=$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null) || return 0
  [[ "$state" == Z ]]
}

# Waits at most three seconds for the end; gives the status in status.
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
panel_shows() {
  import -window "$window" "$work/window.png" 2>/dev/null || return 1
  convert "$work/window.png" -sample 640x480! -crop 149x480+0+0 +repage "$work/actual.png"
  [[ "$(compare -metric AE "$work/actual.png" "$work/expected.png" null: 2>&1)" == 0 ]]
}
expect_panel() {
  local name=$1 keys=$2 status=0
  "$VORELINT_SHOT" --max-polls 100000 "$keys" "$work/expected.png" 2>/dev/null || status=$?
  ((status == 0 || status == 3)) || { fail "vorelint-shot '$keys' ended with $status"; return 1; }
  convert "$work/expected.png" -sample 640x480! -crop 149x480+0+0 +repage "$work/expected.png"
  if ! wait_until 15 panel_shows; then
    cp "$work/actual.png" "$out/$name-actual.png"
    cp "$work/expected.png" "$out/$name-expected.png"
    fail "$name: the window does not show the panel of '$keys'"
    return 1
  fi
}

# Asks the window to close, as a window manager's close button does.
close_window() {
  python3 - "$window" <<'PYTHON'
import ctypes, sys
x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                           ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

class XEvent(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

display = x11.XOpenDisplay(None)
window = int(sys.argv[1])
event = XEvent()
event.xclient.type = 33  # ClientMessage
event.xclient.window = window
event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.xclient.format = 32
event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
x11.XFlush(display)
x11.XCloseDisplay(display)
PYTHON
}

endless_go=(2 2 2 2 2 2 6 plus 4 2 6)  # Infinitive cicle to YES, then GO
endless_keys='2222226+426'

start_server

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
  else
    ok "$what: status $status at once, with the message: $(head -1 "$work/stderr")"
  fi
}

# --- The window destroyed by another client mid-drawing.
if start_program file; then
  press "${endless_go[@]}"
  sleep 0.5
  xdotool windowclose "$window" 2>/dev/null || true
  expect_error_end "window destroyed mid-drawing"
fi

# --- The X server gone mid-drawing.
start_server
if start_program file; then
  press "${endless_go[@]}"
  sleep 0.5
  kill "$server_pid"
  expect_error_end "X server gone mid-drawing"
fi
start_server

# --- A standard output that is closed, or a pipe whose reader has gone, at QUIT: the
# window keeps the closing screen until a key, and nothing is written.
for output in closed pipe; do
  start_program "$output" || continue
  press 8 6
  if expect_panel "closing-$output" "86"; then
    sleep 0.2
    press space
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
