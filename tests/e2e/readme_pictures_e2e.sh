#!/usr/bin/env bash
# The README's pictures are what the program draws: each picture in docs/ that the README
# shows has the picture tool's command written under it, and drawing it again from that
# command gives the same pixels. A mismatch leaves NAME-actual.png in the test output.
set -euo pipefail
trap 'echo "FAIL: stopped at line $LINENO: $BASH_COMMAND"' ERR
: "${VORELINT_SHOT:?}" "${VORELINT_SOURCE_DIR:?}" "${VORELINT_TEST_OUTPUT:?}"
readme=$VORELINT_SOURCE_DIR/README.md
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$VORELINT_TEST_OUTPUT"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Pixels, not bytes: empty when the two pictures are the same, else how they differ.
picture_difference() {
  local size_a size_b count
  size_a=$(identify -format '%wx%h' "$1") size_b=$(identify -format '%wx%h' "$2")
  if [[ "$size_a" != "$size_b" ]]; then echo "it is $size_b, not $size_a"; return; fi
  count=$(compare -metric AE "$1" "$2" null: 2>&1) || true
  [[ "$count" == 0 ]] || echo "$count pixels differ"
}

pattern="^    vorelint-shot ('([^']*)'|([^ ']+)) (docs/[A-Za-z0-9_.-]+\.png)$"
declare -A keys_of
while IFS= read -r line; do
  [[ "$line" =~ $pattern ]] || continue
  keys_of[${BASH_REMATCH[4]}]="${BASH_REMATCH[2]}${BASH_REMATCH[3]}"
done < "$readme"
[[ ${#keys_of[@]} -ge 6 ]] || fail "README.md has ${#keys_of[@]} picture commands, expected at least 6"

# Every picture that the README shows from docs/ has its command.
while IFS= read -r shown; do
  [[ -n "${keys_of[$shown]+set}" ]] || fail "$shown is shown in README.md without a picture command"
done < <(grep -o '](docs/[^)]*\.png)' "$readme" | sed 's/^](//; s/)$//' | sort -u)

for picture in "${!keys_of[@]}"; do
  name=$(basename "$picture" .png)
  actual=$work/$name.png
  status=0
  "$VORELINT_SHOT" "${keys_of[$picture]}" "$actual" || status=$?
  if [[ $status -ne 0 ]]; then
    fail "$picture: vorelint-shot '${keys_of[$picture]}' ended with status $status"
    continue
  fi
  committed=$VORELINT_SOURCE_DIR/$picture
  if [[ ! -f "$committed" ]]; then
    cp "$actual" "$VORELINT_TEST_OUTPUT/$name-actual.png"
    fail "$picture is not in the repository (drawn: $VORELINT_TEST_OUTPUT/$name-actual.png)"
    continue
  fi
  difference=$(picture_difference "$committed" "$actual")
  if [[ -n "$difference" ]]; then
    cp "$actual" "$VORELINT_TEST_OUTPUT/$name-actual.png"
    fail "$picture differs from what the program draws: $difference;" \
      "see $VORELINT_TEST_OUTPUT/$name-actual.png, and scripts/update-pictures"
  else
    echo "ok: $picture"
  fi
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
done
[[ $failures -eq 0 ]] || { echo "$failures failed"; exit 1; }
