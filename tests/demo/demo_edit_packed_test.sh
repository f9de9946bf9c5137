#!/usr/bin/env bash
# scripts/edit-demo.sh play on a data folder whose stage was unpacked for RGB565 and edited (a
# block of cells painted with the rock tile): each layout's archive holds the edit with that
# layout's tile banks, and s1map.bin is one of them (so scripts/play-demo.sh puts the one of the
# stored layout in place). A stage whose banks are its own is packed as it is, the layouts'
# archives kept. A stage folder the archives hold already, or one an ordinary game emptied, is not
# packed again and the archives are kept; an s1map.bin cut short is set aside; layouts' archives
# that cannot be unpacked stop it with a message.
# No run leaves a work folder. The edited data folder stays for the demo's play test.
#   demo_edit_packed_test.sh <native build folder> <demo data folder> <work folder>
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
native=$1 fixture=$2 work=$3
fail() { echo "FAILED: $*"; exit 1; }
unpack() { mkdir -p "$2" && (cd "$2" && "$native/tools/stage_unzip" -x "$1" >/dev/null) || fail "cannot unpack $1"; }
# edit <data folder> [<exit code>]: VELMORA_DEMO_DATA=<data folder> edit-demo.sh play, no display,
# which ends with the exit code (0 unless given), no shell error and no work folder left; its
# output in $work/edit.log.
edit() {
  env -u DISPLAY VELMORA_DEMO_DATA="$1" VELMORA_DEMO_TOOLS="$native" bash "$root/scripts/edit-demo.sh" play \
    >"$work/edit.log" 2>&1
  local rc=$?
  cat "$work/edit.log"
  [ $rc -eq "${2:-0}" ] || fail "edit-demo.sh play ended with $rc"
  ! grep -qE ': line [0-9]+: ' "$work/edit.log" || fail "a shell error"
  [ -z "$(ls -d "$1".* 2>/dev/null)" ] || fail "a work folder is left beside $1: $(ls -d "$1".*)"
}

source "$root/scripts/ccache-env.sh"
source "$root/scripts/demo-stage.sh"
build_in_turn "$native" stage_unzip stage_pack >/dev/null || fail "cannot build stage_unzip and stage_pack in $native"
rm -rf "$work" && mkdir -p "$work" && cp -a "$fixture" "$work/data" || fail "cannot copy $fixture"
data=$work/data
# The stage unpacked for RGB565 as scripts/edit-demo.sh unpacks it for the editor (recorded).
cp -f "$data/s1map-RGB565.bin" "$data/s1map.bin" && unpack_stage "$data" "$native/tools/stage_unzip" "$work/unpack" ||
  fail "cannot unpack the stage"
for layout in RGB565 RGB555; do unpack "$data/s1map-$layout.bin" "$work/demo-$layout"; done
# The cells [20, 24) x [20, 23) of the map get base tile 4 (rock): a map cell is 44 bytes, its
# first int32 the base tile; the rows start at 72, the map's width is the int32 at 8.
python3 - "$data/s1map/S1-M01.map" <<'PAINT' || fail "cannot paint the map"
import struct, sys
path = sys.argv[1]
m = bytearray(open(path, "rb").read())
width = struct.unpack_from("<i", m, 8)[0]
for y in range(20, 23):
    for x in range(20, 24):
        struct.pack_into("<i", m, 72 + (y * width + x) * 44, 4)
open(path, "wb").write(m)
PAINT
cp -a "$data/s1map" "$work/edited"
edit "$data"

for layout in RGB565 RGB555; do
  unpack "$data/s1map-$layout.bin" "$work/packed-$layout"
  diff -r "$work/packed-$layout/s1map/tile" "$work/demo-$layout/s1map/tile" >/dev/null ||
    fail "s1map-$layout.bin does not hold the $layout tile banks"
  diff -r --exclude=tile "$work/packed-$layout/s1map" "$work/edited" >/dev/null ||
    fail "s1map-$layout.bin does not hold the edited stage"
  [ -f "$work/packed-$layout/s1map/lst/S1-M01.lst" ] ||
    fail "s1map-$layout.bin has no lst/ folder, where the editor writes the object list"
