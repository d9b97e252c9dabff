#!/usr/bin/env bash
# Pictures, recordings and links dropped on the window under a real X server, through the
# X server's drag-and-drop protocol (XDND) as a file manager drops them. A PNG file of
# vorelint-shot's dropped while a figure is drawn: the program starts again from its keys,
# and the window shows vorelint-shot --replay of it, the note and the title saying so; a
# recording (GIF), a video (MP4) and vector files (SVG, PDF) the same; a link of the page
# with #keys=; another program's PNG, a FIFO and a link without keys change nothing, and
# the note says why. Ctrl+Shift+C puts the screen on the clipboard: read back (xclip), the
# picture tool's file byte for byte and its link, which dropped again gives the same
# screen. Needs Xvfb, xdotool, ImageMagick, xclip and Debian's python3 with python3-xlib.
set -euo pipefail
: "${VORELINT:?path of the vorelint program}" "${VORELINT_SHOT:?path of vorelint-shot}"
: "${VORELINT_TEST_OUTPUT:?folder for failing pictures}"
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/lib/window.sh"
need_tools Xvfb xdotool import convert compare xclip
# Debian's python3, which has python3-xlib (a python3 of its own on PATH may not).
debian_python=/usr/bin/python3
"$debian_python" -c 'import Xlib' 2>/dev/null || { echo "${0##*/}: python3-xlib is missing"; exit 1; }

begin_window_test
source "$here/lib/verdict.sh"
start_x_server

title() { xdotool getwindowname "$window"; }
title_has() { [[ "$(title)" == *"$1"* ]]; }
drop() { "$debian_python" "$here/lib/xdnd_drop.py" "$window" "$@"; }
# The window shows the picture tool's replay of FILE, to the pixel, once its note is gone.
shows_replay_of() {
  local name=$1 file=$2
  "$VORELINT_SHOT" --replay "$file" "$work/expected.png" || return 1
  wait_until 20 shows_expected && return 0
  cp "$work/actual.png" "$out/$name-actual.png" 2>/dev/null || true
  cp "$work/expected.png" "$out/$name-expected.png"
  return 1
}

endless='222226-426+426<after 30000>x'
"$VORELINT_SHOT" "$endless" "$work/endless.png"
"$VORELINT_SHOT" --gif "$work/rch.gif" --frame-every 5000 '222226-4226' "$work/rch.png"
"$VORELINT_SHOT" --video "$work/other.mp4" --speed 1000000 '26+42222226' "$work/other.png"
convert -size 64x48 xc:navy "$work/foreign.png"
mkfifo "$work/fifo.png"

# --- Dropped while the default figure is drawn (slowly, with threads): the endless cycle
# of the picture, at its prompt.
start_program --window --scale 1 --speed 20000 --keys 886
drop "$work/endless.png" || fail "the drop of endless.png did not finish"
check "the title says the picture's keys are followed" \
  wait_until 5 title_has 'going on from the keys of "endless.png"'
check "a PNG of vorelint-shot's dropped while drawing: the window shows vorelint-shot --replay of it" \
  shows_replay_of endless "$work/endless.png"

# --- Another program's PNG, a FIFO, a text without keys: nothing changes.
drop "$work/foreign.png" || fail "the drop of foreign.png did not finish"
check "another program's PNG: the title says it has no keys" \
  wait_until 5 title_has '"foreign.png": a PNG file without keys'
check "... and nothing changed" title_has 'nothing changed'
drop "$work/fifo.png" || fail "the drop of a FIFO did not finish"
check "a FIFO: refused at once, without reading it" wait_until 5 title_has '"fifo.png" is a FIFO, not a picture file'
drop --text "just some words" || fail "the drop of a text did not finish"
check "a text without keys: refused" wait_until 5 title_has 'is no link with keys'
check "the screen is the endless picture's still" shows_replay_of endless-kept "$work/endless.png"

# --- A recording and a video of vorelint-shot's: their last screen; a link of the page:
# its keys.
drop "$work/rch.gif" || fail "the drop of rch.gif did not finish"
check "a GIF recording dropped: the window shows its last screen" shows_replay_of rch "$work/rch.gif"
drop "$work/other.mp4" || fail "the drop of other.mp4 did not finish"
check "an MP4 video dropped: the window shows its last screen" shows_replay_of video "$work/other.mp4"
# Vector files of the picture tool's (their keys in the SVG's metadata, the PDF's
# Keywords): the window shows the picture tool's PNG of the same keys.
for vector in 'svg 2226+422226' 'pdf 22226-42226'; do
  read -r format keys <<<"$vector"
  "$VORELINT_SHOT" "$keys" "$work/figure.$format"
  "$VORELINT_SHOT" "$keys" "$work/figure-$format.png"
  drop "$work/figure.$format" || fail "the drop of figure.$format did not finish"
  check "the title says the $format file's keys are followed" \
    wait_until 5 title_has "going on from the keys of \"figure.$format\""
  check "an ${format^^} file of vorelint-shot's dropped: the window shows the picture tool's PNG of its keys" \
    shows_replay_of "$format" "$work/figure-$format.png"
done
drop --text "https://example.org/vorelint/index.html#keys=26%2B%2B%2B4" || fail "the drop of a link did not finish"
check "the title says a link's keys are followed" wait_until 5 title_has 'going on from the keys of the link'
"$VORELINT_SHOT" '26+++4' "$work/link.png"
check "a link with #keys= dropped: the window shows its keys' screen" shows_replay_of link "$work/link.png"

# --- Ctrl+Shift+C: the picture and its link on the clipboard, one owner for both types.
press ctrl+shift+c
check "the title says what was copied" wait_until 5 title_has 'copied the picture and its link'
clipboard() { timeout 10 xclip -o -selection clipboard "$@"; }
check "the clipboard offers the picture and the link" \
  bash -c '[[ "$(timeout 10 xclip -o -selection clipboard -t TARGETS | sort | tr "\n" " ")" == "STRING TARGETS TEXT UTF8_STRING image/png text/plain text/plain;charset=utf-8 " ]]'
clipboard -t image/png >"$work/copied.png" || true
cmp -s "$work/copied.png" "$work/link.png" && ok "the clipboard's picture is vorelint-shot's file, keys and words inside" ||
  { cp "$work/copied.png" "$out/copied-actual.png"; fail "the clipboard's picture is not vorelint-shot's file"; }
check "the clipboard's text is the link of the screen" [ "$(clipboard -t UTF8_STRING)" == 'index.html#keys=26+++4' ]
drop --text "$(clipboard -t UTF8_STRING)" || fail "the drop of the copied link did not finish"
check "the copied link dropped back gives the same screen" shows_replay_of copied-link "$work/link.png"


# --- Keys typed afterwards reach the new run: QUIT's closing screen, which a key ends with
# status 0 (the window keeps it when the program's output is no terminal).
press 8 8 6
check "after the drops the keyboard drives the new run: QUIT" window_shows quit '26+++4886' "" "$out"
# A drop on the closing screen held in the window goes on from nothing: the program has
# ended, and a key closes the window.
drop "$work/endless.png" || fail "the drop on the closing screen did not finish"
check "a drop on the closing screen is refused: the closing screen stays" \
  window_shows quit-kept '26+++4886' "" "$out"
check "... and the program waits for the key that closes it" eval '! ended "$program_pid"'
press space
expect_exit 0
ok "a key ends the closing screen with status 0"
finish
