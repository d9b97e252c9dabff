#!/usr/bin/env bash
# The build without its console font: configuring fails at once, with a message that
# names the font file and the Debian package that brings it.
set -euo pipefail
source_dir=${VORELINT_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
timeout 120 cmake -S "$source_dir" -B "$work/build" -DVORELINT_FONT_FILE=/nonexistent/font.psf.gz \
  -DVORELINT_TESTS=OFF -DVORELINT_BENCH=OFF >"$work/out" 2>&1 || status=$?
failures=0
if ((status == 0)); then
  echo "FAIL: cmake configured a build without the font"
  failures=1
elif ((status >= 124)); then
  echo "FAIL: cmake ended with status $status (a timeout or a crash)"
  failures=1
fi
for words in "/nonexistent/font.psf.gz" "console-data"; do
  if ! grep -qF -- "$words" "$work/out"; then
    echo "FAIL: the message does not name $words:"
    cat "$work/out"
    failures=1
  fi
done
if [[ -e "$work/build/Makefile" || -e "$work/build/build.ninja" ]]; then
  echo "FAIL: a build system was generated without the font"
  failures=1
fi
((failures == 0)) || exit 1
echo "ok: without its font, cmake stops with status $status and names console-data"
