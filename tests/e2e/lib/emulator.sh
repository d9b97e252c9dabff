# Helpers of the scripts that run vorelint in real terminal emulators under a virtual X
# server: the emulator started on a command line of its own, keys typed into it, and its
# screenshot against the picture tool's picture. Sourced; sets out (where failing
# pictures go, VORELINT_TEST_OUTPUT) and work (a scratch folder), starts the X server and
# counts failures.

lib_folder="$(dirname "${BASH_SOURCE[0]}")"
source "$lib_folder/window.sh"
: "${VORELINT:?the vorelint program}" "${VORELINT_SHOT:?the picture tool}"
out=${VORELINT_TEST_OUTPUT:-$(mktemp -d)}
mkdir -p "$out"
need_tools Xvfb xdotool import convert python3
work=$(mktemp -d)
trap 'stop_emulator; stop_x_servers; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
start_x_server
# The display's number read again until the server answers on it: a number read while
# it was being written (1 of 12) names another display.
display_ready() {
  export DISPLAY=":$(tr -dc '0-9' <"$work/display")"
  xdotool getdisplaygeometry >/dev/null 2>&1
}
wait_until 10 display_ready || { echo "${0##*/}: the X server does not answer"; exit 1; }

# The end of a script: its verdict.
finish() {
  local name=${0##*/}
  if ((failures > 0)); then
    echo "${name%.sh}: $failures failed"
    exit 1
  fi
  echo "${name%.sh}: passed"
}

# QUIT's exit status, 0 expected.
expect_quit_status() {
  local status
  status=$(program_status)
  [[ $status == 0 ]] && echo "ok: QUIT ends with status 0" || fail "QUIT: status $status"
}

# The shell line the emulator runs: vorelint in the terminal (no display for it, so that
# it does not open a window), its status written to $work/status.
vorelint_line() {
  printf 'cd %q; env -u DISPLAY -u WAYLAND_DISPLAY %q 2>stderr; echo $? >status; sleep 60' \
    "$work" "$VORELINT"
}

# Starts "$@" (an emulator's command line), waits for its window: its pid in
# emulator_pid, the window in window, focused.
start_emulator() {
  rm -f "$work/status"
  "$@" >>"$work/emulator.log" 2>&1 &
  emulator_pid=$!
  window=""
  wait_until 20 emulator_window || return 1
  xdotool windowfocus --sync "$window" 2>/dev/null
}
emulator_window() {
  window=$(xdotool search --onlyvisible --pid "$emulator_pid" 2>/dev/null | tail -1)
  [[ -n $window ]]
}
stop_emulator() {
  [[ -n ${emulator_pid:-} ]] && kill "$emulator_pid" 2>/dev/null || true
  emulator_pid=""
}

type_keys() { xdotool type --delay 30 "$1" 2>/dev/null; }

# True when the window shows the picture tool's picture of $work/expected.png at SCALE,
# in the LEVELS the terminal shows (see picture_compare.py), somewhere in it.
screenshot_shows() {
  local scale=$1 levels=$2 name=$3
  import -window "$window" "$work/shot.png" 2>/dev/null &&
    python3 "$lib_folder/picture_compare.py" "$work/expected.png" "$work/shot.png" \
      "$work/$name" --scale "$scale" --levels "$levels" --find >"$work/differing"
}

# Waits until the emulator shows the picture tool's picture of KEYS, enlarged SCALE times;
# fails with why set, leaving NAME-actual.png and NAME-expected.png in $out.
emulator_shows() {
  local name=$1 keys=$2 scale=$3 levels=${4:-}
  "$VORELINT_SHOT" "$keys" "$work/expected.png" || { why="vorelint-shot '$keys' failed"; return 1; }
  if wait_until 15 screenshot_shows "$scale" "$levels" "$name"; then
    echo "ok: $name: the picture at ${scale}x, $(cat "$work/differing") pixels differ"
    return 0
  fi
  cp "$work/$name-actual.png" "$work/$name-expected.png" "$out/" 2>/dev/null || true
  why="$name: $(cat "$work/differing"); pictures in $out"
  return 1
}

# Waits for the program's exit status in the emulator's shell.
program_status() {
  wait_until 10 test -s "$work/status" || { echo none; return; }
  cat "$work/status"
}
