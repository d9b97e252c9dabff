#!/usr/bin/env bash
# What a terminal sends besides keys, and what it says of itself, in real terminals: in
# tmux, mouse reporting that another program left on is switched off when vorelint takes
# the terminal, and an old-style (X10) click report at the cell that reads " 86" is no
# QUIT; Ctrl+Shift+F5 pressed again once the last recording is saved starts the next
# one (the program never freezes) and both are written into the pictures folder, and
# with --record-format mp4 it saves an MP4 video; one
# past a limit on file sizes is said lost at once and the run goes on; SIGUSR1
# and SIGPIPE end a run that records with the recording written. On a pseudo-terminal of
# the test's own whose window says it is 65535 x 65535 cells and pixels, each picture
# mode (kitty, sixels, symbols) shows the start-up screen and ends at QUIT with status 0,
# within 2 GB of address space (unbounded, the sizes took gigabytes). Needs tmux,
# xdg-user-dir, python3 and ImageMagick.
set -euo pipefail
: "${VORELINT:?the vorelint program}"
for tool in tmux xdg-user-dir python3 convert identify ffprobe; do
  command -v $tool >/dev/null || { echo "terminal_reports_e2e: $tool is missing"; exit 1; }
done
socket=vorelint-reports-$$
source "$(dirname "${BASH_SOURCE[0]}")/lib/checks.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/terminal.sh"
trap 'tmx kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
title_has() { [[ $(pane_format "$1" '#{pane_title}') == *"$2"* ]]; }
recording_title() { [[ $(pane_format "$1" '#{pane_title}') == "VORELINT - recording"* ]]; }
mouse_flags() { pane_format "$1" '#{mouse_standard_flag}#{mouse_any_flag}#{mouse_button_flag}'; }
mouse_off() { [[ $(mouse_flags "$1") == 000 ]]; }

# --- Mouse reporting left on, then an X10 click at " 86": the report is no key.
start mouse 160 50 "printf '\033[?1000h\033[?1003h'; '$VORELINT' --terminal; echo status=\$?; sleep 30"
check "vorelint takes the terminal" wait_until 5 alternate_is mouse 1
check "mouse reporting left on by another program is off" wait_until 5 mouse_off mouse
tmx send-keys -t mouse -H 1b 5b 4d 20 38 36
tmx send-keys -t mouse -l 2222226+4
check "after the click the program takes keys: Infinitive cicle YES" wait_until 5 pane_says mouse "YES"
check "the click did not end the program" eval '! pane_says mouse "status="'
tmx send-keys -t mouse -l 226
check "QUIT ends it with 0" wait_until 5 pane_says mouse "status=0"

# --- The recording key, then again once the recording is saved, then again.
pictures=$work/Pictures
mkdir -p "$pictures" "$work/config"
echo "XDG_PICTURES_DIR=\"$pictures\"" >"$work/config/user-dirs.dirs"
record_key=$'\e[15;6~'  # Ctrl+Shift+F5
recordings() { find "$pictures" -maxdepth 1 -name 'vorelint-*.gif' 2>/dev/null | wc -l; }
recordings_are() { [[ $(recordings) == "$1" ]]; }
start record 120 40 "XDG_CONFIG_HOME='$work/config' '$VORELINT' --terminal; echo status=\$?; sleep 30"
check "vorelint takes the terminal" wait_until 5 alternate_is record 1
tmx send-keys -t record -l "$record_key"
check "the recording key starts a recording" wait_until 5 recording_title record
tmx send-keys -t record -l 8
tmx send-keys -t record -l "$record_key"
check "again: the recording is saved" wait_until 10 recordings_are 1
tmx send-keys -t record -l "$record_key"
check "again: the next recording starts" wait_until 5 recording_title record
tmx send-keys -t record -l 2
tmx send-keys -t record -l "$record_key"
check "and is saved beside the first" wait_until 10 recordings_are 2
tmx send-keys -t record -l 86
check "QUIT ends the program with 0" wait_until 5 pane_says record "status=0"

