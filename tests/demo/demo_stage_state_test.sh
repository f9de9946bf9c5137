#!/usr/bin/env bash
# What scripts/demo-stage.sh tells of an unpacked stage folder beside its archives: a stage as an
# archive holds it (its tile banks as either layout's, files an ordinary game deleted) is packed; a
# changed map, object file, script or message file, or tile banks of the player's own, is an edit;
# a folder with no file of the stage (the empty folders an ordinary game leaves) holds none. A
# stage packed by pack_stage is then packed. A folder is judged against the stage it was unpacked
# from: unchanged from archives copied over since (a restore), it is stale; changed, and the
# archives copied over since, which is newer cannot be told; without a record of where it came
# from, only one that an archive holds as it is can be told. An s1map.bin that cannot be read (cut
# short) holds no stage: the folder is judged by the layouts' archives.
#   demo_stage_state_test.sh <native build folder> <demo data folder> <work folder>
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
native=$1 fixture=$2 work=$3
fail() { echo "FAILED: $*"; exit 1; }
source "$root/scripts/ccache-env.sh"
source "$root/scripts/demo-stage.sh"
build_in_turn "$native" stage_unzip stage_pack >/dev/null || fail "cannot build stage_unzip and stage_pack in $native"
unzip=$native/tools/stage_unzip
rm -rf "$work" && mkdir -p "$work" || fail "cannot make $work"

# Another stage's archives, which a case copies over the data folder's as a restore from
# build/demo/kept-edits/ does: the demo's stage with a changed map, packed.
other=$work/other
mkdir -p "$other" && cp -a "$fixture"/s1map*.bin "$other/" && cp -a "$other/s1map-RGB565.bin" "$other/s1map.bin" &&
  (cd "$other" && "$unzip" -x s1map.bin >/dev/null) && printf 'y' >>"$other/s1map/S1-M01.map" &&
  pack_stage "$other" "$native" "$other.pack" test >/dev/null || fail "cannot pack another stage"
restored() { cp -a "$other"/s1map*.bin "$data/"; }
layouts_restored() { cp -a "$other"/s1map-RGB5*.bin "$data/"; }

# Each case: a data folder with s1map.bin of RGB565, its stage unpacked from <archive> as the
# scripts unpack it (recorded; "raw:" as stage_unzip alone, no record), then <change>.
unpacked_from() {
  case $1 in
    raw:*) (cd "$data" && "$unzip" -x "${1#raw:}" >/dev/null) ;;
    *) cp -a "$data/$1" "$data/s1map.bin" && unpack_stage "$data" "$unzip" "$data.unpack" &&
         cp -a "$data/s1map-RGB565.bin" "$data/s1map.bin" && rm -rf "$data.unpack" ;;
  esac || fail "cannot unpack $1"
}
changed() { printf 'x' >>"$data/s1map/$1"; }
cases=(
  "s1map-RGB565.bin|:|packed"
  "s1map-RGB555.bin|:|packed"
  "s1map-RGB565.bin|changed S1-M01.map|edited"
  "s1map-RGB555.bin|changed S1-M01.map|edited"
  "s1map-RGB565.bin|changed S1-M01.npc|edited"
  "s1map-RGB565.bin|changed cod/s1cod.lib|edited"
  "s1map-RGB565.bin|changed cod/stage1.msg|edited"
  "s1map-RGB565.bin|changed tile/TILE1.cel|edited"
  "s1map-RGB565.bin|echo new >\$data/s1map/S1-M02.map|edited"
  "s1map-RGB565.bin|echo left >\$data/s1map/S1-M01.map.tmp|packed"
  "s1map-RGB565.bin|rm -f \$data/s1map/S1-M01.map|packed"
  "s1map-RGB565.bin|find \$data/s1map -type f -delete|none"
  "-|:|none"
  "s1map-RGB565.bin|changed S1-M01.map; pack_stage \$data $native \$data.pack test >/dev/null|packed"
  "s1map-RGB565.bin|changed tile/TILE1.cel; pack_stage \$data $native \$data.pack test >/dev/null|packed"
  "s1map-RGB565.bin|restored|stale"
  "s1map-RGB555.bin|layouts_restored|stale"
  "s1map-RGB565.bin|changed S1-M01.map; restored|diverged"
  "s1map-RGB565.bin|changed S1-M01.map; layouts_restored|diverged"
  "s1map-RGB565.bin|restored; cp -a \$other/s1map/S1-M01.map \$data/s1map/|packed"
  "raw:s1map-RGB565.bin|:|packed"
  "raw:s1map-RGB565.bin|restored|diverged"
  "raw:s1map-RGB565.bin|changed S1-M01.map|diverged"
  "s1map-RGB565.bin|truncate -s 2000 \$data/s1map.bin|packed"
  "s1map-RGB565.bin|changed S1-M01.map; truncate -s 2000 \$data/s1map.bin|edited"
  "s1map-RGB565.bin|changed S1-M01.map; restored; truncate -s 2000 \$data/s1map.bin|diverged"
)
i=0
for c in "${cases[@]}"; do
  IFS='|' read -r archive change expected <<<"$c"
  i=$((i + 1))
  data=$work/$i/data
  mkdir -p "$data" && cp -a "$fixture/s1map-RGB565.bin" "$fixture/s1map-RGB555.bin" "$data/" &&
    cp -a "$data/s1map-RGB565.bin" "$data/s1map.bin" && note_copy "$data" || fail "cannot copy the archives of $fixture"
  [ "$archive" = - ] || unpacked_from "$archive"
  mkdir -p "$data.pack"
  eval "$change" || fail "case $i ($change): the change failed"
  state=$(stage_state "$data" "$unzip" "$work/$i/unpacked") || fail "case $i ($change): stage_state failed"
  [ "$state" = "$expected" ] || fail "case $i, unpacked from $archive, ${change/#:/unchanged}: \"$state\", not \"$expected\""
  echo "unpacked from $archive, ${change/#:/unchanged}: $state"
done
echo "each stage folder told as it is"
