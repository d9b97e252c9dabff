# Helpers of the window scripts: X servers, the program's window, its picture against the
# picture tool's, and closing it as a window manager does. Sourced; the script sets work
# (a scratch folder) and, to use window_shows, VORELINT_SHOT.

# Exits with a message unless every tool named is at hand.
need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "${0##*/}: $tool is missing"; exit 1; }
  done
}

source "$(dirname "${BASH_SOURCE[0]}")/wait.sh"

# True once the process has ended (a child that has ended stays a zombie until waited for).
ended() {
  local state
  state=$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null) || return 0
  [[ "$state" == Z ]]
}

# A fresh X server: its pid in server_pid and added to servers, DISPLAY set to it. Xvfb
# picks a free display itself and writes its number once it takes connections. Its
# screen is x_screen's size (1600x1200 unless set); arguments go to Xvfb.
servers=()
start_x_server() {
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "${x_screen:-1600x1200}x24" -nolisten tcp -noreset "$@" 3>"$work/display" 2>>"$work/xvfb.log" &
  server_pid=$!
  servers+=("$server_pid")
  wait_until 10 grep -q '[0-9]' "$work/display" ||
    { echo "${0##*/}: Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
  export DISPLAY=":$(tr -dc '0-9' <"$work/display")"
}

stop_x_servers() {
  local server
  for server in "${servers[@]}"; do kill "$server" 2>/dev/null || true; done
}

# What a window test started, ended at its exit (trap end_window_test EXIT): its program
# (program_pid), its window manager (window_manager), its X servers, and its scratch
# folder (work) removed.
program_pid="" window_manager=""
end_window_test() {
  [[ -n "$program_pid" ]] && kill -KILL "$program_pid" 2>/dev/null || true
  [[ -n "$window_manager" ]] && kill "$window_manager" 2>/dev/null || true
  stop_x_servers
  rm -rf "$work"
}

# The script's scratch folder (work) and its folder for failing pictures (out); on the
# way out, end_window_test.
begin_window_test() {
  work=$(mktemp -d)
  out=$VORELINT_TEST_OUTPUT
  mkdir -p "$out"
  trap end_window_test EXIT
}

# Starts vorelint with the arguments given, its output in $work/stdout and $work/stderr,
# and waits for its window (see find_window); fails (the script's fail) without one.
start_program() {
  "$VORELINT" "$@" >"$work/stdout" 2>"$work/stderr" &
  program_pid=$!
  find_window || fail "no window: $(cat "$work/stderr")"
}

# Starts vorelint as start_program does; its title names the key of the window's keys
# (KEYS, after TITLE) for its first ten seconds, which fails unless a slow machine took most of them
# before the title could be read.
start_program_naming_keys() {
  local title=$1 keys=$2 started shown
  shift 2
  started=$(date +%s%N)
  start_program "$@"
  shown=$(xdotool getwindowname "$window")
  [[ "$shown" == "$title - $keys" ]] || (($(date +%s%N) - started > 8000000000)) ||
    fail "the title does not name the window's keys: $shown"
}

# Waits for the program to end; its exit status must be the expected one.
expect_exit() {
  local expected=$1 status=0
  wait_until 10 ended "$program_pid" || fail "the program did not end"
  wait "$program_pid" || status=$?
  program_pid=""
  [[ $status -eq $expected ]] || fail "exit status $status, expected $expected: $(cat "$work/stderr")"
}

# The key that shows the window's keys, as its title names it for the first seconds.
window_keys_named="F1 shows the window's keys"

# Waits for the program's window; its id in window, focused.
find_window() {
  window=$(timeout 10 xdotool search --sync --onlyvisible --name '^VORELINT') || return 1
  window=${window%%$'\n'*}
  xdotool windowfocus --sync "$window"
}

# Presses keys in the window as a keyboard does: through the server (XTEST), the window
# focused first. Events sent to the window itself (xdotool key --window) all carry the
# time 0, and a client that reads two presses of one key at once takes the second for the
# key's auto-repeat, and a loaded machine loses keys that way. Failures are the checks'.
press() { xdotool windowfocus --sync "$window" key --delay 30 "$@" 2>/dev/null || true; }

# OUT: the window's picture at 640 x 480 (at 2x each 2 x 2 block is one screen pixel), or
# its region CROP if given.
window_picture() {
  local out=$1 crop=${2:-}
  local region=()
  [[ -z "$crop" ]] || region=(-crop "$crop" +repage)
  # A window gone (the program ended) would hold import for ever.
  timeout 20 import -window "$window" "$work/window.png" 2>/dev/null &&
    convert "$work/window.png" -sample 640x480! "${region[@]}" "$out"
}

# The window shows something else while it is looked at: the drawing goes on.
window_is_not() { window_picture "$work/moving.png" && ! cmp -s "$work/moving.png" "$1"; }
window_moves() {
  window_picture "$work/moved-from.png" && wait_until 5 window_is_not "$work/moved-from.png"
}

# OUT: the picture tool's screen for KEYS at 640 x 480 as the window shows it (the text
# screen's 400 rows stretched to 480, each frame row showing the nearest text row), or its
# region CROP. An endless drawing stops at the poll limit (status 3), its panel as it
# stands; any other status but 0 fails, the status in shot_status.
tool_picture() {
  local keys=$1 out=$2 crop=${3:-}
  local region=()
  [[ -z "$crop" ]] || region=(-crop "$crop" +repage)
  shot_status=0
  "$VORELINT_SHOT" --max-polls 100000 "$keys" "$out" 2>/dev/null || shot_status=$?
  ((shot_status == 0 || shot_status == 3)) || return 1
  convert "$out" -sample 640x480! "${region[@]}" "$out"
}

# True when the window (its region CROP, if given) shows $work/expected.png to the pixel.
shows_expected() {
  window_picture "$work/actual.png" "${1:-}" || return 1
  [[ "$(compare -metric AE "$work/actual.png" "$work/expected.png" null: 2>&1)" == 0 ]]
}

# Waits until the window shows the picture tool's picture of KEYS (in the region CROP, if
# given). If it does not, leaves both pictures in the folder PICTURES as NAME-actual.png
# and NAME-expected.png, and fails with the reason in why.
window_shows() {
  local name=$1 keys=$2 crop=$3 pictures=$4
  if ! tool_picture "$keys" "$work/expected.png" "$crop"; then
    why="vorelint-shot '$keys' ended with $shot_status"
    return 1
  fi
  wait_until 15 shows_expected "$crop" && return 0
  cp "$work/actual.png" "$pictures/$name-actual.png" 2>/dev/null || true
  cp "$work/expected.png" "$pictures/$name-expected.png"
  why="the window does not show $name (keys '$keys'); pictures in $pictures"
  return 1
}

# A pictures folder of the script's own for screenshots and recordings (lib/pictures.sh),
# as xdg-user-dir gives it to the program (through XDG_CONFIG_HOME).
use_own_pictures_folder() {
  source "$(dirname "${BASH_SOURCE[0]}")/pictures.sh"
  export XDG_CONFIG_HOME=$work/config
  [[ "$(xdg-user-dir PICTURES)" == "$pictures" ]] || fail "xdg-user-dir does not read $work/config"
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

# A keyboard folder for Xvfb -xkbdir in which Ctrl+Alt+F5 is F5, as on a desktop that
# leaves it to the programs, instead of the switch to the fifth console that X servers
# take it for (the key then never reaches a window). In $work/xkb.
keymap_with_ctrl_alt_f5() {
  local xkb=/usr/share/X11/xkb entry
  mkdir -p "$work/xkb/symbols"
  for entry in "$xkb"/*; do [[ ${entry##*/} == symbols ]] || ln -s "$entry" "$work/xkb/"; done
  for entry in "$xkb"/symbols/*; do [[ ${entry##*/} == srvr_ctrl ]] || ln -s "$entry" "$work/xkb/symbols/"; done
  sed 's/XF86_Switch_VT_5 \]/F5 ]/' "$xkb/symbols/srvr_ctrl" >"$work/xkb/symbols/srvr_ctrl"
}
