#!/usr/bin/env bash
# scripts/install-deps on a machine of its own making: dpkg-query, id, sudo and apt-get
# are stand-ins that answer as each case needs and write down how they were called, and
# nothing else is on PATH. Without root, and without a sudo that can ask (none there, or
# no terminal to ask on), it ends at once with status 1 and the commands that install the
# missing packages as it would, within 80 columns, before anything is tried; with root or a usable sudo
# it installs just the missing packages; with nothing missing it installs nothing.
set -euo pipefail
: "${VORELINT_SOURCE_DIR:?}"
source "$(dirname "$0")/lib/checks.sh"

# The stand-ins, in a folder of their own per case: $1 the user id, $2 what sudo does
# (none: not there; asks: needs a password; lets: needs none).
machine() {
  local bin=$work/$3/bin
  mkdir -p "$bin"
  ln -s "$(command -v dirname)" "$bin/dirname"
  printf '#!%s\necho %s\n' "$BASH" "$1" >"$bin/id"
  # Installed unless named in MISSING.
  printf '#!%s\n[[ " $MISSING " == *" ${!#} "* ]] || echo -n "install ok installed"\n' "$BASH" >"$bin/dpkg-query"
  printf '#!%s\necho "apt-get $*" >>%q\n' "$BASH" "$work/$3/calls" >"$bin/apt-get"
  local sudo_there=
  case $2 in
    asks) printf '#!%s\necho "sudo $*" >>%q\n[[ $1 != -n ]] || exit 1\n"$@"\n' "$BASH" "$work/$3/calls" >"$bin/sudo" && sudo_there=yes ;;
    lets) printf '#!%s\necho "sudo $*" >>%q\n[[ $1 != -n ]] || shift\n"$@"\n' "$BASH" "$work/$3/calls" >"$bin/sudo" && sudo_there=yes ;;
  esac
  chmod +x "$bin"/{id,dpkg-query,apt-get} ${sudo_there:+"$bin/sudo"}
  touch "$work/$3/calls"
}

# name|user id|sudo|missing packages|expected status|expected calls (; between)|what it says
# (^ between lines, ~ for a backslash; every line within 80 columns)
long="g++ cmake make pkg-config gzip libpng-dev libgif-dev xdg-user-dirs console-data libsdl2-dev"
cases=(
  "no root, no sudo|1000|none|libsdl2-dev console-data|1||missing Debian packages. To install them as root:^  apt-get update^  apt-get install --no-install-recommends ~^    console-data libsdl2-dev^Then run this again; or run it as root, which installs them itself."
  "no root, sudo that asks, no terminal|1000|asks|$long|1|sudo -n true|missing Debian packages. To install them with sudo:^  sudo apt-get update^  sudo apt-get install --no-install-recommends ~^    g++ cmake make pkg-config gzip libpng-dev libgif-dev xdg-user-dirs ~^    console-data libsdl2-dev^Then run this again, or run it in a terminal where sudo can ask for a password."
  "no root, sudo that needs no password|1000|lets|libsdl2-dev console-data|0|sudo -n true;sudo apt-get update -qq;apt-get update -qq;sudo apt-get install -y -qq --no-install-recommends console-data libsdl2-dev;apt-get install -y -qq --no-install-recommends console-data libsdl2-dev|"
  "root|0|none|man-db|0|apt-get update -qq;apt-get install -y -qq --no-install-recommends man-db|"
  "nothing missing, no root, no sudo|1000|none||0||"
)
n=0
for case in "${cases[@]}"; do
  IFS='|' read -r what uid sudo missing expected calls line <<<"$case"
  folder=case$((++n))
  machine "$uid" "$sudo" "$folder"
  status=0
  env -i PATH="$work/$folder/bin" MISSING="$missing" "$BASH" "$VORELINT_SOURCE_DIR/scripts/install-deps" --run \
    </dev/null >"$work/$folder/out" 2>"$work/$folder/err" || status=$?
  actual_calls=$(paste -sd';' "$work/$folder/calls")
  check "$what: status $status, expected $expected" test "$status" -eq "$expected"
  check "$what: calls '$actual_calls', expected '$calls'" test "$actual_calls" == "$calls"
  if [[ -n $line ]]; then
    check "$what: says '$(cat "$work/$folder/err")'" \
      test "$(cat "$work/$folder/err")" == "$(tr '^~' '\n\\' <<<"install-deps: $line")"
    check "$what: within 80 columns" test "$(awk 'length > 80' "$work/$folder/err")" == ""
  else
    check "$what: no complaint ($(cat "$work/$folder/err"))" test ! -s "$work/$folder/err"
  fi
done
finish
