#!/usr/bin/env bash
# An edit kept in build/demo/kept-edits/ by scripts/make-demo-data.sh (scripts/demo.sh), copied
# back into the data folder as its line says, plays and edits again whatever the game before left
# in the stage folder: the stage a new game unpacked, one the editor unpacked, one a title quit
# emptied, or none; whether the whole kept folder or only the two layouts' archives are copied
# back. A stage folder holding an edit of its own when the archives are copied over is kept
# aside, not packed over them, and the script says where. The game is a stub that records where it
# was started; what a new game does (s1map.bin unpacked over the stage folder) is done here.
#   demo_restore_kept_test.sh <arch> <wine prefix> <native build folder> <work folder>
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
arch=$1 prefix=$2 native=$3 work=$4
export VELMORA_DEMO_TOOLS=$native
fail() { echo "FAILED: $*"; [ -f "$work/play.log" ] && sed 's/^/  script: /' "$work/play.log"; exit 1; }
run=(bash "$root/scripts/wine-run.sh" --arch "$arch" --prefix "$prefix")
unpack() { mkdir -p "$2" && (cd "$2" && "$native/tools/stage_unzip" -x "$1" >/dev/null) || fail "cannot unpack $1"; }

rm -rf "$work" && mkdir -p "$work" || fail "cannot make $work"
source "$root/tests/demo/stub_game_display.sh"
stub_game_display "$work" "$prefix"
for name in Debug vga Fullscreen; do "${run[@]}" reg delete "HKCU\\Software\\Velmora\\$name" /f >/dev/null 2>&1; done
"${run[@]}" reg add 'HKCU\Software\Velmora\vga' /ve /d RGB565 /f >/dev/null &&
  "${run[@]}" reg add 'HKCU\Software\Velmora\Fullscreen' /ve /d 0 /f >/dev/null || fail "cannot store the settings"

data=$work/data
# play <debug>: scripts/play-demo.sh on the data folder, as scripts/edit-demo.sh (1) or
# scripts/demo.sh (0) start it; its output in play.log.
play() {
  rm -f "$data/started.txt"
  bash "$root/scripts/play-demo.sh" --debug "$1" --arch "$arch" --prefix "$prefix" "$work/game.bat" "$data" \
    >"$work/play.log" 2>&1 || fail "play-demo.sh --debug $1 ended with $?"
  [ -f "$data/started.txt" ] || fail "play-demo.sh --debug $1 did not start the game"
  ! grep -qE ': line [0-9]+: ' "$work/play.log" || fail "a shell error"
}
new_game() { unpack "$data/s1map.bin" "$data"; }
title_quit() { find "$data/s1map" -type f -delete; }
# paint <tile>: the editor's save of the cells [20, 24) x [20, 23) painted with base tile <tile> (a
# map cell is 44 bytes, its first int32 the base tile; the rows start at 72, the width at 8).
paint() {
  python3 - "$data/s1map/S1-M01.map" "$1" <<'PAINT' || fail "cannot paint the map"
import struct, sys
path, tile = sys.argv[1], int(sys.argv[2])
m = bytearray(open(path, "rb").read())
width = struct.unpack_from("<i", m, 8)[0]
for y in range(20, 23):
    for x in range(20, 24):
        struct.pack_into("<i", m, 72 + (y * width + x) * 44, tile)
open(path, "wb").write(m)
PAINT
}
# shows <map> <what>: the stage folder's map is <map>.
shows() { cmp -s "$data/s1map/S1-M01.map" "$1" || fail "$2: the stage folder does not hold the kept edit"; }

# The edit: the editor, the map painted with water and saved, packed by edit-demo.sh play, played.
bash "$root/scripts/make-demo-data.sh" "$native" "$data" >"$work/play.log" 2>&1 || fail "make-demo-data.sh failed"
play 1
paint 5
cp -a "$data/s1map/S1-M01.map" "$work/edited.map"
env -u DISPLAY VELMORA_DEMO_DATA="$data" bash "$root/scripts/edit-demo.sh" play >"$work/play.log" 2>&1 ||
  fail "edit-demo.sh play failed"
