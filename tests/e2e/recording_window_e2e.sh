#!/usr/bin/env bash
# A recording in the window is finished on every way out that can be caught: each signal
# that ends a program (status 128 + its number), the window destroyed or its connection
# killed by another client, the X server gone (status 1): the GIF is there, whole, and
# nothing else beside it. --record into a FIFO and into a device writes into them and
# leaves them as they were. A video recording (WebM, MP4, APNG) is written whole on a
# signal and when the window is closed (as a window manager does) or destroyed, and past the room on the disk it is said lost at
# once and leaves nothing. Ctrl+Shift+F5 pressed three times at once (start, stop,
# start while the first is saved) records on and answers, and the pictures folder that
# xdg-user-dir names is made where it does not exist. Needs Xvfb, xdotool, ImageMagick,
# xdg-user-dir, ffmpeg and python3.
set -euo pipefail
: "${VORELINT:?path of the vorelint program}" "${VORELINT_SHOT:?path of vorelint-shot}"
source "$(dirname "${BASH_SOURCE[0]}")/lib/checks.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/window.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/animation.sh"
need_tools Xvfb xdotool convert identify compare xdg-user-dir ffmpeg python3
out=${VORELINT_TEST_OUTPUT:-$work/out}
mkdir -p "$out"
trap end_window_test EXIT

title_has() { [[ "$(xdotool getwindowname "$window" 2>/dev/null)" == *"$1"* ]]; }

# Starts vorelint recording into the file, and waits until the window shows the keys'
# screen: the start-up screen was a frame before the first key was taken.
start_recording_into() {
  "$VORELINT" --scale 1 --record "$1" >"$work/stdout" 2>"$work/stderr" &
  program_pid=$!
  find_window || { fail "no window: $(cat "$work/stderr")"; return 1; }
  press 8
  window_shows "recording-$2" 8 "" "$out" || { fail "$2: $why"; return 1; }
}

stop_program() {
  [[ -n "$program_pid" ]] && kill -KILL "$program_pid" 2>/dev/null || true
  [[ -n "$program_pid" ]] && wait "$program_pid" 2>/dev/null || true
  program_pid=""
}

# Waits for the end; true when the status is the one expected, else says what it was.
ends_with() {
  local status=0
  if ! wait_until 10 ended "$program_pid"; then
    echo "  no end within 10 s"
    stop_program
    return 1
  fi
  wait "$program_pid" || status=$?
  program_pid=""
  ((status == $1)) && return
  echo "  status $status: $(head -c 300 "$work/stderr")"
  return 1
}

# The GIF is whole (ImageMagick reads its frames), or the video (ffmpeg decodes its
# frames to the end without an error, and it carries its keys), and alone in its folder.
written_alone() {
  if [[ $1 == *.gif ]]; then
    gif_frames "$1" "$work/frames" 2>/dev/null && ((frame_count >= 1)) || return 1
  else
    local frames
    frames=$(ffmpeg -v error -xerror -i "$1" -f framemd5 - 2>&1 | grep -c '^0,') || return 1
    ((frames >= 1)) && "$VORELINT_SHOT" --replay "$1" "$work/replayed.png" || return 1
  fi
  [[ $(ls -A "$(dirname "$1")") == "$(basename "$1")" ]]
}

start_x_server

# --- The signals that end a program.
for signal in HUP INT QUIT TERM PIPE USR1 USR2 ALRM; do
  folder=$work/signal-$signal
  mkdir -p "$folder"
  start_recording_into "$folder/run.gif" "$signal" || { stop_program; continue; }
  kill "-$signal" "$program_pid"
  number=$(kill -l "$signal")
  check "SIG$signal: status $((128 + number))" ends_with $((128 + number))
  check "SIG$signal: the recording is written, and nothing else ($(ls -A "$folder" | tr '\n' ' '))" \
    written_alone "$folder/run.gif"
done

