#!/usr/bin/env bash
# The demo's stage in the editor, and the edited stage in an ordinary game, in the data folder and
# prefix scripts/demo.sh made (build/demo/data, build/demo/wineprefix), neither made again:
#   edit-demo.sh        the game with Debug "1", which makes it the editor on the stage folder
#                       s1map/ (scripts/play-demo.sh unpacks the stage there unless it is
#                       unpacked already: edits stay)
#   edit-demo.sh play   packs s1map/ into the stage archive of each pixel layout, s1map-RGB565.bin
#                       and s1map-RGB555.bin (the edited maps and scripts, each with the tile
#                       banks of its layout), and starts the game with Debug "0": the archive of
#                       the stored layout becomes s1map.bin, and a new game unpacks the edited
#                       stage and plays it
# Without a display (DISPLAY) the packing is done and no game starts. The next scripts/demo.sh
# makes the data folder again from demo/, its stage archives included: copy the edited ones
# elsewhere to keep them. VELMORA_DEMO_DATA and VELMORA_DEMO_TOOLS name another data folder and
# another build of the tools (the default: build/demo-tools).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
data=${VELMORA_DEMO_DATA:-$root/build/demo/data}
tools=${VELMORA_DEMO_TOOLS:-$root/build/demo-tools}
mode=${1:-edit}
case $mode in edit|play) ;; *) echo "usage: edit-demo.sh [edit|play]" >&2; exit 2 ;; esac
[ -f "$data/s1map.bin" ] && [ -f "$tools/build.ninja" ] ||
  { echo "edit-demo.sh: no demo data folder yet ($data): scripts/demo.sh makes it" >&2; exit 1; }
source "$root/scripts/ccache-env.sh"
source "$root/scripts/demo-stage.sh"
build_in_turn "$tools" stage_unzip stage_pack >"$tools.edit.log" 2>&1 || { tail -n 20 "$tools.edit.log"; exit 1; }

# pack_layouts: s1map/ packed once per pixel layout, its tile banks replaced by those of the
# layout's archive. A folder whose banks are neither layout's (a stage of the player's own) is
# packed as it is into s1map.bin alone. Both archives are made before either replaces the old one.
pack_layouts() {
  local work layout unpacked
  work=$(mktemp -d "$data.pack.XXXXXX")  # beside the data folder: the archives are moved in whole
  trap 'rm -rf "$work"' EXIT
  unpacked=$(banks_layout "$data" "$tools/tools/stage_unzip" "$work/banks") ||
    { echo "edit-demo.sh: cannot unpack $data/s1map-RGB565.bin and s1map-RGB555.bin" >&2; exit 1; }
  if [ -z "$unpacked" ]; then
    echo "edit-demo: the tile banks of $data/s1map are neither layout's: packed as they are into s1map.bin alone"
    "$tools/tools/stage_pack" "$data" s1map
  else
    for layout in RGB565 RGB555; do
      mkdir -p "$work/$layout/data"
      cp -a "$data/s1map" "$work/$layout/data/"
      rm -rf "$work/$layout/data/s1map/tile"
      cp -a "$work/banks/$layout/s1map/tile" "$work/$layout/data/s1map/"
      "$tools/tools/stage_pack" "$work/$layout/data" s1map >/dev/null
    done
    for layout in RGB565 RGB555; do
      mv -f "$work/$layout/data/s1map.bin" "$data/s1map-$layout.bin"
      echo "edit-demo: $data/s1map packed into s1map-$layout.bin"
    done
    # One of the layouts' archives, which play-demo.sh replaces by the one of the stored layout.
    cp -f "$data/s1map-$unpacked.bin" "$data/s1map.bin"
  fi
  rm -rf "$work"
  trap - EXIT
}

if [ "$mode" = edit ]; then
  debug=1
  echo "edit-demo: the editor on $data/s1map (F3 the map-file dialog and the tile tool, F5 the objects)"
else
  [ -d "$data/s1map" ] || { echo "edit-demo.sh: no stage folder $data/s1map to pack (edit-demo.sh makes it)" >&2; exit 1; }
  pack_layouts
  debug=0
  echo "edit-demo: an ordinary game; a new game plays the packed stage"
fi
[ -n "${DISPLAY:-}" ] || { echo "edit-demo: no display (DISPLAY) to start the game on"; exit 0; }
VELMORA_DEMO_DATA=$data VELMORA_DEMO_TOOLS=$tools exec bash "$root/scripts/play-demo.sh" --debug "$debug"
