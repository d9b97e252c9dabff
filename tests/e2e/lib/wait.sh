# The one wait of the end-to-end scripts. Sourced.

# Runs "$@" every 50 ms until it succeeds; false once the timeout (seconds, a fraction
# allowed: 0.5, 2.25) has passed.
wait_until() {
  local timeout=$1; shift
  local whole=${timeout%.*} fraction=000000000
  [[ $timeout == *.* ]] && fraction=${timeout#*.}000000000
  local deadline=$(($(date +%s%N) + ${whole:-0} * 1000000000 + 10#${fraction:0:9}))
  until "$@"; do
    (($(date +%s%N) < deadline)) || return 1
    sleep 0.05
  done
}
