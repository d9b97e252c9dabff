#!/usr/bin/env bash
# vorelint in a real terminal, tmux, with no display server: keys drive it through an
# edit, an endless GO, an interruption and QUIT, which leaves the closing screen at its
# rows and the prompt at row 12; SIGTERM, SIGINT, SIGHUP and a crash mid-drawing, and a
# suspend with its resume, give the terminal back as it was; Ctrl+F11 / Ctrl+F12 show the
# cap in the title; a resize fits the picture again; and the sixel picture decodes to the
# picture tool's picture.
set -euo pipefail
: "${VORELINT_SHOT:?the picture tool}" "${VORELINT:?the vorelint program}"
out=${VORELINT_TEST_OUTPUT:-$(mktemp -d)}
mkdir -p "$out"
command -v tmux >/dev/null || { echo "terminal_e2e: tmux is missing"; exit 1; }

socket=vorelint-e2e-$$
source "$(dirname "${BASH_SOURCE[0]}")/lib/terminal.sh"
trap 'tmx kill-server 2>/dev/null || true' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() { local what=$1; shift; if "$@"; then echo "ok: $what"; else fail "$what"; fi; }

pane_row() { pane "$1" | sed -n "$2p"; }
row_is() { [[ "$(pane_row "$1" "$2")" == "$3" ]]; }
title_is() { [[ $(pane_format "$1" '#{pane_title}') == "$2" ]]; }
show_pane() { echo "--- pane $1:"; pane "$1" | sed -n '1,25p'; }

# The shell in the pane: the terminal's modes before and after, the status at the end.
# Ctrl+C goes to the shell too: its trap (a handler, so the program gets the default
# action back) keeps it alive to report.
run_line() {
  local name=$1
  printf 'trap : INT; ulimit -c 0; cd %q; stty -g >before; %q; echo "status=$?"; stty -g >after; sleep 30' \
    "$out/$name" "$VORELINT"
}

# --- QUIT after an edit, an endless GO, a cap step, an interruption and its answer.
mkdir -p "$out/quit"
start quit 100 40 "sh -c '$(run_line quit)'"
check "the program takes the alternate screen" wait_until 5 alternate_is quit 1
check "the title is VORELINT" wait_until 2 title_is quit VORELINT
tmx send-keys -t quit -l "$endless_go"
check "the endless figure is drawn as it grows" wait_until 5 picture_moves quit
tmx send-keys -t quit C-F11
check "Ctrl+F11 caps the points, shown in the title" \
  wait_until 2 title_is quit "VORELINT - 1,000,000 points per second"
tmx send-keys -t quit C-F12 C-F12
check "Ctrl+F12 takes the cap off again, and no further" wait_until 2 title_is quit VORELINT
# Had the three cap keys reached the program as keys, x would answer its prompt and n
# would only ask again: QUIT would never come.
tmx send-keys -t quit -l 'xn86'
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
check "the normal screen is back, with the cursor" \
  test "$(pane_format quit '#{alternate_on} #{cursor_flag}')" == "0 1"
check "line mode and echo are back: stty -g the same before and after" \
  cmp -s "$out/quit/before" "$out/quit/after"
[[ $failures -eq 0 ]] || show_pane quit
failures_before=$failures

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

# --- A resize: the picture fitted again at 4:3. Symbols in cells twice as high as wide:
# 100 x 40 takes 100 x 38 (37.5) from row 2, 60 x 30 takes 60 x 23 (22.5) from row 4.
picture_rows_are() {
  [[ "$(pane "$1" | grep -n '[^ ]' | sed -n '1s/:.*//p;$s/:.*//p' | paste -sd ' ')" == "$2" ]]
}
mkdir -p "$out/resize"
start resize 100 40 "sh -c '$(run_line resize)'"
check "the start-up picture takes rows 2 to 39 of 40" wait_until 5 picture_rows_are resize "2 39"
tmx resize-window -t resize -x 60 -y 30
check "resized to 60 x 30, it takes rows 4 to 26" wait_until 5 picture_rows_are resize "4 26"
tmx send-keys -t resize -l 86
check "  and QUIT still ends with status 0 at row 12" wait_until 5 row_is resize 12 status=0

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

