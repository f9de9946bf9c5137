#!/usr/bin/env bash
# The demo's stage in the editor, and the edited stage in an ordinary game, in the data folder and
# prefix scripts/demo.sh made (build/demo/data, build/demo/wineprefix), neither made again:
#   edit-demo.sh        unpacks s1map.bin into s1map/ unless it is unpacked already (edits stay),
#                       sets Debug to "1" and starts the game, which is then the editor
#   edit-demo.sh play   packs s1map/ into s1map.bin (with the project's archive code, as the game
#                       reads it), sets Debug to "0" and starts the game: a new game unpacks the
#                       edited stage and plays it
# The game reads Debug when it starts. The next scripts/demo.sh makes the data folder again from
# demo/, s1map.bin included: copy an edited s1map.bin elsewhere to keep it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
data=$root/build/demo/data
tools=$root/build/demo-tools
mode=${1:-edit}
case $mode in edit|play) ;; *) echo "usage: edit-demo.sh [edit|play]" >&2; exit 2 ;; esac
[ -f "$data/s1map.bin" ] && [ -f "$tools/build.ninja" ] ||
  { echo "edit-demo.sh: no demo data folder yet ($data): scripts/demo.sh makes it" >&2; exit 1; }
source "$root/scripts/ccache-env.sh"
cmake --build "$tools" -j "${VELMORA_JOBS:-4}" --target stage_unzip stage_pack >"$tools.edit.log" 2>&1 ||
  { tail -n 20 "$tools.edit.log"; exit 1; }

setting() { bash "$root/scripts/demo-wine.sh" reg add "HKCU\\Software\\Velmora\\$1" /ve /d "$2" /f >/dev/null; }
if [ "$mode" = edit ]; then
  if [ ! -f "$data/s1map/cod/s1cod.lib" ]; then
    # The tile banks are edited as the game draws them: of the demo's own archives, the one of
    # the stored pixel layout (play-demo.sh chooses the same); a stage of the player's own as it is.
    vga=$(bash "$root/scripts/demo-wine.sh" reg query 'HKCU\Software\Velmora\vga' /ve 2>/dev/null |
      awk '/REG_SZ/ { print $NF }' | tr -d '\r' | tr '[:lower:]' '[:upper:]')
    layout=RGB555
    { [ -z "$vga" ] || [ "$vga" = RGB565 ]; } && layout=RGB565
    archive=s1map.bin
    if cmp -s "$data/s1map.bin" "$data/s1map-RGB565.bin" || cmp -s "$data/s1map.bin" "$data/s1map-RGB555.bin"; then
      archive=s1map-$layout.bin
    fi
    echo "edit-demo: unpacking $data/$archive"
    (cd "$data" && "$tools/tools/stage_unzip" -x "$archive" >/dev/null)
  fi
  setting Debug 1
  echo "edit-demo: the editor on $data/s1map (F3 the map-file dialog and the tile tool, F5 the objects)"
else
  "$tools/tools/stage_pack" "$data" s1map
  setting Debug 0
  echo "edit-demo: an ordinary game; a new game plays the stage packed into $data/s1map.bin"
fi
[ -n "${DISPLAY:-}" ] || { echo "edit-demo: no display (DISPLAY) to start the game on"; exit 0; }
exec bash "$root/scripts/play-demo.sh"