# --- The recording key with --record-format mp4: a video in the pictures folder, which
# carries its keys.
videos() { find "$pictures" -maxdepth 1 -name 'vorelint-*.mp4' 2>/dev/null; }
start video 120 40 "XDG_CONFIG_HOME='$work/config' '$VORELINT' --terminal --record-format mp4; echo status=\$?; sleep 30"
check "--record-format mp4: vorelint takes the terminal" wait_until 5 alternate_is video 1
tmx send-keys -t video -l "$record_key"
check "--record-format mp4: the recording key starts a recording" wait_until 5 recording_title video
# The recording ends once the program has taken the 8 (its white arrow moved up to QUIT:
# the characters stay, their colours change), so that the video's last screen is the one
# after it.
coloured_pane() { tmx capture-pane -p -e -t "$1" 2>/dev/null; }
coloured_pane_is_not() { [[ "$(coloured_pane "$1")" != "$2" ]]; }
before=$(coloured_pane video)
tmx send-keys -t video -l 8
check "--record-format mp4: the program takes the key" wait_until 5 coloured_pane_is_not video "$before"
tmx send-keys -t video -l "$record_key"
check "--record-format mp4: the video is saved" wait_until 10 eval '[[ -n $(videos) ]]'
tmx send-keys -t video -l 6  # 8 went up to QUIT
check "--record-format mp4: QUIT ends the program with 0" wait_until 5 pane_says video "status=0"
check "--record-format mp4: the video carries the keys of its last screen" \
  eval '[[ $(ffprobe -v error -show_entries format_tags=VORELINT_KEYS -of default=nw=1:nk=1 "$(videos | head -1)") == 8 ]]'

# --- A recording past a limit on file sizes: said lost at once, and the run goes on.
start limit 120 40 "ulimit -f 100; XDG_CONFIG_HOME='$work/config' '$VORELINT' --terminal; echo status=\$?; sleep 30"
check "vorelint takes the terminal" wait_until 5 alternate_is limit 1
tmx send-keys -t limit -l "$record_key"
tmx send-keys -t limit -l "$endless_go"
check "past the limit the title says the recording is lost" wait_until 20 title_has limit "recording lost: "
check "... because the file grew too large" title_has limit "File too large"
tmx send-keys -t limit -l xn86
check "the run goes on, and QUIT ends it with 0" wait_until 5 pane_says limit "status=0"
check "nothing is left of the lost recording" recordings_are 2

# --- Signals that end a program, with a recording running: it is written first.
source "$(dirname "${BASH_SOURCE[0]}")/lib/animation.sh"
for signal in USR1 PIPE; do
  gif=$work/signal-$signal/run.gif
  mkdir -p "${gif%/*}"
  start "signal-$signal" 120 40 "'$VORELINT' --terminal --record '$gif'; echo status=\$?; sleep 30"
  check "SIG$signal: vorelint takes the terminal" wait_until 5 alternate_is "signal-$signal" 1
  tmx send-keys -t "signal-$signal" -l 8
  check "SIG$signal: the title says recording" wait_until 5 recording_title "signal-$signal"
  kill "-$signal" "$(program_pid "signal-$signal")"
  check "SIG$signal: status $((128 + $(kill -l $signal)))" \
    wait_until 5 pane_says "signal-$signal" "status=$((128 + $(kill -l $signal)))"
  check "SIG$signal: the recording is written, and nothing else" \
    eval 'gif_frames "$gif" "$work/frames" && [[ $(ls -A "${gif%/*}") == run.gif ]]'
done

# --- A window of 65535 x 65535 cells and pixels.
pty_run=(python3 "$(dirname "${BASH_SOURCE[0]}")/lib/pty_run.py")
limit=(prlimit --as=$((2 << 30)))
# The sanitizers reserve terabytes of address space for themselves.
[[ ${VORELINT_SANITIZED:-0} == 1 ]] && limit=()
printf 86 >"$work/quit"
declare -A picture_start=([kitty]=$'\e_Ga=T,f=100' [sixels]=$'\eP0;1;0q' [symbols]=PARAMETERS)
for mode in kitty sixels symbols; do
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER TERM=xterm-256color VORELINT_TERMINAL_PIXELS=$mode \
    "${pty_run[@]}" --timeout 60 --size 65535x65535 --pixels 65535x65535 --attributes '62;4' \
    --type "$work/quit" --output "$work/$mode.out" -- "${limit[@]}" "$VORELINT" --terminal || status=$?
  check "$mode at 65535 x 65535: QUIT ends it with 0 (status $status)" eval '((status == 0))'
  check "$mode at 65535 x 65535: the start-up screen was shown" grep -qaF -- "${picture_start[$mode]}" "$work/$mode.out"
done

finish
echo "terminal_reports_e2e: passed"
