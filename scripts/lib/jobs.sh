# How many jobs the builds and tests run at once. Sourced.

# VORELINT_JOBS where it is set, else every processor this process may use (nproc
# honours taskset), at most $1 where given.
vorelint_jobs() {
  local jobs=${VORELINT_JOBS:-}
  if [[ -z $jobs ]]; then
    jobs=$(nproc)
    [[ -n ${1:-} ]] && ((jobs > $1)) && jobs=$1
  elif [[ ! $jobs =~ ^[1-9][0-9]{0,3}$ ]]; then
    echo "VORELINT_JOBS must be a whole number from 1 to 9999, not '$jobs'" >&2
    return 2
  fi
  echo "$jobs"
}
