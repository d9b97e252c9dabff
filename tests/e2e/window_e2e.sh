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
for tool in Xvfb xdotool import convert compare python3; do
  command -v "$tool" >/dev/null || { echo "window_e2e: $tool is missing"; exit 1; }
done

work=$(mktemp -d)
mkdir -p "$VORELINT_TEST_OUTPUT"
xvfb_pid=""
program_pid=""
cleanup() {
  [[ -n "$program_pid" ]] && kill "$program_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "window_e2e: $*" >&2
  exit 1
}

# Runs "$@" until it succeeds or the seconds run out.
wait_until() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# Xvfb picks a free display itself and writes its number once it takes connections.
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
wait_until 10 grep -q '[0-9]' "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(tr -dc '0-9' <"$work/display")"

window=""
start_program() {
  "$VORELINT" >"$work/stdout" 2>"$work/stderr" &
  program_pid=$!
  window=$(timeout 10 xdotool search --sync --onlyvisible --name '^VORELINT') ||
    fail "no window: $(cat "$work/stderr")"
  window=${window%%$'\n'*}
  xdotool windowfocus --sync "$window"
}

# True once the process has ended (a child that has ended stays a zombie until waited for).
ended() {
  local state
  state=$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null) || return 0
  [[ "$state" == Z ]]
}

# Waits for the program to end; its exit status must be the expected one.
expect_exit() {
  local expected=$1 status=0
  wait_until 10 ended "$program_pid" || fail "the program did not end"
  wait "$program_pid" || status=$?
  program_pid=""
  [[ $status -eq $expected ]] || fail "exit status $status, expected $expected"
}

press() { xdotool key --window "$window" "$@"; }

# The window's picture at 640 x 480: at 2x each 2 x 2 block is one screen pixel.
screenshot() {
  import -window "$window" "$work/window.png" 2>/dev/null &&
    convert "$work/window.png" -sample 640x480! "$1"
}

# The picture tool's screen for KEYS, at 640 x 480 as the window shows it: the text
# screen's 400 rows are stretched to 480, each frame row showing the nearest text row.
expected_picture() {
  local keys=$1 out=$2 status=0
  # An endless drawing stops at the poll limit (status 3), its panel as it stands.
  "$VORELINT_SHOT" --max-polls 100000 "$keys" "$out" 2>/dev/null || status=$?
  ((status == 0 || status == 3)) || fail "vorelint-shot '$keys' ended with $status"
  convert "$out" -sample 640x480! "$out"
}

matches() {
  local crop=$1
  screenshot "$work/actual.png" || return 1
  if [[ -n "$crop" ]]; then
    convert "$work/actual.png" -crop "$crop" +repage "$work/actual.png"
  fi
  [[ "$(compare -metric AE "$work/actual.png" "$work/expected.png" null: 2>&1)" == 0 ]]
}

# Waits until the window shows the picture of KEYS (in the region CROP, if given).
expect_picture() {
  local name=$1 keys=$2 crop=${3:-}
  expected_picture "$keys" "$work/expected.png"
  if [[ -n "$crop" ]]; then
    convert "$work/expected.png" -crop "$crop" +repage "$work/expected.png"
  fi
  if ! wait_until 15 matches "$crop"; then
    cp "$work/actual.png" "$VORELINT_TEST_OUTPUT/$name-actual.png" 2>/dev/null || true
    cp "$work/expected.png" "$VORELINT_TEST_OUTPUT/$name-expected.png"
    fail "the window does not show $name (keys '$keys'); pictures in $VORELINT_TEST_OUTPUT"
  fi
  echo "window_e2e: $name shown"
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