# --- A video recording, on the signals and the window closed: the same guarantees.
for ending in TERM:webm HUP:mp4 windowclose:webm closed:apng; do
  way=${ending%%:*} format=${ending#*:}
  folder=$work/video-$way-$format
  mkdir -p "$folder"
  start_recording_into "$folder/run.$format" "$way-$format" || { stop_program; continue; }
  press 8 6  # GO: the figure is drawn and recorded
  if [[ $way == closed ]]; then
    close_window  # as a window manager closes it
    check "$format, window closed: status 0" ends_with 0
  elif [[ $way == windowclose ]]; then
    xdotool windowclose "$window"
    check "$format, window destroyed: status 1" ends_with 1
  else
    kill "-$way" "$program_pid"
    check "$format, SIG$way: status $((128 + $(kill -l "$way")))" ends_with $((128 + $(kill -l "$way")))
  fi
  check "$format, $way: the video is written whole, and nothing else ($(ls -A "$folder" | tr '\n' ' '))" \
    written_alone "$folder/run.$format"
done

# --- A video recording onto a disk that is full (a limit on file sizes): lost at once,
# said so, nothing left; the program goes on.
folder=$work/video-full
mkdir -p "$folder"
(ulimit -f 200; exec "$VORELINT" --scale 1 --record "$folder/run.webm" >"$work/stdout" 2>"$work/stderr") &
program_pid=$!
if find_window; then
  press 2 2 2 2 2 6 plus 4 2 6 plus 4 2 6  # RCH, the endless cycle, GO
  check "a video recording past the disk's room: the title says it is lost" \
    wait_until 20 title_has "recording lost"
  check "... because the file is too large" title_has "File too large"
  kill -TERM "$program_pid"
  check "... the program goes on, and ends as asked" ends_with 143
  check "... nothing is left ($(ls -A "$folder" | tr '\n' ' '))" eval '[[ -z $(ls -A "$folder") ]]'
else
  fail "no window: $(cat "$work/stderr")"
fi

# --- The window destroyed, the connection killed, the X server gone.
for way in windowclose windowkill server; do
  folder=$work/lost-$way
  mkdir -p "$folder"
  start_recording_into "$folder/run.gif" "$way" || { stop_program; continue; }
  if [[ $way == server ]]; then kill "$server_pid"; else xdotool "$way" "$window"; fi
  check "$way: status 1" ends_with 1
  check "$way: the recording is written, and nothing else ($(ls -A "$folder" | tr '\n' ' '))" \
    written_alone "$folder/run.gif"
  grep -q "^vorelint: .*lost" "$work/stderr" || fail "$way: no message of the loss: $(cat "$work/stderr")"
  [[ $way == server ]] && start_x_server
done

# --- Into a FIFO and into a device: QUIT, and a key to leave the closing screen.
mkfifo "$work/recording.fifo"
timeout 120 cat "$work/recording.fifo" >"$work/from-fifo.gif" &
reader=$!
targets=("$work/recording.fifo")
if [[ $(id -u) == 0 ]]; then
  mknod -m 666 "$work/null" c 1 3
  targets+=("$work/null")
else
  echo "SKIP: devices are made with mknod, which needs root; the FIFO shows writing in place"
fi
for target in "${targets[@]}"; do
  kind=$(stat -c %F "$target")
  start_recording_into "$target" "${target##*/}" || { stop_program; continue; }
  press 6
  window_shows "recording-closing" 86 "" "$out" || fail "${target##*/}: $why"
  press space
  check "--record ${target##*/}: status 0" ends_with 0
  check "--record ${target##*/}: still a $kind" eval '[[ $(stat -c %F "$target") == "$kind" ]]'
done
wait "$reader" || true
check "--record into a FIFO: its reader gets the recording" \
  eval 'gif_frames "$work/from-fifo.gif" "$work/fifo-frames" && ((frame_count >= 2))'

# --- Three presses at once: start, stop, and start again while the first is saved.
pictures=$work/Made/Pictures
mkdir -p "$work/config"
echo "XDG_PICTURES_DIR=\"$pictures\"" >"$work/config/user-dirs.dirs"
export XDG_CONFIG_HOME=$work/config
recordings() { find "$pictures" -maxdepth 1 -name 'vorelint-*.gif' 2>/dev/null | wc -l; }
recordings_are() { [[ $(recordings) == "$1" ]]; }
"$VORELINT" --scale 1 >"$work/stdout" 2>"$work/stderr" &
program_pid=$!
if find_window; then
  press ctrl+shift+F5 ctrl+shift+F5 ctrl+shift+F5
  check "start, stop, start: the first recording is saved into the folder made for it" wait_until 10 recordings_are 1
  check "start, stop, start: recording again" wait_until 5 title_has "recording"
  press 8
  check "start, stop, start: the window answers keys" window_shows start-stop-start 8 "" "$out"
  press ctrl+shift+F5
  check "the second recording is saved too" wait_until 10 recordings_are 2
  kill -TERM "$program_pid"
  check "then SIGTERM: status 143" ends_with 143
else
  fail "no window: $(cat "$work/stderr")"
fi

finish
echo "recording_window_e2e: passed"