play 0
new_game
shows "$work/edited.map" "the edit played"
# scripts/demo.sh again: the data folder made again, the edit kept, and the line says how to get it back.
bash "$root/scripts/make-demo-data.sh" "$native" "$data" >"$work/make.log" 2>&1 || fail "make-demo-data.sh failed"
kept=$(sed -n 's/.* is kept in \([^;]*\);.*/\1/p' "$work/make.log")
[ -d "$kept" ] || { cat "$work/make.log"; fail "make-demo-data.sh does not say where it kept the edit"; }
grep -qF "cp -a $kept/. $data/" "$work/make.log" || { cat "$work/make.log"; fail "the line does not say how to get the edit back"; }
for layout in RGB565 RGB555; do
  unpack "$kept/s1map-$layout.bin" "$work/kept-$layout"
  cmp -s "$work/kept-$layout/s1map/S1-M01.map" "$work/edited.map" || fail "$kept/s1map-$layout.bin does not hold the edit"
done
cp -a "$data" "$work/made-again"
cp -a "$kept" "$work/kept"

# Each case: what the game before the copy left in the stage folder, what is copied back (the whole
# kept folder, or the two layouts' archives), and what comes next: an ordinary game, the editor,
# or edit-demo.sh play and then an ordinary game.
before_game() { play 0; new_game; }
before_editor() { play 1; }
before_quit() { play 0; new_game; title_quit; }
before_none() { :; }
before_own_edit() { play 1; paint 4; cp -a "$data/s1map/S1-M01.map" "$work/own.map"; }
copy_whole() { cp -a "$kept/." "$data/"; }
copy_two() { cp -a "$kept/s1map-RGB565.bin" "$kept/s1map-RGB555.bin" "$data/"; }
then_play() { play 0; new_game; }
then_edit() { play 1; }
then_pack() {
  env -u DISPLAY VELMORA_DEMO_DATA="$data" bash "$root/scripts/edit-demo.sh" play >"$work/play.log" 2>&1 ||
    fail "edit-demo.sh play failed"
  cmp -s "$data/s1map-RGB565.bin" "$kept/s1map-RGB565.bin" || fail "edit-demo.sh play packed over the kept edit"
  play 0
  new_game
}
cases=(
  "game|whole|play" "game|whole|edit" "game|whole|pack" "game|two|play" "game|two|pack"
  "editor|whole|play" "editor|two|edit" "quit|whole|edit" "none|two|play" "own_edit|whole|play"
)
for c in "${cases[@]}"; do
  IFS='|' read -r before copy next <<<"$c"
  what="${before/_/ } before, the $copy kept edit copied back, then $next"
  rm -rf "$data" "$work"/kept-edits && cp -a "$work/made-again" "$data" && mkdir -p "$work/kept-edits" &&
    cp -a "$work/kept" "$kept" || fail "$what: cannot copy the data folder"
  "before_$before"
  "copy_$copy"
  "then_$next"
  shows "$work/edited.map" "$what"
  # The editor unpacks s1map.bin after a stale folder is removed: no line says the archives are played.
  if [ "$next" = edit ]; then
    ! grep -q "the archives are played" "$work/play.log" || fail "$what: the editor's line says the archives are played"
    [ "$before" != game ] || grep -q "removed; the editor gets s1map.bin unpacked" "$work/play.log" ||
      fail "$what: play-demo.sh does not say the editor gets s1map.bin unpacked"
  fi
  ! grep -q "packed first" "$work/play.log" || fail "$what: the stage folder before was packed over the kept edit"
  for layout in RGB565 RGB555; do
    cmp -s "$data/s1map-$layout.bin" "$kept/s1map-$layout.bin" || fail "$what: s1map-$layout.bin is not the kept one"
  done
  if [ "$before" = own_edit ]; then
    # The stage folder's own edit is kept aside, packed, and the line says where.
    aside=$(sed -n 's/.*packed into the archives of \([^;]*\);.*/\1/p' "$work/play.log")
    [ -d "$aside" ] || fail "$what: play-demo.sh does not say where it kept the stage folder's edit"
    unpack "$aside/s1map-RGB565.bin" "$work/aside"
    cmp -s "$work/aside/s1map/S1-M01.map" "$work/own.map" || fail "$what: $aside does not hold the stage folder's edit"
    rm -rf "$work/aside"
  fi
  echo "$what: the kept edit"
done
echo "a kept edit copied back plays and edits again"
