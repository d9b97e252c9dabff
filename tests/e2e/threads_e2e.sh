#!/usr/bin/env bash
# The picture tool drawing with threads: every README picture, its animation and runs of
# the finite sweep and the endless cycle, with and without keys while drawing and ended by
# the poll limit, give the same PNG file, the same --state and the same GIF with 2, 3, 8,
# 16, 64 and the default number of threads as with --threads 1, the program's thread alone.
set -euo pipefail
trap 'echo "FAIL: stopped at line $LINENO: $BASH_COMMAND"' ERR
: "${VORELINT_SHOT:?}" "${VORELINT_SOURCE_DIR:?}" "${VORELINT_TEST_OUTPUT:?}"
source "$(dirname "$0")/lib/checks.sh"
source "$(dirname "$0")/lib/readme_pictures.sh"
mkdir -p "$VORELINT_TEST_OUTPUT"

read_picture_commands "$VORELINT_SOURCE_DIR/README.md"
[[ ${#keys_of[@]} -ge 6 ]] || fail "README.md has ${#keys_of[@]} picture commands, expected at least 6"

# name|max polls|keys
runs=()
for picture in "${!keys_of[@]}"; do runs+=("$(basename "$picture" .png)|100000000|${keys_of[$picture]}"); done
runs+=(
  "cycle_limit|1234567|2222226+426"
  "fading_cycle_turns|400000|222226-426+426<after 160000>xS<after 150001>x<enter><after 7>xN886"
  "finite_continued|100000|886<after 1000>xS<after 237>x<space><after 3000>xN886<after 5>xS"
  "smallest_step|1000000|226$(printf -- '-%.0s' {1..40})4222226"
  "focus_zero|100000|2226$(printf -- '-%.0s' {1..60})422226"
)

# Runs the picture tool with the threads ($2, or "" for its default) into the folder $1.
draw() {
  local folder=$1 threads=$2 polls=$3 keys=$4 status=0
  local option=()
  [[ -n "$threads" ]] && option=(--threads "$threads")
  mkdir -p "$folder"
  "$VORELINT_SHOT" "${option[@]}" --state --max-polls "$polls" "$keys" "$folder/picture.png" \
    >"$folder/state" 2>"$folder/messages" || status=$?
  echo "$status" >"$folder/status"
}

for run in "${runs[@]}"; do
  IFS='|' read -r name polls keys <<<"$run"
  draw "$work/$name/1" 1 "$polls" "$keys"
  for threads in 2 3 8 16 64 ""; do
    draw "$work/$name/t$threads" "$threads" "$polls" "$keys"
    what="$name with ${threads:-the default number of} threads"
    if cmp -s "$work/$name/1/picture.png" "$work/$name/t$threads/picture.png" &&
        cmp -s "$work/$name/1/state" "$work/$name/t$threads/state" &&
        cmp -s "$work/$name/1/status" "$work/$name/t$threads/status"; then
      echo "ok: $what"
    else
      cp "$work/$name/t$threads/picture.png" "$VORELINT_TEST_OUTPUT/$name-t$threads-actual.png"
      cp "$work/$name/1/picture.png" "$VORELINT_TEST_OUTPUT/$name-expected.png"
      fail "$what: not the picture, state or status of --threads 1" \
        "($(diff "$work/$name/1/state" "$work/$name/t$threads/state" | head -4 | tr '\n' ' '))"
    fi
  done
done

# The animation: a frame at every key and every 500 polls, the same bytes.
for threads in 1 4; do
  "$VORELINT_SHOT" --threads "$threads" --gif "$work/drawing-$threads.gif" --frame-every 500 \
    '886<after 4000>xS<after 9000>x8' "$work/drawing-$threads.png"
done
check "the animation with 4 threads is the one with 1" cmp -s "$work/drawing-1.gif" "$work/drawing-4.gif"
# The videos' encoders keep their own number of threads: the same bytes with any --threads.
for format in mp4 webm; do
  for threads in 1 8; do
    "$VORELINT_SHOT" --threads "$threads" --video "$work/drawing-$threads.$format" --speed 100000 --hold 0 \
      '886<after 4000>xS<after 9000>x8' "$work/video-$threads.png"
  done
  check "the .$format video with 8 threads is the one with 1" \
    cmp -s "$work/drawing-1.$format" "$work/drawing-8.$format"
done

# Four runs at a time with 16 threads each, more than most machines have processors: the
# system puts workers aside in the middle of their batches, which the program's thread then
# computes itself (and the worker that comes back gives its buffer back). Every run the same.
keys='222226-426+426<after 2000000>x'
draw "$work/crowd/1" 1 100000000 "$keys"
rounds=4
[[ ${VORELINT_SANITIZED:-0} == 1 ]] && rounds=1
for round in $(seq "$rounds"); do
  for run in 1 2 3 4; do draw "$work/crowd/$round-$run" 16 100000000 "$keys" & done
  wait
done
same=0
for run in "$work"/crowd/*-*; do
  cmp -s "$run/picture.png" "$work/crowd/1/picture.png" && cmp -s "$run/state" "$work/crowd/1/state" &&
    same=$((same + 1))
done
check "$((rounds * 4)) runs with 16 threads, four at a time: the picture and state of 1 thread ($same the same)" \
  test "$same" = $((rounds * 4))

# Where the system makes fewer threads than asked (here the address space has room for
# some threads' stacks of 8 MB, not for 63), the picture is the same.
if [[ ${VORELINT_SANITIZED:-0} == 1 ]]; then
  echo "ok: (no limit on the address space under the sanitizers, which reserve terabytes)"
else
  status=0
  prlimit --as=$((300 << 20)) --stack=$((8 << 20)) "$VORELINT_SHOT" --threads 64 --state --max-polls 1234567 \
    2222226+426 "$work/limited.png" >"$work/limited.state" 2>"$work/limited.messages" || status=$?
  check "64 threads asked within 300 MB of address space: status 3 (status $status)" test "$status" = 3
  check "64 threads asked within 300 MB of address space: the picture and state of 1 thread" \
    eval 'cmp -s "$work/limited.png" "$work/cycle_limit/1/picture.png" &&
      cmp -s "$work/limited.state" "$work/cycle_limit/1/state"'
fi

# The option's values.
for bad in 0 65 -1 x ""; do
  status=0
  "$VORELINT_SHOT" --threads "$bad" 886 "$work/bad.png" 2>"$work/bad.txt" || status=$?
  check "--threads '$bad' is refused with status 2" test "$status" = 2
  check "--threads '$bad': the message says what it needs" grep -q "whole number from 1 to 64" "$work/bad.txt"
done
check "--help tells of --threads" bash -c '"$0" --help | grep -q -- "--threads N"' "$VORELINT_SHOT"
finish