# --- Sixels: the start-up screen's picture, as written to the terminal, decoded.
if convert -list format 2>/dev/null | grep -qi '^ *six'; then
  mkdir -p "$out/sixel"
  rm -f "$out/sixel/go" "$out/sixel/written"
  start sixel 50 20 "sh -c 'cd $(printf %q "$out/sixel"); while [ ! -e go ]; do sleep 0.05; done;
    VORELINT_TERMINAL_PIXELS=sixels $(printf %q "$VORELINT"); echo status=\$?; sleep 30'"
  tmx pipe-pane -t sixel -o "cat >$(printf %q "$out/sixel/written")"
  touch "$out/sixel/go"
  first_sixel() { perl -0777 -ne 'exit 1 unless /(\eP[0-9;]*q.*?\e\\)/s; print $1' "$out/sixel/written"; }
  check "a sixel picture is written" wait_until 5 eval 'first_sixel >/dev/null'
  tmx send-keys -t sixel -l 86
  wait_until 5 pane_says sixel status=0 || fail "sixel: QUIT did not end the run"
  first_sixel >"$out/sixel/start-up.six"
  "$VORELINT_SHOT" "" "$out/sixel/expected.png"
  convert "$out/sixel/start-up.six" "$out/sixel/start-up.png"
  size=$(identify -format '%wx%h' "$out/sixel/start-up.png")
  scale=$(( ${size%x*} / 640 ))
  check "the sixel picture is 640 x 480 times a whole number (was $size)" \
    test "$size" == "$((640 * scale))x$((480 * scale))" -a "$scale" -ge 1
  convert "$out/sixel/expected.png" -sample "$((scale * 100))%" -depth 8 "rgb:$out/sixel/expected.rgb"
  convert "$out/sixel/start-up.png" -depth 8 "rgb:$out/sixel/start-up.rgb"
  # Sixel colours are percentages and chafa builds its own palette: each decoded pixel
  # must be nearest to the colour the picture tool has there, and close to it.
  comparison=$(perl - "$out/sixel/start-up.rgb" "$out/sixel/expected.rgb" <<'PERL'
use strict; use warnings;
my @palette = ([0,0,0], [0,0,170], [0,170,0], [0,170,170], [170,0,0], [170,0,170], [170,85,0],
  [170,170,170], [85,85,85], [85,85,255], [85,255,85], [85,255,255], [255,85,85], [255,85,255],
  [255,255,85], [255,255,255]);
my %nearest;
sub nearest {
  my $key = join ',', @_;
  return $nearest{$key} //= do {
    my ($best, $distance) = (0, 1e9);
    for my $i (0 .. 15) {
      my $d = 0; $d += ($_[$_] - $palette[$i][$_]) ** 2 for 0 .. 2;
      ($best, $distance) = ($i, $d) if $d < $distance;
    }
    $best;
  };
}
local $/;
open my $decoded_file, '<:raw', $ARGV[0] or die; my @decoded = unpack 'C*', <$decoded_file>;
open my $expected_file, '<:raw', $ARGV[1] or die; my @expected = unpack 'C*', <$expected_file>;
die "the pictures differ in size\n" unless @decoded == @expected;
my ($off, $other, $largest) = (0, 0, 0);
for (my $i = 0; $i < @decoded; $i += 3) {
  my $difference = 0;
  for my $c (0 .. 2) {
    my $d = abs($decoded[$i + $c] - $expected[$i + $c]);
    $difference = $d if $d > $difference;
  }
  next unless $difference;
  $off++;
  $largest = $difference if $difference > $largest;
  $other++ if nearest(@decoded[$i .. $i + 2]) != nearest(@expected[$i .. $i + 2]);
}
print "pixels not exact $off, other colour $other, largest channel difference $largest\n";
PERL
)
  echo "sixel against vorelint-shot: $comparison"
  check "every decoded pixel is nearest to the picture tool's colour" \
    grep -q 'other colour 0,' <<<"$comparison"
  max=$(sed -n 's/.*largest channel difference \([0-9]*\).*/\1/p' <<<"$comparison")
  check "  and within 24 of 255 in each channel (was $max)" test "${max:-255}" -le 24
else
  echo "SKIP: ImageMagick reads no sixels here; the sixel check is left out"
fi

[[ $failures -eq 0 ]] && echo "all terminal checks passed"
exit $((failures > 0))
