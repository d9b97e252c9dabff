# Counted checks of an end-to-end script and its scratch folder. Sourced: work is a fresh
# folder, removed at the end; check WHAT COMMAND... prints "ok: WHAT" or "FAIL: WHAT";
# finish ends the script with status 1 if any check failed.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() { local what=$1; shift; if "$@"; then echo "ok: $what"; else fail "$what"; fi; }
finish() { [[ $failures -eq 0 ]] || { echo "$failures failed"; exit 1; }; }
