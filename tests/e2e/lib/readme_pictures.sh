# Helpers of the scripts that check the README's pictures: the picture commands written
# under them, and drawing them again with a picture tool. Sourced; the script defines
# fail (which counts a failure).

# The README ($1) with each command continued on the next line (" \" at a line's end,
# as a shell reads it) joined into one line.
readme_lines() { sed -e ':a' -e '/ \\$/{N;s/ \\\n */ /;ba' -e '}' "$1"; }

# keys_of[docs/NAME.png]: the keys of each command "    build/vorelint-shot KEYS docs/NAME.png"
# in README ($1), KEYS bare or in single quotes; a re-plot's command has drawing options
# before its keys (options_of[docs/NAME.png], "" for none), and may write docs/NAME.svg.
declare -A keys_of options_of
picture_command_pattern="^    build/vorelint-shot((( --(size|scale|style|dot|mark) [^ ']+| --(rays|figure-only))*)) ('([^']*)'|([^ ']+)) (docs/[A-Za-z0-9_.-]+\.(png|svg))$"
read_picture_commands() {
  local line
  while IFS= read -r line; do
    [[ "$line" =~ $picture_command_pattern ]] || continue
    keys_of[${BASH_REMATCH[9]}]="${BASH_REMATCH[7]}${BASH_REMATCH[8]}"
    options_of[${BASH_REMATCH[9]}]="${BASH_REMATCH[1]# }"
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

# The README's videos: each line "    build/vorelint-shot --video docs/NAME.EXT KEYS
# docs/PICTURE.png": the video ${BASH_REMATCH[1]}, KEYS ${BASH_REMATCH[4]}${BASH_REMATCH[5]}
# (bare or in single quotes), the picture ${BASH_REMATCH[6]}.
video_command_pattern="^    build/vorelint-shot --video (docs/[A-Za-z0-9_.-]+\.(webm|mp4|apng)) ('([^']*)'|([^ ']+)) (docs/[A-Za-z0-9_.-]+\.png)$"

# An SVG picture drawn by librsvg, as a PNG file beside it ($1.png); a PNG file as it is.
as_pixels() {
  if [[ $1 == *.svg ]]; then
    rsvg-convert "$1" -o "$1.png" && echo "$1.png"
  else
    echo "$1"
  fi
}

# Pixels, not bytes: empty when the two pictures are the same, else how they differ.
picture_difference() {
  local size_a size_b count a b
  a=$(as_pixels "$1") b=$(as_pixels "$2")
  set -- "$a" "$b"
  size_a=$(identify -format '%wx%h' "$1") size_b=$(identify -format '%wx%h' "$2")
  if [[ "$size_a" != "$size_b" ]]; then echo "it is $size_b, not $size_a"; return; fi
  count=$(compare -metric AE "$1" "$2" null: 2>&1) || true
  [[ "$count" == 0 ]] || echo "$count pixels differ"
}

# Draws every picture of keys_of with the picture tool $1 in the folder $2 and compares
# it with the one in the source folder $3; a picture that differs is left as
# NAME-actual.png in the folder $4. Prints "ok: PICTURE" for each that matches.
check_pictures() {
  local shot=$1 scratch=$2 source=$3 output=$4 picture name actual status difference options
  for picture in "${!keys_of[@]}"; do
    name=$(basename "$picture")
    name=${name%.*}
    actual=$scratch/$name.${picture##*.}
    status=0
    read -r -a options <<<"${options_of[$picture]}"
    "$shot" "${options[@]}" "${keys_of[$picture]}" "$actual" 2>/dev/null || status=$?
    if [[ $status -ne 0 ]]; then
      fail "$picture: $shot '${keys_of[$picture]}' ended with status $status"
      continue
    fi
    if [[ ! -f "$source/$picture" ]]; then
      cp "$actual" "$output/$name-actual.${picture##*.}"
      fail "$picture is not in the repository (drawn: $output/$name-actual.${picture##*.})"
      continue
    fi
    difference=$(picture_difference "$source/$picture" "$actual")
    if [[ -n "$difference" ]]; then
      cp "$actual" "$output/$name-actual.${picture##*.}"
      fail "$picture differs from what $shot draws: $difference;" \
        "see $output/$name-actual.${picture##*.}, and scripts/update-pictures"
    else
      echo "ok: $picture"
    fi
  done
}
