# Counted checks of an end-to-end script (verdict.sh) and its scratch folder. Sourced:
# work is a fresh folder, removed at the end.
source "$(dirname "${BASH_SOURCE[0]}")/verdict.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
