#!/usr/bin/env bash
# Runs a test with a HOME and a TMPDIR of its own, made for it and removed after it, so
# that what the test and the programs it starts keep there (a browser's profile, a
# terminal emulator's settings, lintian's caches, Mesa's shader cache, which looks past
# HOME to the user's home unless XDG_CACHE_HOME says where, tmux's sockets) never stays
# in the user's; then ends
# whatever the test started that still runs (a server, a pane's shell), found by the mark
# its environment carries, and says so. Ends with the test's status.
# VORELINT_TEST_DEADLINE, where set, is the seconds the test may take: past them it is
# ended, and all of the above done still (ctest's own timeout, which must be longer, kills
# this script outright, and what the test left would stay).
#   scratch_run.sh COMMAND...
set -u
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vorelint-test-XXXXXX") || exit 1
mkdir "$scratch/home" "$scratch/tmp"
mark="VORELINT_TEST_SCRATCH=$scratch"

# The processes of the test still running: their environment has the mark.
left_behind() {
  grep -lsxzF -e "$mark" /proc/[0-9]*/environ | cut -d/ -f3
}

end_left_behind() {
  local pids pid said=""
  pids=$(left_behind)
  [[ -z $pids ]] && return
  for pid in $pids; do
    said+="$({ tr '\0' ' ' <"/proc/$pid/cmdline"; } 2>/dev/null | cut -c1-60)($pid); "
  done
  echo "scratch_run: ending what the test left running: $said"
  kill -TERM $pids 2>/dev/null
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    [[ -z $(left_behind) ]] && return
    sleep 0.1
  done
  kill -KILL $(left_behind) 2>/dev/null
}

deadline=()
[[ -n ${VORELINT_TEST_DEADLINE:-} ]] && deadline=(timeout -k 10 "$VORELINT_TEST_DEADLINE")
# The mark is the test's alone: none of this script's own commands carry it.
VORELINT_TEST_SCRATCH=$scratch HOME=$scratch/home TMPDIR=$scratch/tmp TMUX_TMPDIR=$scratch/tmp \
  XDG_CACHE_HOME=$scratch/home/.cache XDG_CONFIG_HOME=$scratch/home/.config \
  XDG_DATA_HOME=$scratch/home/.local/share "${deadline[@]}" "$@" &
test_pid=$!
trap 'kill -TERM "$test_pid" 2>/dev/null' TERM INT HUP
status=0
wait "$test_pid" || status=$?
# wait returns early when a signal came: the test is then ended and waited for.
while kill -0 "$test_pid" 2>/dev/null; do wait "$test_pid" || status=$?; done
if ((${#deadline[@]} && (status == 124 || status == 137))); then
  echo "scratch_run: FAIL: the test ran past its $VORELINT_TEST_DEADLINE seconds and was ended"
fi
end_left_behind
chmod -R u+rwx "$scratch" 2>/dev/null  # folders a test made unwritable
rm -rf "$scratch"
exit "$status"
