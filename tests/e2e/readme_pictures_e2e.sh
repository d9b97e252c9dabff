#!/usr/bin/env bash
# The README's pictures are what the program draws: each picture in docs/ that the README
# shows has the picture tool's command written under it, and drawing it again from that
# command gives the same pixels. A mismatch leaves NAME-actual.png in the test output.
set -euo pipefail
trap 'echo "FAIL: stopped at line $LINENO: $BASH_COMMAND"' ERR
: "${VORELINT_SHOT:?}" "${VORELINT_SOURCE_DIR:?}" "${VORELINT_TEST_OUTPUT:?}"
source "$(dirname "$0")/lib/readme_pictures.sh"
readme=$VORELINT_SOURCE_DIR/README.md
source "$(dirname "$0")/lib/checks.sh"
mkdir -p "$VORELINT_TEST_OUTPUT"

read_picture_commands "$readme"
[[ ${#keys_of[@]} -ge 6 ]] || fail "README.md has ${#keys_of[@]} picture commands, expected at least 6"

# Every picture that the README shows from docs/ has its command.
while IFS= read -r shown; do
  [[ -n "${keys_of[$shown]+set}" ]] || fail "$shown is shown in README.md without a picture command"
done < <(grep -o '](docs/[^)]*\.png)' "$readme" | sed 's/^](//; s/)$//' | sort -u)

check_pictures "$VORELINT_SHOT" "$work" "$VORELINT_SOURCE_DIR" "$VORELINT_TEST_OUTPUT"
finish
