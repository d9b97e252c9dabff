#!/usr/bin/env bash
# What a person names as the picture tool's output, each made in a private folder: a
# FIFO (also for a video), standard output (a pipe, through /dev/stdout) and a device (made with mknod, as
# root) get the picture written into them and stay what they were; a link stays a link,
# the file it leads to gets the picture; a name as long as the folder takes is written;
# the GIF and the picture named as one file are refused at once (status 2). Killed by
# SIGTERM, SIGINT or SIGHUP while it writes its GIF, the tool ends as the signal asks and
# leaves nothing behind, with new files unnamed until done and, where the filesystem has
# none of those, with named ones; so does a video written at the same time.
set -euo pipefail
: "${VORELINT_SHOT:?the vorelint-shot program}" "${VORELINT_NO_UNNAMED_FILES:?the preload that refuses unnamed files}"
source "$(dirname "${BASH_SOURCE[0]}")/lib/checks.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/wait.sh"
shot=$VORELINT_SHOT
out=${VORELINT_TEST_OUTPUT:-$work/out}
rm -rf "$out" && mkdir -p "$out"

"$shot" 886 "$work/figure.png"
"$shot" --gif "$work/figure.gif" --frame-every 5000 886 "$work/again.png"
same_as() { cmp -s "$1" "$2" || { cp "$1" "$out/${3}-actual" 2>/dev/null; false; }; }
kind_of() { stat -c %F "$1"; }

# --- A FIFO, read as `cat FIFO` would: the PNG, the GIF and a video come through it.
mkfifo "$work/picture.fifo" "$work/animation.fifo"
timeout 60 cat "$work/picture.fifo" >"$work/from-fifo.png" &
reader=$!
"$shot" 886 "$work/picture.fifo" || true
wait "$reader" || true
check "a picture written into a FIFO reaches its reader" same_as "$work/from-fifo.png" "$work/figure.png" fifo.png
mkfifo "$work/video.fifo"
timeout 60 cat "$work/video.fifo" >"$work/from-fifo.apng" &
reader=$!
"$shot" --video "$work/video.fifo" --video-format apng 886 "$work/video-picture.png" || true
wait "$reader" || true
"$shot" --video "$work/figure.apng" 886 "$work/video-picture.png"
frames_of() { ffmpeg -v error -i "$1" -f framemd5 - 2>/dev/null | grep -v '^#'; }
if command -v ffmpeg >/dev/null; then
  check "a video written into a FIFO reaches its reader with the file's frames" \
    eval '[[ -n $(frames_of "$work/from-fifo.apng") && $(frames_of "$work/from-fifo.apng") == $(frames_of "$work/figure.apng") ]]'
else
  echo "SKIP: no ffmpeg to read the video from the FIFO"
fi
timeout 60 cat "$work/animation.fifo" >"$work/from-fifo.gif" &
reader=$!
"$shot" --gif "$work/animation.fifo" --frame-every 5000 886 "$work/again.png"
wait "$reader" || true
check "a GIF written into a FIFO reaches its reader" same_as "$work/from-fifo.gif" "$work/figure.gif" fifo.gif
check "the FIFOs are still FIFOs" eval '[[ -p $work/picture.fifo && -p $work/animation.fifo ]]'

# --- Standard output, a pipe.
"$shot" 886 /dev/stdout | cat >"$work/from-stdout.png"
check "/dev/stdout into a pipe gives the picture" same_as "$work/from-stdout.png" "$work/figure.png" stdout.png

# --- A device, a copy of /dev/null and one of /dev/full (never those themselves).
if [[ $(id -u) == 0 ]]; then
  mknod -m 666 "$work/null" c 1 3
  mknod -m 666 "$work/full" c 1 7
  "$shot" 886 "$work/null" || true
  check "a device takes the picture and stays a device" eval '[[ $(kind_of "$work/null") == "character special file" ]]'
  status=0
  "$shot" 886 "$work/full" 2>"$work/full.err" || status=$?
  check "a full device: status 4 and why ($(head -1 "$work/full.err"))" \
    eval '((status == 4)) && grep -q "No space left on device" "$work/full.err"'
  check "the full device stays a device" eval '[[ $(kind_of "$work/full") == "character special file" ]]'
else
  echo "SKIP: devices are made with mknod, which needs root; the FIFO and standard output show writing in place"
fi

# --- Links: to a file in another folder, and to one not there yet.
mkdir -p "$work/links" "$work/elsewhere"
echo "someone's old picture" >"$work/elsewhere/kept.png"
ln -s ../elsewhere/kept.png "$work/links/old.png"
ln -s ../elsewhere/new.png "$work/links/new.png"
"$shot" 886 "$work/links/old.png" || true
"$shot" 886 "$work/links/new.png" || true
check "a link stays a link" eval '[[ -L $work/links/old.png && -L $work/links/new.png ]]'
check "the file a link leads to gets the picture" same_as "$work/elsewhere/kept.png" "$work/figure.png" link.png
check "a link to a file not there yet makes it" same_as "$work/elsewhere/new.png" "$work/figure.png" new-link.png
check "nothing else in either folder" eval '[[ $(ls -A "$work/links" | tr "\n" " ") == "new.png old.png " &&
  $(ls -A "$work/elsewhere" | tr "\n" " ") == "kept.png new.png " ]]'

