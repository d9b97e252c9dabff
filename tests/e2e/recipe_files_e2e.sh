#!/usr/bin/env bash
# Pictures whose keys cannot be replayed, refused as bad input (status 2) with a message
# that names the file and the place: vorelint-shot --replay and vorelint --keys-from of a
# file that is not there, of one that is no picture, of a PNG or GIF without keys, of a
# PNG whose keys chunk is damaged (its CRC) or holds a bad script, of a GIF whose comment
# holds one, of a WebM or MP4 video without keys or cut short; pictures damaged in their
# structure or cut short, and a folder; vorelint --keys with a bad script. Pictures read
# from a pipe or a FIFO are replayed as from their files. Needs python3, ImageMagick and
# ffmpeg (for the videos).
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

# Damaged and cut pictures, made from 886.png's chunks: a chunk whose length is near 4 GB
# and one of no type, each before the keys (which a reader that took them would then
# read); keys after the image's end; the keys' chunk taken out (vorelint writes no keys
# once its key log is full); the header cut; a picture's start and then a gigabyte of
# nothing (a sparse file). And GIF files: the header alone, a vorelint comment without
# keys.
python3 - "$work" <<'PYTHON'
import os, struct, sys, zlib
work = sys.argv[1]
data = open(os.path.join(work, "886.png"), "rb").read()
chunks, at = [], 8
while at < len(data):
    (length,) = struct.unpack(">I", data[at:at + 4])
    chunks.append(data[at:at + 12 + length])
    at += 12 + length
header, keys = chunks[0], next(c for c in chunks if c[8:22] == b"vorelint keys\0")
rest = [c for c in chunks[1:] if c is not keys]
signature = data[:8]
def write(name, data):
    open(os.path.join(work, name), "wb").write(data)
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
write("huge-length.png", signature + header + struct.pack(">I", 0xFFFFFFFF) + b"abCd" + b"xyz" + keys + b"".join(rest))
write("no-type.png", signature + header + bytes(12) + keys + b"".join(rest))
foreign = [c for c in rest if c[8:17] != b"Software\0"]  # as if another program wrote it
write("keys-after-end.png", signature + header + b"".join(foreign) + keys)
write("without-keys.png", signature + header + b"".join(rest))
write("cut-header.png", data[:8 + 8 + 5])
write("first-chunk.png", signature + chunk(b"tIME", bytes(7)) + header + keys + b"".join(rest))
with open(os.path.join(work, "sparse.png"), "wb") as sparse:
    sparse.write(signature + header)
    sparse.truncate(1 << 30)
screen = b"GIF89a" + struct.pack("<HHBBB", 1, 1, 0, 0, 0)
write("header-only.gif", screen)
comment = b"vorelint 1.0.0"
write("without-keys.gif", screen + b"\x21\xfe" + bytes([len(comment)]) + comment + b"\x00" + b"\x2c" +
      struct.pack("<HHHHB", 0, 0, 1, 1, 0) + b"\x02\x02\x44\x01\x00" + b"\x3b")
PYTHON
mkdir "$work/folder.png"

# FILE, then what the message says of it.
damaged_pictures=(
  huge-length.png 'a damaged PNG file: its "abCd" chunk says it has 4294967295 bytes, more than a chunk may (2147483647)'
  no-type.png 'a damaged PNG file: a chunk type "\x00\x00\x00\x00" that is not four letters'
  sparse.png 'a damaged PNG file: a chunk type "\x00\x00\x00\x00" that is not four letters'
  first-chunk.png 'a damaged PNG file: its first chunk is "tIME", not "IHDR"'
  keys-after-end.png 'a PNG file without keys (no text chunk "vorelint keys")'
  without-keys.png 'a PNG file without keys: vorelint made it once its key log was full'
  cut-header.png 'its "IHDR" chunk is cut short'
  header-only.gif 'a GIF file cut short: it ends before its trailer'
  without-keys.gif 'a GIF file without keys: vorelint made it once its key log was full'
)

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
  check "$option of a folder" refuses 2 "${run[@]}" "$work/folder.png" "${after[@]}" -- \
    "$option: cannot read \"$work/folder.png\": Is a directory"
  for ((i = 0; i < ${#damaged_pictures[@]}; i += 2)); do
    file=${damaged_pictures[i]}
    check "$option of $file" refuses 2 "${run[@]}" "$work/$file" "${after[@]}" -- \
      "$option: \"$work/$file\": ${damaged_pictures[i + 1]}"
  done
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
# Pictures read through a pipe and through a FIFO, which cannot seek: the same picture
# again; and vorelint takes their keys (then finds no display for its window).
"$VORELINT_SHOT" --gif "$work/886.gif" 886 "$work/886-gif.png"
mkfifo "$work/fifo"
replays_through() {  # pipe or fifo, the picture
  local status=0 writer
  rm -f "$work/again.png"
  if [[ $1 == pipe ]]; then
    cat "$work/$2" | "$VORELINT_SHOT" --replay /dev/stdin "$work/again.png" 2>"$work/stderr" || status=$?
  else
    cat "$work/$2" >"$work/fifo" &
    writer=$!
    "$VORELINT_SHOT" --replay "$work/fifo" "$work/again.png" 2>"$work/stderr" || status=$?
    # A tool that ended without opening the FIFO leaves the writer waiting for a reader.
    kill "$writer" 2>/dev/null || true
    wait "$writer" 2>/dev/null || true
  fi
  ((status == 0)) && cmp -s "$work/again.png" "$work/886.png" || { echo "  $(cat "$work/stderr")"; return 1; }
}
keys_through_pipe() {
  cat "$work/$1" | env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
    "$VORELINT" --window --keys-from /dev/stdin 2>"$work/stderr" && return 1
  grep -q -- '--window: no display' "$work/stderr" || { echo "  $(cat "$work/stderr")"; return 1; }
}
for picture in 886.png 886.gif; do
  check "--replay of $picture through a pipe" replays_through pipe "$picture"
  check "--replay of $picture through a FIFO" replays_through fifo "$picture"
  check "--keys-from of $picture through a pipe" keys_through_pipe "$picture"
done

check "--keys with a bad script" refuses 2 "$VORELINT" --window --keys '88<nope>6' -- \
  "vorelint: --keys: bad keys: unknown key name \"<nope>\" at character 3"
check "--keys and --keys-from together" refuses 2 "$VORELINT" --keys 886 --keys-from "$work/886.png" -- \
  "--keys and --keys-from exclude each other"
check "--replay with KEYS too" refuses 2 "$VORELINT_SHOT" --replay "$work/886.png" 886 "$work/out.png" -- \
  "expected OUT after --replay PICTURE"

finish
