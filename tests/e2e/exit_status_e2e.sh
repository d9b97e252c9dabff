#!/usr/bin/env bash
# The exit statuses of the picture tools, native and for node (the web build's, where it
# is built): 0 done, 2 a bad command line or input, 3 the poll limit, 4 an output that
# could not be written (the picture, the GIF, standard output). A closed standard output
# fails only where something had to go there. (1, "Illegal function call", no key script
# reaches: the program never passes a service a value out of its range.)
set -euo pipefail
: "${VORELINT_SHOT:?the picture tool}"
here=$(dirname "$0")
source "$here/lib/checks.sh"

# The one table, the same in both manual pages.
status_table() { sed -n '/^\.SH EXIT STATUS/,/^\.\(SH\|PP\)/p' "$1" | sed '$d'; }
man_pages=${VORELINT_SOURCE_DIR:-$here/../..}/man
check "the manual pages give the same table of exit statuses" \
  eval '[[ -n "$(status_table "$man_pages/vorelint.6")" &&
    "$(status_table "$man_pages/vorelint.6")" == "$(status_table "$man_pages/vorelint-shot.1")" ]]'

"$VORELINT_SHOT" 886 "$work/886.png"
# A picture without keys, and one whose keys wait 10^18 polls in the endless cycle.
python3 - "$work" <<'PYTHON'
import struct, sys, zlib
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
start = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 4, 3, 0, 0, 0))
open(sys.argv[1] + "/plain.png", "wb").write(start + chunk(b"IEND", b""))
keys = chunk(b"tEXt", b"vorelint keys\0" + b"2222226+426<after 999999999999999999>x")
open(sys.argv[1] + "/waits.png", "wb").write(start + keys + chunk(b"IEND", b""))
PYTHON

# STATUS|WHAT|STANDARD OUTPUT (terminal: as the test has it, closed, full)|ARGUMENTS...
# (OUT is the picture, NONE a folder that does not exist); "native" or "node" after the
# status: that tool only.
cases=(
  "0|a picture|terminal|886 OUT"
  "0|standard output closed, nothing to write there|closed|886 OUT"
  "0|--state|terminal|--state 886 OUT"
  "0|--replay|closed|--replay $work/886.png OUT"
  "2|an unknown option|terminal|--fast 886 OUT"
  "2|bad keys|terminal|88<x> OUT"
  "2|a picture without keys|terminal|--replay $work/plain.png OUT"
  "2|the GIF the picture's file|terminal|--gif OUT 886 OUT"
  "2 node|--gif, which only the native tool makes|terminal|--gif $work/o.gif 886 OUT"
  "2 node|an SVG file, which only the native tool makes|terminal|886 $work/o.svg"
  "3|the poll limit|terminal|--max-polls 1000 2222226+426 OUT"
  "3|a replay waiting longer than --max-polls|terminal|--max-polls 1000 --replay $work/waits.png OUT"
  "4|the picture in a folder that is not there|terminal|886 NONE/out.png"
  "4 native|the GIF in a folder that is not there|terminal|--gif NONE/o.gif 886 OUT"
  "4|--state, standard output closed|closed|--state 886 OUT"
  "4|--state, standard output full|full|--state 886 OUT"
  "4|--help, standard output full|full|--help"
  "4|--version, standard output closed|closed|--version"
  "4 native|the picture on /dev/stdout, standard output closed|closed|886 /dev/stdout"
  "4 native|the GIF on /dev/stdout, standard output closed|closed|--gif /dev/stdout 886 OUT"
  "4 native|the video on /dev/stdout, standard output closed|closed|--video /dev/stdout --video-format webm 886 OUT"
)

# The tool (the command in run) ends with the case's status; its picture is written with
# statuses 0 and 3, and never where the command line or the input was refused.
exits_with() {
  local expected=$1 output=$2 status=0 argument
  shift 2
  local command=("${run[@]}")
  for argument in "$@"; do
    argument=${argument//OUT/$work/out.png}
    command+=("${argument//NONE/$work/none}")
  done
  rm -f "$work/out.png"
  case $output in
    terminal) "${command[@]}" >"$work/stdout" 2>"$work/stderr" || status=$? ;;
    closed) "${command[@]}" >&- 2>"$work/stderr" || status=$? ;;
    full) "${command[@]}" >/dev/full 2>"$work/stderr" || status=$? ;;
  esac
  if ((status != expected)); then
    echo "  status $status, expected $expected: $(head -c 300 "$work/stderr")"
    return 1
  fi
  if [[ $expected == [03] && " $* " == *" OUT "* && ! -s $work/out.png ]]; then
    echo "  no picture written"
    return 1
  fi
  if [[ $expected == 2 && -e $work/out.png ]]; then
    echo "  a picture was written"
    return 1
  fi
}

tools=(native)
node_tool=${VORELINT_WEB_BUILD:-}/vorelint-shot.js
if [[ -f $node_tool ]] && command -v node >/dev/null; then
  tools+=(node)
else
  echo "note: no picture tool for node here ($node_tool): the native tool's statuses only"
fi
for tool in "${tools[@]}"; do
  if [[ $tool == native ]]; then run=("$VORELINT_SHOT"); else run=(node "$node_tool"); fi
  for entry in "${cases[@]}"; do
    IFS='|' read -r status what output arguments <<<"$entry"
    if [[ $status == *" "* ]]; then
      [[ ${status#* } == "$tool" ]] || continue
      status=${status% *}
    fi
    read -r -a words <<<"$arguments"
    check "$tool: $status for $what" exits_with "$status" "$output" "${words[@]}"
  done
done
finish
