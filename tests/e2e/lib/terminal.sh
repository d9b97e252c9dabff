# Helpers of the terminal scripts: a tmux server of the script's own, detached sessions
# with no display server at hand, and what their panes show. Sourced; the script sets
# socket (the tmux server's name).

tmx() { tmux -L "$socket" -f /dev/null "$@"; }

source "$(dirname "${BASH_SOURCE[0]}")/wait.sh"

# A detached session of the size running the command, with no display server at hand
# (inside the panes TERM is tmux's own).
start() {
  local name=$1 width=$2 height=$3 command=$4
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u VORELINT_TERMINAL_PIXELS \
    -u VORELINT_TERMINAL_COLORS TERM=xterm-256color tmux -L "$socket" -f /dev/null \
    new-session -d -s "$name" -x "$width" -y "$height" "$command"
}

pane() { tmx capture-pane -p -t "$1" 2>/dev/null; }
pane_says() { pane "$1" | grep -qF -- "$2"; }
pane_format() { tmx display-message -p -t "$1" "$2" 2>/dev/null; }
alternate_is() { [[ $(pane_format "$1" '#{alternate_on}') == "$2" ]]; }
# The program's process in the pane: the descendant of the pane's that runs $VORELINT,
# however many shells stand between (tmux runs the command through the user's login
# shell, and dash, Debian's /bin/sh, does not exec the last command as bash does).
program_pid() {
  local program pids pid
  program=$(readlink -f "$VORELINT")
  pids=$(pane_format "$1" '#{pane_pid}')
  while [[ -n $pids ]]; do
    for pid in $pids; do
      [[ $(readlink "/proc/$pid/exe" 2>/dev/null) == "$program" ]] && { echo "$pid"; return; }
    done
    pids=$(for pid in $pids; do pgrep -P "$pid"; done)
  done
}

# The picture, once there is one, shows something else while it is looked at: the drawing
# goes on.
pane_is_not() { [[ "$(pane "$1")" != "$2" ]]; }
picture_moves() {
  local first; first=$(pane "$1")
  [[ -n "${first//[[:space:]]/}" ]] && wait_until 2 pane_is_not "$1" "$first"
}

# From start-up: "Infinitive cicle" (six rows down) to YES, then GO, which never ends.
endless_go='2222226+426'
