#!/usr/bin/env bash
# What scripts/demo-stage.sh tells of an unpacked stage folder beside its archives: a stage as an
# archive holds it (its tile banks as either layout's, files an ordinary game deleted) is packed; a
# changed map, object file, script or message file, or tile banks of the player's own, is an edit;
# a folder with no file of the stage (the empty folders an ordinary game leaves) holds none. A
# stage packed by pack_stage is then packed.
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

# Each case: a data folder with s1map.bin of RGB565, its stage unpacked from <archive>, then <change>.
unpacked_from() { (cd "$data" && "$unzip" -x "$1" >/dev/null) || fail "cannot unpack $1"; }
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
  "s1map-RGB565.bin|rm -f \$data/s1map/S1-M01.map|packed"
  "s1map-RGB565.bin|find \$data/s1map -type f -delete|none"
  "-|:|none"
  "s1map-RGB565.bin|changed S1-M01.map; pack_stage \$data $native \$data.pack test >/dev/null|packed"
  "s1map-RGB565.bin|changed tile/TILE1.cel; pack_stage \$data $native \$data.pack test >/dev/null|packed"
)
i=0
for c in "${cases[@]}"; do
  IFS='|' read -r archive change expected <<<"$c"
  i=$((i + 1))
  data=$work/$i/data
  mkdir -p "$data" && cp -a "$fixture/s1map-RGB565.bin" "$fixture/s1map-RGB555.bin" "$data/" &&
    cp -a "$data/s1map-RGB565.bin" "$data/s1map.bin" || fail "cannot copy the archives of $fixture"
  [ "$archive" = - ] || unpacked_from "$archive"
  mkdir -p "$data.pack"
  eval "$change" || fail "case $i ($change): the change failed"
  state=$(stage_state "$data" "$unzip" "$work/$i/unpacked") || fail "case $i ($change): stage_state failed"
  [ "$state" = "$expected" ] || fail "case $i, unpacked from $archive, ${change/#:/unchanged}: \"$state\", not \"$expected\""
  echo "unpacked from $archive, ${change/#:/unchanged}: $state"
done
echo "each stage folder told as it is"
