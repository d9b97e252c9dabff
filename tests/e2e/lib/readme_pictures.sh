# Helpers of the scripts that check the README's pictures: the picture commands written
# under them, and drawing them again with a picture tool. Sourced; the script defines
# fail (which counts a failure).

# The README ($1) with each command continued on the next line (" \" at a line's end,
# as a shell reads it) joined into one line.
readme_lines() { sed -e ':a' -e '/ \\$/{N;s/ \\\n */ /;ba' -e '}' "$1"; }

# keys_of[docs/NAME.png]: the keys of each command "    build/vorelint-shot KEYS docs/NAME.png"
# in README ($1), KEYS bare or in single quotes.
declare -A keys_of
read_picture_commands() {
  local pattern="^    build/vorelint-shot ('([^']*)'|([^ ']+)) (docs/[A-Za-z0-9_.-]+\.png)$" line
  while IFS= read -r line; do
    [[ "$line" =~ $pattern ]] || continue
    keys_of[${BASH_REMATCH[4]}]="${BASH_REMATCH[2]}${BASH_REMATCH[3]}"
  done < <(readme_lines "$1")
}

# The README's animations: each line "    build/vorelint-shot --gif docs/NAME.gif [--frame-every
# N] KEYS docs/PICTURE.png", KEYS bare or in single quotes. animation_options[docs/NAME.gif]
# holds the arguments that draw it again (the picture in the folder $2).
declare -A animation_options
read_animation_commands() {
  local readme=$1 scratch=$2 line
  local pattern="^    build/vorelint-shot --gif (docs/[A-Za-z0-9_.-]+\.gif)( --frame-every ([0-9]+))? ('([^']*)'|([^ ']+)) docs/([A-Za-z0-9_.-]+\.png)$"
  while IFS= read -r line; do
    [[ "$line" =~ $pattern ]] || continue
    animation_options[${BASH_REMATCH[1]}]="${BASH_REMATCH[3]:-2000}|${BASH_REMATCH[5]}${BASH_REMATCH[6]}|$scratch/${BASH_REMATCH[7]}"
  done < <(readme_lines "$readme")
}

# Pixels, not bytes: empty when the two pictures are the same, else how they differ.
picture_difference() {
  local size_a size_b count
  size_a=$(identify -format '%wx%h' "$1") size_b=$(identify -format '%wx%h' "$2")
  if [[ "$size_a" != "$size_b" ]]; then echo "it is $size_b, not $size_a"; return; fi
  count=$(compare -metric AE "$1" "$2" null: 2>&1) || true
  [[ "$count" == 0 ]] || echo "$count pixels differ"
}

# Draws every picture of keys_of with the picture tool $1 in the folder $2 and compares
# it with the one in the source folder $3; a picture that differs is left as
# NAME-actual.png in the folder $4. Prints "ok: PICTURE" for each that matches.
check_pictures() {
  local shot=$1 scratch=$2 source=$3 output=$4 picture name actual status difference
  for picture in "${!keys_of[@]}"; do
    name=$(basename "$picture" .png)
    actual=$scratch/$name.png
    status=0
    "$shot" "${keys_of[$picture]}" "$actual" || status=$?
    if [[ $status -ne 0 ]]; then
      fail "$picture: $shot '${keys_of[$picture]}' ended with status $status"
      continue
    fi
    if [[ ! -f "$source/$picture" ]]; then
      cp "$actual" "$output/$name-actual.png"
      fail "$picture is not in the repository (drawn: $output/$name-actual.png)"
      continue
    fi
    difference=$(picture_difference "$source/$picture" "$actual")
    if [[ -n "$difference" ]]; then
      cp "$actual" "$output/$name-actual.png"
      fail "$picture differs from what $shot draws: $difference;" \
        "see $output/$name-actual.png, and scripts/update-pictures"
    else
      echo "ok: $picture"
    fi
  done
}
