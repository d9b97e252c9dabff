#!/usr/bin/env bash
# Pictures whose keys cannot be replayed, refused as bad input (status 2) with a message
# that names the file and the place: vorelint-shot --replay and vorelint --keys-from of a
# file that is not there, of one that is no picture, of a PNG or GIF without keys, of a
# PNG whose keys chunk is damaged (its CRC) or holds a bad script, of a GIF whose comment
# holds one, of a WebM or MP4 video without keys or cut short; vorelint --keys with a bad
# script. Needs python3, ImageMagick and ffmpeg (for the videos).
set -euo pipefail
: "${VORELINT:?}" "${VORELINT_SHOT:?}"
here=$(dirname "$0")
source "$here/lib/checks.sh"
command -v python3 >/dev/null && command -v convert >/dev/null ||
  { echo "recipe_files_e2e: python3 and ImageMagick are needed"; exit 1; }

# Runs the command; its status must be $1 and its standard error must hold every text
# after the command's "--".
refuses() {
  local status=$1 actual=0 part
  shift
  local command=()
  while [[ $1 != -- ]]; do command+=("$1"); shift; done
  shift
  rm -f "$work/out.png"
  "${command[@]}" >"$work/stdout" 2>"$work/stderr" || actual=$?
  if ((actual != status)); then
    echo "  status $actual, expected $status: $(cat "$work/stderr")"
    return 1
  fi
  for part in "$@"; do
    grep -qF -- "$part" "$work/stderr" || { echo "  no \"$part\" in: $(cat "$work/stderr")"; return 1; }
  done
  [[ ! -e "$work/out.png" ]] || { echo "  a picture was written"; return 1; }
}

"$VORELINT_SHOT" 886 "$work/886.png"
"$VORELINT_SHOT" 886é "$work/886é.png"  # keys beyond ASCII: an iTXt chunk, not tEXt
damage() { python3 "$here/lib/picture_keys.py" "$work/${4:-886}.png" --damage "$work/$1" "$2" "${3:-}"; }
damage bad-crc.png 887  # the text changed, the CRC left as it was
damage bad-crc-itxt.png 887é "" 886é
damage bad-keys.png '88<nope>6' --fix-crc
damage cut-utf8.png $'88\xe2\x88' --fix-crc
convert -size 4x4 xc:black "$work/plain.png"
convert -size 4x4 xc:black "$work/plain.gif"
printf 'not a picture' >"$work/text.png"
# Videos of another program's: no keys in their tags. And a video cut short.
videos=()
if command -v ffmpeg >/dev/null; then
  for format in webm mp4; do
    ffmpeg -v error -f lavfi -i testsrc=size=64x48:rate=10 -frames 3 "$work/plain.$format"
  done
  "$VORELINT_SHOT" --video "$work/figure.webm" --speed 100000 --hold 0 886 "$work/figure.png"
  head -c 300 "$work/figure.webm" >"$work/cut.webm"
  videos=(webm mp4)
else
  echo "SKIP: no ffmpeg here to make videos without keys; the videos are not tried"
fi
# A GIF of one pixel whose comment says it is vorelint's, with a bad script.
python3 - "$work/bad-keys.gif" <<'PYTHON'
import struct, sys
comment = b"vorelint 1.0.0\nkeys: 2222226+426<after x>"
blocks = b"".join(bytes([len(comment[i:i + 255])]) + comment[i:i + 255] for i in range(0, len(comment), 255))
gif = (b"GIF89a" + struct.pack("<HHBBB", 1, 1, 0, 0, 0) + b"\x21\xfe" + blocks + b"\x00" +
       b"\x2c" + struct.pack("<HHHHB", 0, 0, 1, 1, 0) + b"\x02\x02\x44\x01\x00" + b"\x3b")
open(sys.argv[1], "wb").write(gif)
PYTHON

for tool in shot vorelint; do
  if [[ $tool == shot ]]; then
    run=("$VORELINT_SHOT" --replay) after=("$work/out.png") option=--replay
  else
    run=("$VORELINT" --window --keys-from) after=() option=--keys-from
  fi
  check "$option of a file that is not there" refuses 2 "${run[@]}" "$work/none.png" "${after[@]}" -- \
    "$option: cannot read \"$work/none.png\": No such file or directory"
  check "$option of a file that is no picture" refuses 2 "${run[@]}" "$work/text.png" "${after[@]}" -- \
    "\"$work/text.png\": neither a PNG, GIF, SVG nor PDF file, nor a WebM or MP4 video"
  check "$option of a PNG without keys" refuses 2 "${run[@]}" "$work/plain.png" "${after[@]}" -- \
    "\"$work/plain.png\": a PNG file without keys (no text chunk \"vorelint keys\")"
  check "$option of a GIF without keys" refuses 2 "${run[@]}" "$work/plain.gif" "${after[@]}" -- \
    "\"$work/plain.gif\": a GIF file without keys"
  check "$option of a PNG whose keys chunk is damaged" refuses 2 "${run[@]}" "$work/bad-crc.png" "${after[@]}" -- \
    "\"$work/bad-crc.png\": its tEXt chunk \"vorelint keys\" is damaged (its CRC does not match)"
  check "$option of a PNG whose keys iTXt chunk is damaged" refuses 2 "${run[@]}" "$work/bad-crc-itxt.png" "${after[@]}" -- \
    "\"$work/bad-crc-itxt.png\": its iTXt chunk \"vorelint keys\" is damaged (its CRC does not match)"
  check "$option of a PNG with a bad script" refuses 2 "${run[@]}" "$work/bad-keys.png" "${after[@]}" -- \
    "bad keys in \"$work/bad-keys.png\" (its \"vorelint keys\"): unknown key name \"<nope>\" at character 3"
  check "$option of a PNG with a script cut inside a character" refuses 2 "${run[@]}" "$work/cut-utf8.png" "${after[@]}" -- \
    "bad keys in \"$work/cut-utf8.png\"" "truncated UTF-8 character at character 3"
  check "$option of a GIF with a bad script" refuses 2 "${run[@]}" "$work/bad-keys.gif" "${after[@]}" -- \
    "bad keys in \"$work/bad-keys.gif\" (its \"vorelint keys\"): \"<after x>\" at character 12"
  for format in "${videos[@]}"; do
    name=$([[ $format == mp4 ]] && echo "an MP4" || echo "a WebM")
    check "$option of $name video without keys" refuses 2 "${run[@]}" "$work/plain.$format" "${after[@]}" -- \
      "\"$work/plain.$format\": $name file without keys (no tag \"VORELINT_KEYS\")"
  done
  if ((${#videos[@]} > 0)); then
    check "$option of a WebM video cut short" refuses 2 "${run[@]}" "$work/cut.webm" "${after[@]}" -- \
      "\"$work/cut.webm\": a WebM file"
  fi
done
check "--keys with a bad script" refuses 2 "$VORELINT" --window --keys '88<nope>6' -- \
  "vorelint: --keys: bad keys: unknown key name \"<nope>\" at character 3"
check "--keys and --keys-from together" refuses 2 "$VORELINT" --keys 886 --keys-from "$work/886.png" -- \
  "--keys and --keys-from exclude each other"
check "--replay with KEYS too" refuses 2 "$VORELINT_SHOT" --replay "$work/886.png" 886 "$work/out.png" -- \
  "expected OUT after --replay PICTURE"

finish
