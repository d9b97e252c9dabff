#!/usr/bin/env bash
# vorelint in a real terminal, tmux, with no display server: in symbols mode the panel
# is text (at 160 x 50 the pane shows "PARAMETERS :", the items, their values and the
# prompt "CONTINUA (S/N)" as characters, and the panel's column is black below its 30
# rows); keys drive it through an edit, an endless GO, an interruption and QUIT, which
# leaves the closing screen at its rows on black and the prompt at row 12, and the pane's
# title as it was before; at 80 x 24 every line of the panel and the prompt are text, at
# 40 x 12 one line says that the pane is too small; in 50 columns the closing screen is
# wrapped at words, its prompt below the lines it takes; SIGTERM, SIGINT, SIGHUP and a
# crash mid-drawing, and a suspend with its resume, give the terminal back as it was; Ctrl+F11 / Ctrl+F12 show
# the cap in the title; a resize fits the picture again, and Ctrl+C right after one
# leaves nothing of it behind.
set -euo pipefail
: "${VORELINT_SHOT:?the picture tool}" "${VORELINT:?the vorelint program}"
out=${VORELINT_TEST_OUTPUT:-$(mktemp -d)}
mkdir -p "$out"
command -v tmux >/dev/null || { echo "terminal_e2e: tmux is missing"; exit 1; }

socket=vorelint-e2e-$$
source "$(dirname "${BASH_SOURCE[0]}")/lib/terminal.sh"
trap 'tmx kill-server 2>/dev/null || true' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/lib/verdict.sh"

pane_row() { pane "$1" | sed -n "$2p"; }
row_is() { [[ "$(pane_row "$1" "$2")" == "$3" ]]; }
title_is() { [[ $(pane_format "$1" '#{pane_title}') == "$2" ]]; }
show_pane() { echo "--- pane $1:"; pane "$1" | sed -n '1,25p'; }

# The shell in the pane: the terminal's modes before and after, the status at the end.
# Ctrl+C goes to the shell too: its trap (a handler, so the program gets the default
# action back) keeps it alive to report.
run_line() {
  local name=$1
  printf 'trap : INT; ulimit -c 0; cd %q; printf "\\033]2;the shell\\007"; stty -g >before; %q; echo "status=$?"; stty -g >after; sleep 30' \
    "$out/$name" "$VORELINT"
}

# --- The panel as text, then QUIT after an edit, an endless GO, a cap step, an
# interruption and its answer.
mkdir -p "$out/quit"
start quit 160 50 "sh -c '$(run_line quit)'"
check "the program takes the alternate screen" wait_until 5 alternate_is quit 1
keys_named="Shift+F8 screenshot, Shift+F9 record, Shift+F11 pause"
check "the title is VORELINT with the keys" wait_until 2 title_is quit "VORELINT - $keys_named"
check "the panel's heading is text" wait_until 5 pane_says quit " PARAMETERS :"
for line in "Color border" "-> 14" "Internal color" "-> 8" "Angle's step" "-> .03" \
    "Focus distance" "-> 200" "Angle revolution" "-> 3.14" "Curve colors" "->RND" \
    "Infinitive cicle" "->NO" GO QUIT "Keys 8 2 6 + - 4"; do
  check "  and so is \"$line\"" pane_says quit "$line"
done
# Below the panel's 30 rows its column (columns 20 to 37) is black, not the pane's own.
black_below() {
  tmx capture-pane -p -e -t quit -S 39 -E 39 |
    grep -qE $'^ {19}(\e\\[[0-9;]*m)*\e\\[(40|48;2;0;0;0)m {18}'
}
check "the panel's column is black below the panel, at row 40" black_below
tmx send-keys -t quit -l "$endless_go"
check "the endless figure is drawn as it grows" wait_until 5 picture_moves quit
check "  and the panel says ->YES" pane_says quit "->YES"
tmx send-keys -t quit C-F11
check "Ctrl+F11 caps the points, shown in the title" \
  wait_until 2 title_is quit "VORELINT - 1,000,000 points per second - $keys_named"
tmx send-keys -t quit C-F12 C-F12
check "Ctrl+F12 takes the cap off again, and no further" wait_until 2 title_is quit "VORELINT - $keys_named"
# Had the three cap keys reached the program as keys, x would answer its prompt and n
# would only ask again: QUIT would never come.
tmx send-keys -t quit -l x
check "a key while drawing shows the prompt \"CONTINUA (S/N)\" as text" \
  wait_until 5 pane_says quit "CONTINUA (S/N)"
tmx send-keys -t quit -l 'n86'
check "QUIT ends with status 0, the prompt at row 12" \
  wait_until 5 row_is quit 12 status=0
pane quit >"$out/quit/pane.txt"
tmx capture-pane -p -e -t quit >"$out/quit/pane-colours.txt"
check "the credit lines stand at rows 3 to 6 from column 26 with 29, 16 and 21 characters" \
  grep -qxE ' {25}\S.{27}\S' <(pane_row quit 3)
