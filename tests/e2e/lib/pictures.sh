# The pictures folder of a script's own, in its scratch folder work, as xdg-user-dir finds
# it with XDG_CONFIG_HOME=$work/config; and the screenshots and recordings that come into
# it. Sourced once work is set; the script defines fail.
pictures=$work/Pictures
mkdir -p "$pictures" "$work/config"
echo "XDG_PICTURES_DIR=\"$pictures\"" >"$work/config/user-dirs.dirs"

# A file in the pictures folder newer than $work/mark (not the hidden one being written),
# in new_file.
new_file_came() {
  local files
  mapfile -t files < <(find "$pictures" -maxdepth 1 -name 'vorelint-*.*' -newer "$work/mark" | sort)
  ((${#files[@]} > 0)) && new_file=${files[-1]}
}
# Waits for it (a screenshot, a recording: $1); the mark then moves on.
wait_for_new() {
  wait_until 10 new_file_came ||
    fail "no new $1 in $pictures${window:+ (title: $(xdotool getwindowname "$window" 2>/dev/null))}"
  : >"$work/mark"
}

# The number of screenshots in the folder, and the newest.
screenshots() { find "$pictures" -maxdepth 1 -name 'vorelint-*.png' | wc -l; }
screenshot_count_is() { [[ $(screenshots) == "$1" ]]; }
newest() { ls -t "$pictures"/vorelint-*.png | head -1; }
