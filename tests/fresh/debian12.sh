#!/usr/bin/env bash
# A new user's first hour on a fresh Debian 12, run by hand (not by the test command):
# debootstraps a minimal bookworm root (minbase, with git and ca-certificates) in FOLDER,
# clones this project's HEAD into it and there, with Debian's own packages (its Node.js is
# 18) and a normal user made as useradd makes one (Debian's default shell, /bin/sh):
#   1. as the normal user, without sudo: bash scripts/run must end at once, with status 1 and
#      the line that says what to install;
#   2. as root: bash scripts/run, on a terminal of its own with no display: it installs what
#      building and running needs, builds and starts in the terminal, and QUIT (8 6) ends it;
#   3. as the normal user, with sudo there but no terminal: bash scripts/test must end at once
#      with that line too;
#   4. as root, without a terminal and with TERM unset: bash scripts/test;
#   5. as the normal user, in a clone of their own: bash scripts/test again.
# It prints the packages that scripts/run and scripts/test added, with their installed
# sizes, and the closing lines; everything else is in FOLDER/*.log. It ends with status 1
# when any step ended otherwise than said (a test failed among them), and says which.
# Needs root (debootstrap, chroot), the Debian mirror and the npm registry, about 10 GB in
# FOLDER and an hour or two. The environment it is started in stays outside the root
# (TMPDIR and the like name this machine's folders).
# VORELINT_JOBS, where set, goes on to scripts/run and scripts/test there.
#   sudo bash tests/fresh/debian12.sh [FOLDER]      (default: /var/tmp/vorelint-fresh)
set -euo pipefail
trap 'echo "fresh: stopped at line $LINENO: $BASH_COMMAND" >&2' ERR
here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/../.." && pwd)
folder=${1:-/var/tmp/vorelint-fresh}
root=$folder/root
user=newcomer
[[ $(id -u) -eq 0 ]] || { echo "fresh: run this as root (debootstrap and chroot need it)" >&2; exit 1; }
if ! command -v debootstrap >/dev/null; then
  echo "fresh: installing debootstrap"
  { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap; } >/dev/null
fi
commit=$(git -C "$source" rev-parse --verify HEAD)
[[ -z "$(git -C "$source" status --porcelain --untracked-files=no)" ]] ||
  echo "fresh: note: the working tree differs from HEAD; testing commit $commit as committed"

path=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
# A command in the root, with none of this machine's environment but VORELINT_JOBS.
jobs=(${VORELINT_JOBS:+VORELINT_JOBS=$VORELINT_JOBS})
in_root() { env -i HOME=/root PATH=$path "${jobs[@]}" chroot "$root" "$@"; }

# --- The root, its mounts (undone on the way out, with whatever still runs in it).
if [[ -e $root ]]; then
  echo "fresh: $root is there from an earlier run; remove $folder first" >&2
  exit 1
fi
mkdir -p "$folder"
mounted=()
cleanup() {
  local process
  for process in /proc/[0-9]*; do
    [[ $(readlink "$process/root" 2>/dev/null) == "$root" ]] && kill -9 "${process#/proc/}" 2>/dev/null
  done
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount -R "${mounted[$i]}" 2>/dev/null || umount -R -l "${mounted[$i]}"
  done
}
trap cleanup EXIT
trap 'exit 1' TERM INT HUP  # the cleanup on these too
echo "fresh: debootstrap bookworm (minbase, git, ca-certificates) into $root"
debootstrap --variant=minbase --include=git,ca-certificates bookworm "$root" \
  http://deb.debian.org/debian >"$folder/debootstrap.log" 2>&1 ||
  { tail -20 "$folder/debootstrap.log"; echo "fresh: debootstrap failed" >&2; exit 1; }
cp /etc/resolv.conf "$root/etc/resolv.conf"
# This machine's own certificate authorities, where it has any (a network that looks into
# TLS), are trusted in the root too: by the system, and so by apt and git, and by npm.
if compgen -G "/usr/local/share/ca-certificates/*.crt" >/dev/null; then
  cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
  in_root update-ca-certificates >/dev/null 2>&1
  echo "cafile=/etc/ssl/certs/ca-certificates.crt" >"$root/etc/npmrc"
fi
[[ -s $root/etc/hosts ]] || printf '127.0.0.1 localhost\n::1 localhost\n' >"$root/etc/hosts"
mount -t proc proc "$root/proc" && mounted+=("$root/proc")
mount -t sysfs sysfs "$root/sys" && mounted+=("$root/sys")
mount --rbind /dev "$root/dev" && mount --make-rslave "$root/dev" && mounted+=("$root/dev")

