#!/usr/bin/env bash
# The face's keys as each terminal delivers them, through its own key handling: xterm
# (-ti vt340), kitty and mlterm under a virtual X server, keys pressed with xdotool, and
# tmux with its send-keys. In each, Shift+F9 starts a recording and the title says so,
# Shift+F9 again writes the GIF and the title names it; Shift+F11 pauses and the title
# says so, Shift+F11 goes on; Shift+F8 saves the picture tool's file of the screen; QUIT
# still ends with status 0. Needs Xvfb, xterm, kitty, mlterm, tmux, xdotool, ImageMagick,
# python3 and xdg-user-dir.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/emulator.sh"
need_tools xterm kitty mlterm tmux xdg-user-dir
source "$lib_folder/pictures.sh"
source "$lib_folder/terminal.sh"
export XDG_CONFIG_HOME=$work/config LIBGL_ALWAYS_SOFTWARE=1
"$VORELINT_SHOT" '' "$work/start-up.png"

# The title of the emulator's window (or of tmux's pane), and a key pressed in it.
emulator_title() { xdotool getwindowname "$window" 2>/dev/null; }
emulator_key() { xdotool key --window "$window" --clearmodifiers "$1" 2>/dev/null; }
pane_title() { pane_format t '#{pane_title}'; }
pane_key() { tmx send-keys -t t "$1"; }
title_has() { [[ $($title) == *"$1"* ]]; }
title_lacks() { [[ $($title) != *"$1"* ]]; }
# A new file of the pictures folder that is a GIF, or is the start-up screen's PNG.
new_gif() { new_file_came && [[ $new_file == *.gif && $(head -c 6 "$new_file") == GIF89a ]]; }
new_start_up_png() { new_file_came && [[ $new_file == *.png ]] && cmp -s "$new_file" "$work/start-up.png"; }

# The keys in the terminal named $1, its title read with $title and keys pressed with $key
# (xdotool's names, or tmux's).
try_keys() {
  local name=$1 record=$2 pause=$3 shot=$4
  if ! wait_until 20 title_has "Shift+F9 record"; then
    fail "$name: the title names no keys: $($title)"
    return
  fi
  : >"$work/mark"
  $key "$record"
  wait_until 10 title_has "recording" && echo "ok: $name: Shift+F9 records, the title says so" ||
    fail "$name: Shift+F9: the title is $($title)"
  sleep 0.3  # a few frames of the recording
  $key "$record"
  if wait_until 10 new_gif && wait_until 10 title_has "saved $pictures/${new_file##*/}"; then
    echo "ok: $name: Shift+F9 again writes ${new_file##*/}, the title names it"
  else
    fail "$name: Shift+F9 again: no GIF, or the title is $($title)"
  fi
  : >"$work/mark"
  $key "$pause"
  wait_until 10 title_has "paused" && echo "ok: $name: Shift+F11 pauses, the title says so" ||
    fail "$name: Shift+F11: the title is $($title)"
  $key "$pause"
  wait_until 10 title_lacks "paused" && echo "ok: $name: Shift+F11 again goes on" ||
    fail "$name: Shift+F11 again: the title is $($title)"
  $key "$shot"
  if wait_until 10 new_start_up_png; then
    echo "ok: $name: Shift+F8 saves the picture tool's file of the screen"
  else
    fail "$name: Shift+F8: no screenshot of the start-up screen (the title is $($title))"
  fi
}

title=emulator_title key=emulator_key
for emulator in xterm kitty mlterm; do
  case $emulator in
    xterm) start_emulator xterm -ti vt340 -geometry 110x40+0+0 -e sh -c "$(vorelint_line)" ;;
    kitty) start_emulator kitty --config NONE -o remember_window_size=no sh -c "$(vorelint_line)" ;;
    mlterm) start_emulator mlterm -g 100x40+0+0 -e sh -c "$(vorelint_line)" ;;
  esac || { fail "$emulator gave no window: $(tail -5 "$work/emulator.log")"; continue; }
  try_keys "$emulator" shift+F9 shift+F11 shift+F8
  type_keys 86
  expect_quit_status
  stop_emulator
done

socket=vorelint-face-keys-$$
trap 'tmx kill-server 2>/dev/null || true; stop_emulator; stop_x_servers; rm -rf "$work"' EXIT
start t 120 40 "cd '$work'; XDG_CONFIG_HOME='$work/config' '$VORELINT'; echo \$? >status; sleep 30"
title=pane_title key=pane_key
try_keys tmux S-F9 S-F11 S-F8
tmx send-keys -t t 8 6
expect_quit_status
finish
