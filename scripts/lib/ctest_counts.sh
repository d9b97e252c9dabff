# What a run of ctest reported, added to the test command's counts. Sourced; the script
# keeps passed, failed and skipped (an array of "NAME (STAGE): REASON").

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

# Adds what ctest said in its output ($1) to the counts, the skipped tests named with
# their stage ($3) and reason (from $2); a stage that never got to its tests (a build that
# failed, no tests found) counts as one failure.
count_ctest() {
  local output=$1 details=$2 stage=$3 line bad total name
  line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$output" | tail -1)
  if [[ -z $line ]]; then
    failed=$((failed + 1))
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
  failed=$((failed + bad))
}
