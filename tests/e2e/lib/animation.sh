# Helpers of the scripts that look at animated GIFs: the frames as a viewer shows them,
# and pictures compared by their pixels. Sourced.

# Splits GIF ($1) into whole frames as a viewer shows them, $2/frame-NNNN.png; their
# number in frame_count and their delays, in hundredths of a second, in frame_delays.
gif_frames() {
  local gif=$1 folder=$2
  rm -rf "$folder" && mkdir -p "$folder"
  convert "$gif" -coalesce "$folder/frame-%04d.png" || return 1
  frame_count=$(find "$folder" -name 'frame-*.png' | wc -l)
  read -r -a frame_delays <<<"$(identify -format '%T ' "$gif")"
  ((frame_count > 0 && ${#frame_delays[@]} == frame_count))
}

# The last frame that gif_frames wrote into the folder.
last_frame() { printf '%s/frame-%04d.png' "$1" $((frame_count - 1)); }

# True when the two pictures have the same size and the same pixels.
same_pixels() {
  [[ "$(identify -format '%wx%h' "$1")" == "$(identify -format '%wx%h' "$2")" ]] &&
    [[ "$(compare -metric AE "$1" "$2" null: 2>&1)" == 0 ]]
}