done
cmp -s "$data/s1map.bin" "$data/s1map-RGB565.bin" || cmp -s "$data/s1map.bin" "$data/s1map-RGB555.bin" ||
  fail "s1map.bin is neither layout's archive"
echo "the edit packed with each layout's tile banks"

# Tile banks of the player's own: packed as they are, into s1map.bin alone.
own=$work/own
cp -a "$data" "$own" || fail "cannot copy $data"
printf 'x' >>"$own/s1map/tile/TILE1.cel"
edit "$own"
unpack "$own/s1map.bin" "$work/packed-own"
diff -r "$work/packed-own/s1map" "$own/s1map" >/dev/null || fail "s1map.bin does not hold the stage as it is"
for layout in RGB565 RGB555; do
  cmp -s "$own/s1map-$layout.bin" "$data/s1map-$layout.bin" || fail "s1map-$layout.bin was replaced"
done
echo "a stage with tile banks of its own packed as it is"

# Nothing to pack: the stage folder as packed, the empty folders an ordinary game leaves when it
# ends, no folder at all. The archives stay as they are, and it says so.
for left in "as packed" "emptied by a game" missing; do
  again=$work/again-${left// /-}
  rm -rf "$again" && cp -a "$data" "$again" || fail "cannot copy $data"
  case $left in
    "emptied by a game") find "$again/s1map" -type f -delete ;;
    missing) rm -rf "$again/s1map" ;;
  esac
  md5sum "$again"/s1map*.bin >"$work/archives.md5"
  edit "$again"
  md5sum -c --quiet "$work/archives.md5" >/dev/null || fail "$left: an archive was changed"
  grep -q "nothing .*to pack" "$work/edit.log" || fail "$left: edit-demo.sh does not say there is nothing to pack"
  echo "a stage folder $left: nothing packed"
done

# An s1map.bin cut short holds no stage: it is set aside, said so, the layout's archive put in its
# place, and the edit packed as with a whole one.
cut=$work/cut
rm -rf "$cut" && cp -a "$data" "$cut" || fail "cannot copy $data"
printf 'z' >>"$cut/s1map/S1-M01.map"
truncate -s 2000 "$cut/s1map.bin"
edit "$cut"
grep -q "s1map.bin cannot be read (cut short or damaged)" "$work/edit.log" ||
  fail "edit-demo.sh does not say it cannot read the cut s1map.bin"
! grep -qE "an edited stage|another stage than the archives" "$work/edit.log" || fail "the cut s1map.bin taken for a stage"
grep -q "packed into s1map-RGB565.bin" "$work/edit.log" || fail "the edit beside the cut s1map.bin is not packed"
unpack "$cut/s1map.bin" "$work/packed-cut"
cmp -s "$work/packed-cut/s1map/S1-M01.map" "$cut/s1map/S1-M01.map" || fail "s1map.bin does not hold the edit"
[ -f "$(dirname "$cut")"/kept-edits/cut-*/s1map-unreadable.bin ] || fail "the cut s1map.bin is not kept aside"
echo "a cut s1map.bin set aside, the edit packed"

# An archive that cannot be unpacked: a message, exit code 1, the edit kept unpacked.
broken=$work/broken
rm -rf "$broken" && cp -a "$data" "$broken" || fail "cannot copy $data"
printf 'x' >>"$broken/s1map/S1-M01.map"
cp -a "$broken/s1map/S1-M01.map" "$work/broken-edit.map"
head -c 100 "$data/s1map-RGB555.bin" >"$broken/s1map-RGB555.bin"
edit "$broken" 1
grep -q "cannot unpack" "$work/edit.log" || fail "edit-demo.sh does not say it cannot unpack an archive"
cmp -s "$broken/s1map/S1-M01.map" "$work/broken-edit.map" || fail "the edit is gone"
echo "a broken archive refused, the edit kept"
