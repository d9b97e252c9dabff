# The verdict of an end-to-end script, from counted checks. Sourced. fail WHAT says
# "FAIL: WHAT" and counts it; where the script sets fail_stops=1 (each step builds on the
# one before) it ends the script at once. ok WHAT says "ok: WHAT"; check WHAT COMMAND...
# is either, by the command's status; finish ends the script with status 1 if any check
# failed.
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
  if [[ ${fail_stops:-0} == 1 ]]; then finish; fi
}
ok() { echo "ok: $*"; }
check() { local what=$1; shift; if "$@"; then ok "$what"; else fail "$what"; fi; }
finish() { [[ $failures -eq 0 ]] || { echo "$failures failed"; exit 1; }; }