check "  row 4" test "$(pane_row quit 4)" == "$(printf '%25s%s' '' '    Vorelint company inc.')"
check "  row 5" grep -qxE ' {25}\S.{14}\S' <(pane_row quit 5)
check "  row 6" grep -qxE ' {25}\S.{19}\S' <(pane_row quit 6)
check "the thanks line stands at row 9, column 24" \
  test "$(pane_row quit 9)" == "$(printf '%23s%s' '' 'Thanks for using VORELINT programs.')"
check "every other row above the prompt is blank" \
  test -z "$(pane quit | sed -n '1,2p;7,8p;10,11p' | tr -d ' \n')"
check "the thanks line blinks in light blue (SGR 5, 94)" \
  grep -qE $'\e\\[5m\e\\[94mThanks' <(sed -n 9p "$out/quit/pane-colours.txt")
check "no other line blinks" test "$(grep -c $'\e\\[5m' "$out/quit/pane-colours.txt")" -eq 1
check "  the company line is light cyan (96)" grep -qF $'\e[96mVorelint company' "$out/quit/pane-colours.txt"
# tmux writes only what changes: black (40) before the first text, and the default
# background (49) nowhere above the prompt.
on_black() {
  sed -n 1,11p "$out/quit/pane-colours.txt" | grep -m1 . | grep -q $'^\e\\[40m' &&
    ! sed -n 1,11p "$out/quit/pane-colours.txt" | grep -q $'\e\\[49m'
}
check "the closing screen stands on black: SGR 40 first, 49 nowhere above the prompt" on_black
check "the normal screen is back, with the cursor" \
  test "$(pane_format quit '#{alternate_on} #{cursor_flag}')" == "0 1"
check "line mode and echo are back: stty -g the same before and after" \
  cmp -s "$out/quit/before" "$out/quit/after"
check "the pane's title is the shell's again" title_is quit "the shell"
[[ $failures -eq 0 ]] || show_pane quit
failures_before=$failures

# --- 80 x 24, the usual size of a terminal over SSH: every line the program writes in
# the panel is text, the prompt too; 40 x 12 holds no panel and says so in one line.
mkdir -p "$out/small"
start small 80 24 "sh -c '$(run_line small)'"
check "80 x 24: the panel's heading is text" wait_until 5 pane_says small " PARAMETERS :"
for line in "Color border" "-> 14" "Internal color" "-> 8" "Angle's step" "-> .03" \
    "Focus distance" "-> 200" "Angle revolution" "-> 3.14" "Curve colors" "->RND" \
    "Infinitive cicle" "->NO" GO QUIT "Keys 8 2 6 + - 4"; do
  check "  and so is \"$line\"" pane_says small "$line"
done
tmx send-keys -t small -l "$endless_go"
check "  the endless figure is drawn" wait_until 5 picture_moves small
tmx send-keys -t small -l x
# The panel's 18 columns from column 7 (ASCII: as many bytes), the figure beside them.
panel_row_is() { [[ "$(pane_row "$1" "$2" | cut -c1-24)" == "$(printf '%6s%-18s' '' "$3")" ]]; }
check "  a key while drawing shows \"CONTINUA (S/N)\" at row 21, below QUIT's arrow" \
  wait_until 5 panel_row_is small 21 'CONTINUA (S/N)'
tmx send-keys -t small -l n
check "  N takes it away again" wait_until 5 eval '! pane_says small CONTINUA'
tmx resize-window -t small -x 40 -y 12
check "at 40 x 12 one line says the pane is too small" \
  wait_until 5 eval '[[ "$(pane small | grep -c .)" == 1 ]] && row_is small 1 "Too small: 40 x 12, needs 18 x 20"'
tmx resize-window -t small -x 80 -y 24
check "  back at 80 x 24 the panel is there again" wait_until 5 pane_says small "Infinitive cicle"
tmx send-keys -t small -l 86
check "  and QUIT ends with status 0 at row 12" wait_until 5 row_is small 12 status=0
[[ $failures -eq $failures_before ]] || show_pane small

failures_before=$failures
# --- In 50 columns the closing screen's rows are wrapped at words: no word is cut at the
# edge, none scrolls away, and the prompt follows below the lines they take.
mkdir -p "$out/narrow"
start narrow 50 24 "sh -c '$(run_line narrow)'"
wait_until 5 pane_says narrow "Color border" || fail "narrow: no panel"
tmx send-keys -t narrow -l 86
check "50 columns: QUIT ends with status 0, the prompt at row 14 below two wrapped lines" \
  wait_until 5 row_is narrow 14 status=0
check "  the first credit line at rows 3 and 4, wrapped after \"VGA\"" \
  eval 'test "$(pane_row narrow 3)" == "$(printf "%25s%s" "" "Bent-ray figures on a VGA")" &&
        test "$(pane_row narrow 4)" == "$(printf "%25s%s" "" "PC.")"'
check "  the company line whole at row 5, to column 50" \
  test "$(pane_row narrow 5)" == "$(printf '%25s%s' '' '    Vorelint company inc.')"
