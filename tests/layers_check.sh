#!/usr/bin/env bash
# The layers include only their own headers and those of the layers below them, as
# docs/DEVELOPING.md draws them, and a face (a folder of src/faces/) takes from the
# core only the seam, the layout and the stateless helpers; a header a layer keeps to
# itself is included by none of the others. Every folder shares one
# include folder (src/), so the compiler would not notice an include that runs back up.
#   bash tests/layers_check.sh [SOURCE_DIR]
set -euo pipefail
src=${1:-$(cd "$(dirname "$0")/.." && pwd)}/src

# Each layer, and the layers it builds on.
declare -A below=(
  [screen]=""
  [numeric]=""
  [program]="screen numeric"
  [files]="screen"
  [faces/memory]="screen"
  [faces/common]="screen files"
  [faces/window]="screen program files faces/common"
  [faces/terminal]="screen program files faces/common"
  [faces/web]="screen program files faces/common"
  [shot]="program screen numeric files faces/memory"
  [icon]="shot program screen numeric files faces/memory"
  [app]="program screen numeric files faces/memory faces/common faces/window faces/terminal faces/web"
)

# What a face takes from the core (src/screen, src/program, src/numeric): the seam, the
# numbers of the layout, and the stateless helpers (the font, code page 437, the picture
# of the screen in its colours, outside text quoted for a message, the rules by which a
# key script is played).
core="screen program numeric"
faces_take=" screen/face.h program/layout.h screen/font.h screen/cp437.h screen/picture.h screen/quoted.h screen/key_player.h "

# Headers a layer shares among its own files only.
own_only=" files/video_encoding.h files/picture_reading.h files/replot_canvas.h "

# The layer of an include: its first folder, or its first two under faces/; a name
# without a folder is a header beside the file.
layer_of() {
  local include=$1 own=$2
  case $include in
    faces/*/*) echo "${include%/*}" | cut -d/ -f1,2 ;;
    */*) echo "${include%%/*}" ;;
    *) echo "$own" ;;
  esac
}

faults=0
for layer in "${!below[@]}"; do
  [[ -d $src/$layer ]] || { echo "layers_check: no folder src/$layer" >&2; exit 1; }
  allowed=" $layer ${below[$layer]} "
  while IFS=: read -r file line include; do
    include=${include#*\"}
    include=${include%\"*}
    target=$(layer_of "$include" "$layer")
    if [[ $allowed != *" $target "* ]]; then
      echo "src/$layer/${file#"$src/$layer/"}:$line: includes \"$include\", of $target, above $layer"
      faults=$((faults + 1))
    elif [[ $layer != "${include%%/*}" && $own_only == *" $include "* ]]; then
      echo "src/$layer/${file#"$src/$layer/"}:$line: includes \"$include\", which src/${include%%/*}/ keeps to its own files"
      faults=$((faults + 1))
    elif [[ $layer == faces/* && " $core " == *" $target "* && $faces_take != *" $include "* ]]; then
      echo "src/$layer/${file#"$src/$layer/"}:$line: includes \"$include\": a face takes from the core only$faces_take"
      faults=$((faults + 1))
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$src/$layer" || true)
done
if ((faults > 0)); then
  echo "layers_check: $faults include(s) against the layering" >&2
  exit 1
fi
echo "layers_check: every layer includes only itself and the layers below it, and every face only the seam, the layout and the stateless helpers of the core"
