#!/usr/bin/env bash
# The videos and the re-plots are modules the picture tool loads when a run first needs
# one: a plain picture run maps neither FFmpeg's libraries nor cairo, and works without
# the modules, a re-plot maps no FFmpeg; a run that needs a module and cannot have it
# (missing, damaged, not ours) ends with the status of an output that could not be
# written (of a bad input, for a video read back), naming the module's file and why, and
# writes nothing.
set -euo pipefail
trap 'echo "FAIL: stopped at line $LINENO: $BASH_COMMAND"' ERR
: "${VORELINT_SHOT:?}" "${VORELINT_BUILD_DIR:?}"
source "$(dirname "$0")/lib/checks.sh"
cd "$work"

# Which shared objects a run maps, as the dynamic loader tells of them.
mapped() { LD_DEBUG=files "$@" 2>&1 >/dev/null | sed -n 's/.*file=\([^ ]*\) .*generating link map.*/\1/p'; }
"$VORELINT_SHOT" --video keys.webm '' keys.png  # read back below
"$VORELINT_SHOT" 886 plain.png
if [[ ${VORELINT_SANITIZED:-0} == 1 ]]; then
  echo "note: the sanitized build maps the modules' libraries at the start; not checked"
else
  plain=$(mapped "$VORELINT_SHOT" 886 mapped.png)
  check "a plain picture run maps none of FFmpeg, cairo and the modules" \
    test -z "$(grep -E 'libav|libswscale|libcairo|vorelint-(video|replot)' <<<"$plain")"
  vector=$(mapped "$VORELINT_SHOT" 886 vector.svg)
  check "an SVG run maps the re-plots' module and cairo, and no FFmpeg" \
    bash -c 'grep -q vorelint-replot <<<"$1" && grep -q libcairo <<<"$1" && ! grep -qE "libav|vorelint-video" <<<"$1"' \
    _ "$vector"
  video=$(mapped "$VORELINT_SHOT" --video video.webm '' video.png)
  check "a video run maps the videos' module and FFmpeg's libraries" \
    bash -c 'grep -q vorelint-video <<<"$1" && grep -q libavcodec <<<"$1"' _ "$video"
fi

# The picture tool alone, in a folder of its own: no modules beside it nor installed.
mkdir -p alone/bin
cp "$VORELINT_SHOT" alone/bin/vorelint-shot
shot=$work/alone/bin/vorelint-shot
# Where an installed picture tool finds the module, relative to the prefix.
media_dir=$(sed -n 's/^VORELINT_MEDIA_DIR:[A-Z]*=//p' "$VORELINT_BUILD_DIR/CMakeCache.txt")
check "without the module, a plain picture is the same" \
  bash -c '"$1" 886 alone.png && cmp -s alone.png plain.png' _ "$shot"
job_of() { [[ $1 == video ]] && echo videos || echo "re-plots and vector files"; }
missing="cannot open shared object file: No such file or directory"
# CASE|the module|what its file is|the output's arguments|status|what the message says
cases=(
  "missing|video|none|--video out.webm '' out.png|4|$missing"
  "missing|replot|none|886 out.svg|4|$missing"
  "missing|replot|none|--size 1280x960 886 out.png|4|$missing"
  "missing|video|none|--replay keys.webm out.png|2|$missing"
  "damaged|replot|garbage|886 out.pdf|4|file too short"
  "not ours|video|another library|--video out.mp4 886 out.png|4|it is not one of vorelint's modules"
)
for line in "${cases[@]}"; do
  IFS='|' read -r name kind module arguments expected said <<<"$line"
  file=vorelint-$kind.so
  rm -f alone/bin/*.so out.*
  where=$(cd alone && pwd -P)/$media_dir/$file
  case $module in
    garbage) echo garbage >"alone/bin/$file"; where=$(cd alone/bin && pwd -P)/$file ;;
    "another library")
      cp "$(ldd "$VORELINT_SHOT" | sed -n 's/.*libpng[^ ]* => \([^ ]*\).*/\1/p')" "alone/bin/$file"
      where=$(cd alone/bin && pwd -P)/$file ;;
  esac
  status=0
  eval "\"\$shot\" $arguments" 2>err || status=$?
  check "$name module, $arguments: status $expected (was $status)" test "$status" -eq "$expected"
  check "$name module, $arguments: the message names the module and says \"$said\"" \
    grep -qF "cannot load \"$where\", which makes $(job_of "$kind"): $said" err
  check "$name module, $arguments: nothing is written" test -z "$(ls out.* 2>/dev/null)"
done
finish
