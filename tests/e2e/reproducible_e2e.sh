#!/usr/bin/env bash
# The build is reproducible: the committed source, cloned into two folders and built as
# released (scripts/build-package) once as here and once with the clock 400 days ahead,
# another time zone, locale and umask and one job, gives byte-identical packages and
# programs, dated by the commit. What differs is explained by diffoscope where it is
# installed (scripts/release installs it), else listed here.
set -euo pipefail
trap 'echo "FAIL: stopped at line $LINENO: $BASH_COMMAND"' ERR
: "${VORELINT_SOURCE_DIR:?}" "${VORELINT_TEST_OUTPUT:?}"
if [[ -n "${VORELINT_SANITIZED:-}" ]]; then
  echo "SKIP: it builds release packages of its own, without the sanitizers; the stage without them runs this"
  exit 77
fi
source=$VORELINT_SOURCE_DIR
mkdir -p "$VORELINT_TEST_OUTPUT"
source "$(dirname "$0")/lib/checks.sh"

commit=$(git -C "$source" rev-parse --verify HEAD 2>/dev/null) ||
  { echo "FAIL: $source is not a git checkout with a commit; the test builds clones of HEAD"; exit 1; }
if [[ -n "$(git -C "$source" status --porcelain --untracked-files=no)" ]]; then
  echo "note: the working tree differs from HEAD; the clones hold only what is committed:" \
    "testing commit $commit, without the uncommitted changes"
fi
epoch=$(git -C "$source" log -1 --format=%ct "$commit")

build() {  # FOLDER [--other-clock]: the package's path in package
  local start=$SECONDS
  package=$(bash "$source/scripts/build-package" "${@:2}" "$source" "$commit" "$1") ||
    { echo "FAIL: the build in $1"; exit 1; }
  echo "built $package in $((SECONDS - start)) s ($(grep '^clock: ' "$1/build.log"))"
}
build "$work/one"
first=$package
build "$work/another/folder/two" --other-clock
second=$package
clock() { sed -n 's/^clock: \([0-9]*\).*/\1/p' "$1/build.log"; }
check "the second build ran with its clock at least 399 days ahead" \
  test $(($(clock "$work/another/folder/two") - $(clock "$work/one"))) -ge $((399 * 86400))

# The bytes: the packages, and the programs as linked, before stripping.
same=1
cmp -s "$first" "$second" || same=0
check "the two packages are byte-identical ($(sha256sum <"$first" | cut -c1-16)...)" test "$same" -eq 1
for program in vorelint vorelint-shot; do
  check "the two builds' $program are byte-identical" \
    cmp -s "$work/one/vorelint/build/$program" "$work/another/folder/two/vorelint/build/$program"
done
if ((!same)); then
  if command -v diffoscope >/dev/null; then
    report=$VORELINT_TEST_OUTPUT/diffoscope.txt
    diffoscope --text "$report" "$first" "$second" >/dev/null 2>&1 || true
    echo "the differences, by diffoscope ($report):"
    head -60 "$report"
  else
    echo "the differences (install diffoscope for a full account):"
    diff <(dpkg-deb -c "$first") <(dpkg-deb -c "$second") | head -30 || true
    (cd "$work" && mkdir -p x1 x2 && dpkg-deb -R "$first" x1 && dpkg-deb -R "$second" x2 &&
      diff -r x1 x2 | head -30) || true
  fi
fi

# Dated by the commit, nowhere by the build's clock.
commit_date() { TZ=UTC date -d "@$epoch" "$@"; }
listing=$(dpkg-deb --fsys-tarfile "$first" | TZ=UTC tar -tv --full-time)
check "every file in the package is dated by the commit ($(commit_date '+%F %T'))" \
  test -z "$(awk -v when="$(commit_date '+%F %T')" '$4 " " $5 != when' <<<"$listing")"
check "the package's archive members are dated by the commit" \
  test "$(TZ=UTC ar tv "$first" 2>/dev/null | awk '{ print $4, $5, $6, $7 }' | sort -u)" \
    == "$(LC_ALL=C commit_date '+%b %e %H:%M %Y' | tr -s ' ')"
dpkg-deb -x "$first" "$work/root"
zcat "$work/root/usr/share/doc/vorelint/changelog.gz" >"$work/changelog"
check "the changelog's newest entry is dated by the commit" \
  test "$(dpkg-parsechangelog -l "$work/changelog" -S Timestamp)" == "$epoch"
for page in man1/vorelint-shot.1 man6/vorelint.6; do
  check "the manual page $page is dated by the commit" \
    grep -qE "^\.TH [^ ]+ [0-9] \"$(commit_date +%F)\" " <(zcat "$work/root/usr/share/man/$page.gz")
done
check "no build folder is named in the package" \
  test -z "$(grep -rlF -e "$work" "$work/root")"
finish
