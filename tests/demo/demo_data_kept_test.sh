#!/usr/bin/env bash
# scripts/make-demo-data.sh on a data folder beside one it made: nothing is made again (the parts'
# sources did not change), the player's saved games are kept, the rest is the parts' again.
#   demo_data_kept_test.sh <native build folder> <data folder beside the made one>
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
native=$1 data=$2
fail() { echo "FAILED: $*"; exit 1; }

rm -rf "$data" && mkdir -p "$data/save" || fail "cannot make $data"
echo "slot 1" >"$data/save/data1.sav"
echo "an old line" >"$data/error.log"
echo "left over" >"$data/velm.ini"
out=$(bash "$root/scripts/make-demo-data.sh" "$native" "$data" 2>&1) || fail "make-demo-data.sh: $out"
echo "$out"
! grep -q "making the" <<<"$out" || fail "a part was made again although its sources did not change"
[ "$(cat "$data/save/data1.sav" 2>/dev/null)" = "slot 1" ] || fail "the saved game is gone"
[ ! -e "$data/error.log" ] || fail "the old error log was kept"
[ -s "$data/s1map.bin" ] && [ -s "$data/JAN8.FON" ] && [ -s "$data/soundmp3/bk/town.mp3" ] || fail "a part is missing"
cmp -s "$data/velm.ini" "$(dirname "$data")/demo-parts/game/velm.ini" || fail "velm.ini is not the made one"
echo "the saved game kept, nothing made again"
