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
#                       stage and plays it. A stage folder its archives hold already, or one an
#                       ordinary game emptied when it ended, is not packed: the archives (with
#                       the edit packed last) are played as they are. Nor is one left unchanged
#                       from archives copied over it since, or an edit of other archives than
#                       those there now (kept aside: scripts/play-demo.sh)
# Without a display (DISPLAY) the packing is done and no game starts. The next scripts/demo.sh
# makes the data folder again from demo/, its stage archives included, after copying what was
# changed there into build/demo/kept-edits/ (scripts/make-demo-data.sh), whose line says how to
# copy it back. VELMORA_DEMO_DATA and VELMORA_DEMO_TOOLS name another data folder and another
# build of the tools (the default: build/demo-tools).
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

if [ "$mode" = edit ]; then
  debug=1
  echo "edit-demo: the editor on $data/s1map (F3 the map-file dialog and the tile tool, F5 the objects)"
else
  work=$(mktemp -d "$data.pack.XXXXXX")  # beside the data folder: the archives are moved in whole
  trap 'rm -rf "$work"' EXIT
  # A cut or damaged s1map.bin holds no stage (play-demo.sh then puts the stored layout's in place).
  set_aside_unreadable "$data" "$tools/tools/stage_unzip" RGB565 edit-demo ||
    { echo "edit-demo.sh: cannot set aside the unreadable $data/s1map.bin" >&2; exit 1; }
  settle_stage "$data" "$tools" "$work" edit-demo ||
    { echo "edit-demo.sh: cannot unpack the stage archives of $data" >&2; exit 1; }
  case $stage_settled in
    edited) pack_stage "$data" "$tools" "$work" edit-demo ;;
    packed) echo "edit-demo: $data/s1map is the stage its archives hold already: nothing to pack" ;;
    none) echo "edit-demo: nothing unpacked to pack in $data/s1map (an ordinary game deletes the stage it" \
      "unpacked when it ends): the stage archives, with the edit packed last if any, are played as they are" ;;
    *) echo "edit-demo: nothing to pack: the stage archives are played as they are" ;;
  esac
  rm -rf "$work"
  trap - EXIT
  debug=0
  echo "edit-demo: an ordinary game; a new game plays the packed stage"
fi
[ -n "${DISPLAY:-}" ] || { echo "edit-demo: no display (DISPLAY) to start the game on"; exit 0; }
VELMORA_DEMO_DATA=$data VELMORA_DEMO_TOOLS=$tools exec bash "$root/scripts/play-demo.sh" --debug "$debug"
