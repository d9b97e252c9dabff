# What a run of ctest reported, added to the test command's counts. Sourced; the script
# keeps passed, failed (an array of "NAME (STAGE)") and skipped (an array of "NAME
# (STAGE): REASON").

# The reason a test gave for skipping itself, from ctest's LastTest.log ($1): the line
# after "SKIP: " of a script, or the message under GoogleTest's "FILE:LINE: Skipped".
skip_reason() {
  awk -v want="$2" '
    /^[0-9]+\/[0-9]+ Test: / { name = substr($0, index($0, "Test: ") + 6); next }
    name != want || reason != "" { next }
    /^SKIP: / { reason = substr($0, 7) }
    /: Skipped$/ { getline; reason = $0 }
    END { print reason == "" ? "no reason given" : reason }' "$1"
}

# The tests ctest's output ($1) lists as failed, one a line: those under "The following
# tests FAILED:", each "N - NAME (HOW)".
failed_names() {
  awk '/^The following tests FAILED:$/ { listed = 1; next }
       listed && /^[[:space:]]+[0-9]+ - / {
         line = $0; sub(/^[[:space:]]+[0-9]+ - /, "", line); sub(/ \([^()]*\)$/, "", line)
         print line; next }
       { listed = 0 }' "$1"
}

# Adds what ctest said in its output ($1) to the counts, the failed and skipped tests
# named with their stage ($3), the skipped with their reason (from $2); a stage that never
# got to its tests (a build that failed, no tests found) counts as one failure, named so.
count_ctest() {
  local output=$1 details=$2 stage=$3 line bad total name
  line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$output" | tail -1)
  if [[ -z $line ]]; then
    failed+=("its tests, which did not run ($stage)")
    return
  fi
  bad=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+)/\1/' <<<"$line")
  total=$(sed -E 's/.* out of ([0-9]+)/\1/' <<<"$line")
  local names=()
  mapfile -t names < <(sed -n -E 's/^[[:space:]]+[0-9]+ - (.*) \(Skipped\)$/\1/p' "$output")
  for name in "${names[@]}"; do
    skipped+=("$name ($stage): $(skip_reason "$details" "$name")")
  done
  passed=$((passed + total - bad - ${#names[@]}))
  local failures=()
  mapfile -t failures < <(failed_names "$output")
  for name in "${failures[@]}"; do failed+=("$name ($stage)"); done
  # A count that the list does not match (ctest cut short): the rest unnamed.
  for ((name = ${#failures[@]}; name < bad; name++)); do failed+=("a test ctest did not name ($stage)"); done
}