# --- The longest name the folder takes.
mkdir -p "$work/long"
longest=$(getconf NAME_MAX "$work/long")
long_name=$(printf 'n%.0s' $(seq $((longest - 4)))).png
"$shot" 886 "$work/long/$long_name" || true
"$shot" 886 "$work/long/$long_name" || true
check "a name of $longest bytes is written, and written over" same_as "$work/long/$long_name" "$work/figure.png" long.png

# --- The GIF and the picture one file: refused before anything is written.
echo "the old one" >"$work/one.png"
ln "$work/one.png" "$work/hard.png"
ln -s one.png "$work/soft.png"
for gif in "$work/one.png" "$work/./one.png" "$work/hard.png" "$work/soft.png" "$work/none.png"; do
  picture=$work/one.png
  [[ $gif == */none.png ]] && picture=$work/none.png
  status=0
  "$shot" --gif "$gif" 886 "$picture" 2>"$work/same.err" || status=$?
  check "--gif ${gif#"$work/"} with the picture ${picture#"$work/"}: status 2, the old file kept" \
    eval '((status == 2)) && grep -q "the same file" "$work/same.err" && [[ $(cat "$work/one.png") == "the old one" && ! -e $work/none.png ]]'
done

# --- Signals while the GIF of an endless cycle is written: nothing left behind. The tool
# is started with the signals' own actions (a script's background job ignores SIGINT).
writing_into() {  # pid, folder: the process has a file of the folder open
  find "/proc/$1/fd" -lname "$2/*" 2>/dev/null | grep -q .
}
for preload in "" "$VORELINT_NO_UNNAMED_FILES"; do
  kind=unnamed
  [[ -n $preload ]] && kind=named
  for signal in TERM INT HUP; do
    folder=$work/killed-$kind-$signal
    mkdir -p "$folder"
    env --default-signal ${preload:+LD_PRELOAD="$preload" ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0} \
      "$shot" --max-polls 1000000000000 --gif "$folder/run.gif" --video "$folder/run.webm" 2222226+426 "$folder/run.png" &
    pid=$!
    if ! wait_until 20 writing_into "$pid" "$folder"; then
      fail "$kind new files, SIG$signal: the tool never began its GIF"
      kill -KILL "$pid" 2>/dev/null || true
      continue
    fi
    kill "-$signal" "$pid"
    status=0
    wait "$pid" || status=$?
    check "$kind new files, SIG$signal while writing the GIF and the video: status $status, nothing left ($(ls -A "$folder" | tr '\n' ' '))" \
      eval '((status == 128 + $(kill -l $signal))) && [[ -z $(ls -A "$folder") ]]'
  done
done

# --- SIGTERM at every moment of the start of a write (right after each call that makes,
# names or removes a file of the folder, the making of the hidden new file among them),
# with unnamed new files and named ones, over a picture that is there: status 143 and the
# old picture as it was, alone, or (the signal past the write's last call) the new one.
# A picture and a GIF: a file is made, and a second one beside it.
echo "the old picture" >"$work/old.png"
for preload in "" "$VORELINT_NO_UNNAMED_FILES"; do
  kind=unnamed
  [[ -n $preload ]] && kind=named
  folder=$work/moments-$kind
  mkdir -p "$folder"
  moments=0 left=""
  for ((call = 1; call <= 100; call++)); do
    rm -rf "${folder:?}"/* "$folder"/.[!.]*
    cp "$work/old.png" "$folder/out.png"
    cp "$work/old.png" "$folder/out.gif"
    status=0
    env --default-signal LD_PRELOAD="${preload:+$preload:}$VORELINT_SIGNAL_AT_CALL" \
      ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0 VORELINT_SIGNAL_AT=$call \
      VORELINT_SIGNAL_FOLDER="$folder" "$shot" --gif "$folder/out.gif" 886 "$folder/out.png" \
      2>"$work/moment.err" || status=$?
    files=$(ls -A "$folder" | tr '\n' ' ')
    ((status == 0)) && break
    moments=$((moments + 1))
    if ((status != 143)) || [[ $files != "out.gif out.png " ]] ||
        { ! cmp -s "$folder/out.png" "$work/old.png" && ! same_as "$folder/out.png" "$work/figure.png" moment.png; }; then
      left+=" [signal after call $call: status $status, files $files$(head -c 200 "$work/moment.err")]"
    fi
  done
  check "$kind new files, SIGTERM after each of the $moments calls of the writes: nothing left, the old files or the new ones whole${left}" \
    eval '[[ -z $left ]] && ((moments >= 4 && status == 0))'
done

finish
echo "output_names_e2e: passed"
