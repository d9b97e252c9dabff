#!/usr/bin/env bash
# vorelint's command line without a display: --help names every option; a bad value, an
# unknown option or options that exclude each other end with status 2 and one message
# naming the option, before anything starts (a recording that cannot be made, with 4); a
# face asked for that cannot start ends with status 1 and says why, leaving no recording
# behind.
set -euo pipefail
: "${VORELINT:?path of the vorelint program}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/lib/verdict.sh"

help=$("$VORELINT" --help)
for option in --window --terminal --fullscreen --scale --speed --record --record-format --keys --keys-from \
  --threads --help --version Shift+F8 Shift+F9 Shift+F11 Ctrl+F5 Ctrl+Alt+F5 Ctrl+Shift+F5 \
  Ctrl+F11 Ctrl+F12 Ctrl+F8 Pause Alt+Enter; do
  [[ $help == *"$option"* ]] || fail "--help does not name $option"
done
[[ "$("$VORELINT" --version)" == "vorelint "[0-9]* ]] || fail "--version: $("$VORELINT" --version)"

# Arguments, and what the message must say (the status 2, or the one before a colon).
# Nothing may start: no window is tried (no display is named) and no terminal (standard
# input is not one), so the status comes from the command line alone.
bad=(
  "--scale 0|--scale needs a whole number from 1 to 16, not \"0\""
  "--scale 17|--scale needs a whole number"
  "--scale two|--scale needs a whole number"
  "--scale=|--scale needs a whole number"
  "--scale|--scale needs a value"
  "--speed 0|--speed needs a number of points per second from 0.001 to 1,000,000,000, not \"0\""
  "--speed -5|--speed needs a number"
  "--speed fast|--speed needs a number"
  "--speed 0.0001|--speed needs a number"
  "--speed 2000000000|--speed needs a number"
  "--speed 1,00|--speed needs a number"
  "--speed 1e5|--speed needs a number"
  "--speed|--speed needs a value"
  "--record|--record needs a value"
  "--threads 0|--threads needs a whole number from 1 to 64, not \"0\""
  "--pixels sixel|--pixels needs kitty, sixels, iterm2 or symbols, not \"sixel\""
  "--colors 88|--colors needs truecolor, 256, 16 or 8, not \"88\""
  "--window --pixels kitty|--pixels is for the terminal, not --window"
  "--threads 65|--threads needs a whole number from 1 to 64, not \"65\""
  "--threads=four|--threads needs a whole number"
  "--threads|--threads needs a value"
  "--record=|--record needs the name of a file (.gif, .webm, .mp4 or .apng)"
  "--record-format avi|--record-format needs gif, webm, mp4 or apng, not \"avi\""
  "--record-format|--record-format needs a value"
  "4:--record $work/missing/x.gif|--record: cannot write \"$work/missing/x.gif\": no file can be made in the folder \"$work/missing\": No such file or directory"
  "--keys|--keys needs a value"
  "--keys 8<x>6|--keys: bad keys: unknown key name \"<x>\" at character 2"
  "--keys-from=|--keys-from needs the name of a PNG, GIF, SVG, PDF, WebM or MP4 file"
  "--keys-from $work/none.png|--keys-from: cannot read \"$work/none.png\": No such file or directory"
  "--keys 8 --keys 6|--keys and --keys-from exclude each other, and each comes once"
  "--fullscreen=yes|--fullscreen takes no value"
  "--window --terminal|--window and --terminal exclude each other"
  "--terminal --fullscreen|--fullscreen is for the window, not --terminal"
  "--terminal --scale 2|--scale is for the window, not --terminal"
  "--colour|unknown option \"--colour\""
  "picture.png|unexpected argument \"picture.png\""
)
for case in "${bad[@]}"; do
  wanted=2
  [[ $case =~ ^([0-9]):(.*)$ ]] && wanted=${BASH_REMATCH[1]} case=${BASH_REMATCH[2]}
  read -r -a arguments <<<"${case%%|*}"
  expected=${case#*|}
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$VORELINT" "${arguments[@]}" \
    </dev/null >"$work/out" 2>"$work/err" || status=$?
  if ((status != wanted)); then
    fail "${case%%|*}: status $status, expected $wanted"
  elif [[ "$(head -1 "$work/err")" != "vorelint: $expected"* ]]; then
    fail "${case%%|*}: the message is $(head -1 "$work/err")"
  elif grep -q "Draws families" "$work/err" || [[ -s "$work/out" ]]; then
    fail "${case%%|*}: the whole usage or something on standard output"
  else
    ok "${case%%|*}: $(head -1 "$work/err")"
  fi
done
[[ ! -e "$work/missing" ]] || fail "--record made a folder"

# A face asked for that cannot start: status 1, the reason, no recording left behind.
expect_no_face() {
  local what=$1 expected=$2 status=0; shift 2
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR "$@" \
    --record "$work/never.gif" </dev/null >/dev/null 2>"$work/err" || status=$?
  if ((status != 1)); then
    fail "$what: status $status, expected 1"
  elif ! grep -qF -- "$expected" "$work/err" || grep -qv '^vorelint: ' "$work/err"; then
    fail "$what: the message does not say \"$expected\", or is not all vorelint's: $(cat "$work/err")"
  elif [[ -n "$(ls -A "$work" | grep -v -e '^out$' -e '^err$')" ]]; then
    fail "$what: left $(ls -A "$work")"
  else
    ok "$what: status 1 and $(head -1 "$work/err")"
  fi
}
expect_no_face "--window without a display" "vorelint: --window: no display (DISPLAY and WAYLAND_DISPLAY unset)" \
  "$VORELINT" --window
expect_no_face "--window on a display that does not answer" "cannot open the X display ':99' (DISPLAY)" \
  DISPLAY=:99 "$VORELINT" --window
# Without a terminal, that is the reason given, whatever the terminal's type would be.
for term in unset dumb xterm-256color; do
  term_setting=(-u TERM)
  [[ $term == unset ]] || term_setting=(TERM=$term)
  expect_no_face "--terminal without a terminal, TERM $term, a display named" \
    "vorelint: --terminal: standard input is not a terminal" \
    env "${term_setting[@]}" DISPLAY=:99 "$VORELINT" --terminal
  expect_no_face "neither a display nor a terminal, TERM $term" \
    "vorelint: no display (DISPLAY and WAYLAND_DISPLAY unset), and standard input is not a terminal" \
    env "${term_setting[@]}" "$VORELINT"
done

if ((failures > 0)); then
  echo "command_line_e2e: $failures failed"
  exit 1
fi
echo "command_line_e2e: passed"
