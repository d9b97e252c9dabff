#!/usr/bin/env bash
# What the programs write, when writing fails: a picture or a video onto a full filesystem
# (a tmpfs of 16 KiB in a mount namespace of the test's own) fails with status 4 and the
# cause, leaves no file behind and an existing picture as it was; a folder that takes no files
# is found out before the run; standard output on a full device is an error (status 4)
# for every option that writes to it; arguments from outside are quoted in messages.
set -euo pipefail
: "${VORELINT_SHOT:?the vorelint-shot program}" "${VORELINT_SOURCE_DIR:?the source folder}"
out=${VORELINT_TEST_OUTPUT:-$(mktemp -d)}
rm -rf "$out" && mkdir -p "$out"

source "$(dirname "${BASH_SOURCE[0]}")/lib/verdict.sh"
expect() {  # what, expected status, actual status, stderr file, text the message holds
  local what=$1 expected=$2 actual=$3 errors=$4 text=$5
  if [[ $actual != "$expected" ]]; then
    fail "$what: status $actual, expected $expected ($(head -c 300 "$errors"))"
  elif ! grep -qF -- "$text" "$errors"; then
    fail "$what: the message does not say \"$text\": $(head -c 300 "$errors")"
  else
    ok "$what: status $actual, $(head -1 "$errors")"
  fi
}

# --- A full filesystem. The start-up picture (3 KiB) fits; the default figure does not.
full_disk() {
  local dir=$1 shot=$2 existing=$3
  mount -t tmpfs -o size=16k tmpfs "$dir"
  cp "$existing" "$dir/out.png"
  local status=0
  "$shot" 886 "$dir/out.png" 2>"$dir/../over-existing.err" || status=$?
  echo "$status" >"$dir/../over-existing.status"
  cmp -s "$existing" "$dir/out.png" && echo same >"$dir/../over-existing.kept"
  status=0
  "$shot" 886 "$dir/new.png" 2>"$dir/../new.err" || status=$?
  echo "$status" >"$dir/../new.status"
  # A video over an existing file, and a new one: its frames fill the disk.
  cp "$existing" "$dir/out.webm"
  for name in out new; do
    status=0
    "$shot" --video "$dir/$name.webm" 886 "$dir/../video-$name.png" 2>"$dir/../video-$name.err" || status=$?
    echo "$status" >"$dir/../video-$name.status"
  done
  cmp -s "$existing" "$dir/out.webm" && echo same >"$dir/../video-over-existing.kept"
  ls -A "$dir" >"$dir/../left.txt"
}
export -f full_disk
mkdir -p "$out/disk/full"
startup="$VORELINT_SOURCE_DIR/docs/start-up.png"
if unshare -rm bash -c "full_disk $(printf '%q %q %q' "$out/disk/full" "$VORELINT_SHOT" "$startup")" \
    2>"$out/disk/unshare.err"; then
  disk=$out/disk
  expect "a picture over an existing one on a full disk" 4 "$(cat "$disk/over-existing.status")" \
    "$disk/over-existing.err" "No space left on device"
  [[ -f $disk/over-existing.kept ]] && ok "the existing picture is kept as it was" ||
    fail "the existing picture was changed by the failed write"
  expect "a new picture on a full disk" 4 "$(cat "$disk/new.status")" "$disk/new.err" \
    "No space left on device"
  for name in out new; do
    expect "a video ($name.webm) on a full disk" 4 "$(cat "$disk/video-$name.status")" \
      "$disk/video-$name.err" "No space left on device"
  done
  [[ -f $disk/video-over-existing.kept ]] && ok "the existing file under the video's name is kept as it was" ||
    fail "the file under the video's name was changed by the failed write"
  [[ $(cat "$disk/left.txt" | tr '\n' ' ') == "out.png out.webm " ]] && ok "no file left behind by the failed writes" ||
    fail "files left on the full disk: $(tr '\n' ' ' <"$disk/left.txt")"
else
  echo "SKIP: no mount namespace here ($(head -1 "$out/disk/unshare.err")); the full disk is not tried"
fi

# --- A picture written over an existing one keeps its mode and nothing else stays.
mkdir -p "$out/replace"
cp "$startup" "$out/replace/out.png"
chmod 640 "$out/replace/out.png"
if "$VORELINT_SHOT" 886 "$out/replace/out.png" && ! cmp -s "$startup" "$out/replace/out.png" &&
    [[ $(stat -c %a "$out/replace/out.png") == 640 && $(ls -A "$out/replace") == out.png ]]; then
  ok "a picture replaced in place: new content, mode 640 kept, no other file"
else
  fail "replacing a picture: mode $(stat -c %a "$out/replace/out.png"), files $(ls -A "$out/replace")"
fi

# --- A folder that takes no file: found before the run (the endless cycle would run on).
status=0
start=$(date +%s%N)
timeout 20 "$VORELINT_SHOT" 2222226+426 "$out/no-such-folder/out.png" 2>"$out/no-folder.err" ||
  status=$?
expect "a picture in a missing folder" 4 "$status" "$out/no-folder.err" "No such file or directory"
(( ($(date +%s%N) - start) / 1000000 < 2000 )) && ok "refused before the run" ||
  fail "a missing folder was found out only after the run"

# --- Standard output on a full device.
for command in "$VORELINT_SHOT --state 886 $out/state.png" "$VORELINT_SHOT --help" \
    "$VORELINT_SHOT --version" ${VORELINT:+"$VORELINT --help" "$VORELINT --version"}; do
  status=0
  $command >/dev/full 2>"$out/full-stdout.err" || status=$?
  expect "${command##*/} >/dev/full" 4 "$status" "$out/full-stdout.err" \
    "cannot write standard output: No space left on device"
done

# --- Arguments from outside, quoted and cut in messages.
status=0
"$VORELINT_SHOT" "<$(printf '\033')[2J$(printf 'k%.0s' {1..5000})>" "$out/quoted.png" \
  2>"$out/quoted.err" || status=$?
expect "a key name with an escape sequence" 2 "$status" "$out/quoted.err" '"<\x1B[2Jkkk'
if grep -q $'\033' "$out/quoted.err" || (($(head -1 "$out/quoted.err" | wc -c) > 200)); then
  fail "the key name reached the message raw or uncut: $(head -c 200 "$out/quoted.err" | cat -v)"
else
  ok "the key name is quoted and cut: $(head -1 "$out/quoted.err")"
fi
if [[ -n ${VORELINT:-} ]]; then
  status=0
  "$VORELINT" "$(printf '\033')]2;x" 2>"$out/argument.err" || status=$?
  expect "vorelint with an escape sequence as its argument" 2 "$status" "$out/argument.err" \
    'unexpected argument "\x1B]2;x"'
fi

if ((failures > 0)); then
  echo "output_faults_e2e: $failures failed"
  exit 1
fi
echo "output_faults_e2e: passed"
