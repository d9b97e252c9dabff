#!/usr/bin/env bash
# The README's pictures are what the program draws: each picture in docs/ that the README
# shows has the picture tool's command written under it, and drawing it again from that
# command gives the same pixels. A mismatch leaves NAME-actual.png in the test output.
# Each also carries its keys: drawn again from them (vorelint-shot --replay), it is the
# same file byte for byte, and an animation's or a video's keys give its last picture;
# and its words (its Description), which say what its keys' --state holds.
set -euo pipefail
trap 'echo "FAIL: stopped at line $LINENO: $BASH_COMMAND"' ERR
: "${VORELINT_SHOT:?}" "${VORELINT_SOURCE_DIR:?}" "${VORELINT_TEST_OUTPUT:?}"
source "$(dirname "$0")/lib/readme_pictures.sh"
readme=$VORELINT_SOURCE_DIR/README.md
source "$(dirname "$0")/lib/checks.sh"
mkdir -p "$VORELINT_TEST_OUTPUT"

# A README read in a terminal or an editor: no line of 100 characters or more.
long=$(perl -CSD -ne 'chomp; print "$.: $_\n" if length($_) >= 100' "$readme" | head -3)
check "every line of README.md is under 100 characters${long:+; not $long}" test -z "$long"

read_picture_commands "$readme"
[[ ${#keys_of[@]} -ge 6 ]] || fail "README.md has ${#keys_of[@]} picture commands, expected at least 6"

# Every picture that the README shows from docs/ (or links to) has its command.
while IFS= read -r shown; do
  [[ -n "${keys_of[$shown]+set}" ]] || fail "$shown is shown in README.md without a picture command"
done < <(grep -oE '(\]\(|src="|href=")docs/[^)"]*\.(png|svg)' "$readme" | sed -E 's/^(\]\(|src="|href=")//' | sort -u)

check_pictures "$VORELINT_SHOT" "$work" "$VORELINT_SOURCE_DIR" "$VORELINT_TEST_OUTPUT"
for picture in "${!keys_of[@]}"; do
  check "$picture replays to itself" bash -c '"$1" --replay "$2" "$3" && cmp -s "$2" "$3"' _ \
    "$VORELINT_SHOT" "$VORELINT_SOURCE_DIR/$picture" "$work/replayed.${picture##*.}"
  [[ $picture == *.png ]] || continue  # an SVG file holds no words of PNG's
  # Its words: what its keys' state says, and what vorelint-shot --describe prints.
  "$VORELINT_SHOT" --state "${keys_of[$picture]}" "$work/stated.png" >"$work/state.txt"
  check "$picture says in words what its keys' state holds" \
    python3 "$(dirname "$0")/lib/description_check.py" "$VORELINT_SOURCE_DIR/$picture" "$work/state.txt" "${keys_of[$picture]}"
  check "$picture: vorelint-shot --describe prints its words" bash -c \
    '[[ "$("$1" --describe "$2")" == "$(identify -format "%[Description]" "$2")" ]]' _ \
    "$VORELINT_SHOT" "$VORELINT_SOURCE_DIR/$picture"
done
# The animations: drawn again from their commands, the same frames for the same time.
source "$(dirname "$0")/lib/animation.sh"
read_animation_commands "$readme" "$work"
while IFS= read -r shown; do
  [[ -n "${animation_options[$shown]+set}" ]] || fail "$shown is shown in README.md without its command"
done < <(grep -o '](docs/[^)]*\.gif)' "$readme" | sed 's/^](//; s/)$//' | sort -u)
for animation in "${!animation_options[@]}"; do
  IFS='|' read -r every keys picture <<<"${animation_options[$animation]}"
  name=$(basename "$animation" .gif)
  "$VORELINT_SHOT" --gif "$work/$name.gif" --frame-every "$every" "$keys" "$picture" ||
    { fail "$animation: vorelint-shot --gif ended with status $?"; continue; }
  difference=$(animation_difference "$VORELINT_SOURCE_DIR/$animation" "$work/$name.gif" "$work/frames")
  if [[ -n "$difference" ]]; then
    cp "$work/$name.gif" "$VORELINT_TEST_OUTPUT/$name-actual.gif"
    fail "$animation differs from what the program draws: $difference;" \
      "see $VORELINT_TEST_OUTPUT/$name-actual.gif, and scripts/update-pictures"
  else
    echo "ok: $animation"
  fi
  check "$animation replays to its last picture" bash -c '"$1" --replay "$2" "$3" && cmp -s "$4" "$3"' _ \
    "$VORELINT_SHOT" "$VORELINT_SOURCE_DIR/$animation" "$work/replayed.png" "$picture"
done
# The videos: drawn again from their commands, the same file byte for byte (the encoders
# give the same bytes on any machine for the same threads), and their keys give their last
# picture.
videos=0
while IFS= read -r line; do
  [[ "$line" =~ $video_command_pattern ]] || continue
  video=${BASH_REMATCH[1]} keys="${BASH_REMATCH[4]}${BASH_REMATCH[5]}" picture=${BASH_REMATCH[6]}
  videos=$((videos + 1))
  name=$(basename "$video")
  "$VORELINT_SHOT" --video "$work/$name" "$keys" "$work/video-picture.png" ||
    { fail "$video: vorelint-shot --video ended with status $?"; continue; }
  if cmp -s "$VORELINT_SOURCE_DIR/$video" "$work/$name"; then
    echo "ok: $video"
  else
    cp "$work/$name" "$VORELINT_TEST_OUTPUT/actual-$name"
    fail "$video differs from what the program makes; see $VORELINT_TEST_OUTPUT/actual-$name, and scripts/update-pictures"
  fi
  check "$video replays to its last picture" bash -c '"$1" --replay "$2" "$3" && cmp -s "$4" "$3"' _ \
    "$VORELINT_SHOT" "$VORELINT_SOURCE_DIR/$video" "$work/replayed.png" "$VORELINT_SOURCE_DIR/$picture"
done < <(readme_lines "$readme")
((videos > 0)) || fail "README.md shows no video with its command"
while IFS= read -r shown; do
  grep -q "^    build/vorelint-shot --video $shown " "$readme" || fail "$shown is shown in README.md without its command"
done < <(grep -o 'src="docs/[^"]*\.\(webm\|mp4\)"' "$readme" | sed 's/^src="//; s/"$//' | sort -u)
finish