as_root() { in_root bash -c "cd /root/vorelint && $1"; }
as_user() { in_root su - "$user" -c "cd vorelint && ${VORELINT_JOBS:+VORELINT_JOBS=$VORELINT_JOBS }$1"; }
packages() { in_root dpkg-query -W -f='${binary:Package} ${Installed-Size}\n' | sort; }
# A step that ended otherwise than it should: said at the end, and the status is 1.
unexpected=()
expect_status() {  # step, expected status, status
  [[ $2 == "$3" ]] || unexpected+=("step $1 ended with status $3, not $2")
}
added() {  # the packages in $2 that $1 has not, as "N packages, S MB installed"
  comm -13 "$1" "$2" >"$2.added"
  awk '{ kib += $2 } END { printf "%d packages, %.0f MB installed", NR, kib / 1024 }' "$2.added"
}

git clone --quiet "$source" "$root/root/vorelint"
git -C "$root/root/vorelint" checkout --quiet --detach "$commit"
in_root useradd -m "$user"  # its shell useradd's default: /bin/sh, which is dash
git clone --quiet "$source" "$root/home/$user/vorelint"
git -C "$root/home/$user/vorelint" checkout --quiet --detach "$commit"
in_root chown -R "$user:$user" "/home/$user/vorelint"
packages >"$folder/packages.base"
echo "fresh: the new root has $(wc -l <"$folder/packages.base") packages; testing $commit;" \
  "$user's shell is $(in_root getent passwd "$user" | cut -d: -f7)"

# --- 1. A normal user, no sudo.
status=0
as_user "bash scripts/run" </dev/null >"$folder/1-user-run.log" 2>&1 || status=$?
echo "fresh: 1. as $user without sudo, scripts/run: status $status: $(tail -1 "$folder/1-user-run.log")"
expect_status 1 1 "$status"
grep -q '^install-deps: missing Debian packages' "$folder/1-user-run.log" ||
  unexpected+=("step 1 did not say what to install")

# --- 2. Root at a terminal: the README's first command.
status=0
env -i HOME=/root PATH=$path TERM=xterm-256color "${jobs[@]}" python3 "$here/run_in_terminal.py" \
  --log "$folder/2-run.log" --when PARAMETERS --type 86 --timeout 3600 -- \
  chroot "$root" bash -c "cd /root/vorelint && bash scripts/run" || status=$?
packages >"$folder/packages.run"
echo "fresh: 2. scripts/run ended with status $status; it added $(added "$folder/packages.base" "$folder/packages.run")"
expect_status 2 0 "$status"
grep -a -o 'run: the programs are[^;]*' "$folder/2-run.log" | head -1 | sed 's/^/fresh:    /'
if grep -a -q 'Thanks for using' "$folder/2-run.log"; then
  echo "fresh:    it started in the terminal, and QUIT left its closing screen there"
else
  unexpected+=("step 2 showed no closing screen")
fi

# --- 3. The normal user, sudo there, no terminal.
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq sudo >"$folder/sudo.log" 2>&1
status=0
as_user "bash scripts/test" </dev/null >"$folder/3-user-test-no-terminal.log" 2>&1 || status=$?
echo "fresh: 3. as $user with sudo but no terminal, scripts/test: status $status:"
expect_status 3 1 "$status"
grep -a '^install-deps:' "$folder/3-user-test-no-terminal.log" | cut -c1-300 | sed 's/^/fresh:    /'
tail -1 "$folder/3-user-test-no-terminal.log" | sed 's/^/fresh:    /'

# --- 4. Root, no terminal, TERM unset: the README's second command.
status=0
as_root "bash scripts/test" </dev/null >"$folder/4-test.log" 2>&1 || status=$?
packages >"$folder/packages.test"
echo "fresh: 4. scripts/test as root, TERM unset, no terminal: status $status; it added" \
  "$(added "$folder/packages.run" "$folder/packages.test")"
expect_status 4 0 "$status"
echo "fresh:    node in the root: $(in_root node --version) ($(in_root dpkg-query -W -f='${Package} ${Version}' nodejs))"
grep -a -E '^(skipped: |[0-9]+ passed, )' "$folder/4-test.log" | sed 's/^/fresh:    /'

# --- 5. The normal user, everything installed.
status=0
as_user "bash scripts/test" </dev/null >"$folder/5-user-test.log" 2>&1 || status=$?
echo "fresh: 5. scripts/test as $user: status $status"
expect_status 5 0 "$status"
grep -a -E '^(note: Chromium|skipped: |[0-9]+ passed, )' "$folder/5-user-test.log" | sed 's/^/fresh:    /'
echo "fresh: du of the root: $(du -sh -x "$root" | cut -f1); logs in $folder"
# Nothing the tests left in the homes or the root's /tmp.
for place in /root /home/$user /tmp; do
  echo "fresh: in $place afterwards: $(in_root find "$place" -mindepth 1 -maxdepth 1 ! -name vorelint -printf '%f ' 2>/dev/null)"
done
if ((${#unexpected[@]} > 0)); then
  printf 'fresh: FAILED: %s\n' "${unexpected[@]}"
  exit 1
fi
echo "fresh: every step ended as it should"