check "  the thanks line at rows 10 and 11, wrapped after \"VORELINT\"" \
  eval 'test "$(pane_row narrow 10)" == "$(printf "%23s%s" "" "Thanks for using VORELINT")" &&
        test "$(pane_row narrow 11)" == "$(printf "%23s%s" "" "programs.")"'
check "  rows 1 and 2 are blank" eval 'test -z "$(pane narrow | sed -n 1,2p | tr -d " \n")"'
[[ $failures -eq $failures_before ]] || show_pane narrow

# --- A signal mid-drawing: the terminal restored, the status 128 + the signal.
stop_by() {
  local name=$1 how=$2 status=$3
  mkdir -p "$out/$name"
  start "$name" 100 40 "sh -c '$(run_line "$name")'"
  wait_until 5 alternate_is "$name" 1 || { fail "$name: no alternate screen"; return; }
  tmx send-keys -t "$name" -l "$endless_go"
  wait_until 5 picture_moves "$name" || fail "$name: the figure is not drawn"
  case $how in
    C-c) tmx send-keys -t "$name" C-c ;;
    *) kill "-$how" "$(program_pid "$name")" ;;
  esac
  check "$how mid-drawing ends with status $status" \
    wait_until 5 pane_says "$name" "status=$status"
  check "  the normal screen is back, with the cursor" \
    test "$(pane_format "$name" '#{alternate_on} #{cursor_flag}')" == "0 1"
  check "  line mode and echo are back: stty -g the same before and after" \
    cmp -s "$out/$name/before" "$out/$name/after"
}
stop_by term TERM 143
stop_by interrupt C-c 130
stop_by hangup HUP 129
stop_by crash SEGV 139  # the crash handler restores, then the signal ends the program

# --- A resize: the picture fitted again. The rows of the figure's frame, its top line
# (upper half blocks) and its bottom line (lower ones): at 100 x 40 (cells twice as high
# as wide) 82 x 40 cells from row 1, at 60 x 30 42 x 20 from row 6.
frame_rows_are() {
  local top bottom
  top=$(pane "$1" | grep -n '▀▀▀▀' | head -1 | cut -d: -f1)
  bottom=$(pane "$1" | grep -n '▄▄▄▄' | tail -1 | cut -d: -f1)
  [[ "$top $bottom" == "$2" ]]
}
mkdir -p "$out/resize"
start resize 100 40 "sh -c '$(run_line resize)'"
check "the start-up figure takes rows 1 to 40 of 40" wait_until 5 frame_rows_are resize "1 40"
tmx resize-window -t resize -x 60 -y 30
check "resized to 60 x 30, it takes rows 6 to 25" wait_until 5 frame_rows_are resize "6 25"
check "  beside the panel, still text" pane_says resize "Angle revolution"
tmx send-keys -t resize -l 86
check "  and QUIT still ends with status 0 at row 12" wait_until 5 row_is resize 12 status=0

# --- Ctrl+C right after a resize while drawing: nothing of the picture stays above the
# shell's line (tmux carries rows of an alternate screen it resized into the normal one).
mkdir -p "$out/leftover"
start leftover 100 40 "sh -c '$(run_line leftover)'"
wait_until 5 alternate_is leftover 1 || fail "leftover: no alternate screen"
tmx send-keys -t leftover -l "$endless_go"
wait_until 5 picture_moves leftover || fail "leftover: the figure is not drawn"
tmx resize-window -t leftover -x 140 -y 50
wait_until 5 picture_moves leftover || fail "leftover: the figure is not drawn after the resize"
tmx send-keys -t leftover C-c
check "Ctrl+C after a resize ends with status 130" wait_until 5 pane_says leftover status=130
check "  and the pane holds nothing else" test "$(pane leftover | grep -c '[^ ]')" -eq 1

failures_before=$failures
# --- Suspend and resume under a shell with job control.
mkdir -p "$out/suspend"
start suspend 100 40 "bash --norc --noprofile -i"
tmx send-keys -t suspend "PS1='\$ '; cd $(printf %q "$out/suspend"); $(printf %q "$VORELINT")" Enter
check "the suspended run takes the alternate screen" wait_until 5 alternate_is suspend 1
tmx send-keys -t suspend -l "$endless_go"
wait_until 5 picture_moves suspend || fail "suspend: the figure is not drawn"
tmx send-keys -t suspend C-z
check "Ctrl+Z stops the program and the shell says so" wait_until 5 pane_says suspend Stopped
check "  the normal screen is back, with the cursor" \
  test "$(pane_format suspend '#{alternate_on} #{cursor_flag}')" == "0 1"
tmx send-keys -t suspend fg Enter
check "fg takes the alternate screen again" wait_until 5 alternate_is suspend 1
check "  and the figure goes on being drawn there" wait_until 5 picture_moves suspend
tmx send-keys -t suspend -l 'xn86'
check "  QUIT after the resume leaves the closing screen, the prompt at row 12" \
  wait_until 5 row_is suspend 12 '$'
[[ $failures -eq $failures_before ]] || show_pane suspend

[[ $failures -eq 0 ]] && echo "all terminal checks passed"
exit $((failures > 0))
