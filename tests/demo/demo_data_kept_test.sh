#!/usr/bin/env bash
# scripts/make-demo-data.sh on a data folder beside one it made: nothing is made again (the parts'
# sources did not change), the player's saved games are kept, the rest is the parts' again, and
# what the player changed (a table, a stage edited and not packed) is copied aside first, while a
# stage unpacked as its archive holds it is not, however the folders are named (scripts/demo.sh
# names them relative to the clone).
#   demo_data_kept_test.sh <native build folder> <data folder beside the made one>
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
native=$(realpath "$1") data=$(realpath -m "$2")
fail() { echo "FAILED: $*"; exit 1; }

rm -rf "$data" && mkdir -p "$data/save" || fail "cannot make $data"
echo "slot 1" >"$data/save/data1.sav"
echo "an old line" >"$data/error.log"
echo "left over" >"$data/velm.ini"
parts=$(dirname "$data")/demo-parts
kept_root=$(dirname "$data")/kept-edits
rm -rf "$kept_root"
# unpack <folder>: the demo's stage unpacked into <folder>/s1map, as an ordinary game unpacks it
unpack() { mkdir -p "$1" && (cd "$1" && "$native/tools/stage_unzip" -x "$parts/game/s1map.bin" >/dev/null); }
unpack "$data" || fail "cannot unpack the demo's stage"
map=$(cd "$data" && find s1map -name '*.map' | head -n1)
[ -n "$map" ] || fail "no map in the demo's stage"
printf 'x' >>"$data/$map"
out=$(bash "$root/scripts/make-demo-data.sh" "$native" "$data" 2>&1) || fail "make-demo-data.sh: $out"
echo "$out"
! grep -q "making the" <<<"$out" || fail "a part was made again although its sources did not change"
[ "$(cat "$data/save/data1.sav" 2>/dev/null)" = "slot 1" ] || fail "the saved game is gone"
[ ! -e "$data/error.log" ] || fail "the old error log was kept"
[ -s "$data/s1map.bin" ] && [ -s "$data/JAN8.FON" ] && [ -s "$data/soundmp3/bk/town.mp3" ] || fail "a part is missing"
cmp -s "$data/velm.ini" "$(dirname "$data")/demo-parts/game/velm.ini" || fail "velm.ini is not the made one"
kept=$(find "$kept_root" -mindepth 1 -maxdepth 1 -type d 2>/dev/null)
[ "$(wc -l <<<"$kept")" -eq 1 ] && [ -n "$kept" ] || fail "nothing, or more than one folder, kept in $kept_root"
[ "$(cat "$kept/velm.ini" 2>/dev/null)" = "left over" ] || fail "the changed velm.ini was not kept"
[ "$(tail -c1 "$kept/$map" 2>/dev/null)" = x ] || fail "the edited map $map was not kept"
grep -q "is kept in $kept" <<<"$out" || fail "the kept folder was not told"

# Made again over a stage unpacked as its archive holds it: nothing is kept.
rm -rf "$kept_root"
unpack "$data" || fail "cannot unpack the demo's stage"
out=$(bash "$root/scripts/make-demo-data.sh" "$native" "$data" 2>&1) || fail "make-demo-data.sh: $out"
[ ! -e "$kept_root" ] || fail "a stage as its archive holds it was kept: $(ls -R "$kept_root")"
# The same with the folders named relative to the working folder, as scripts/demo.sh names them.
unpack "$data" || fail "cannot unpack the demo's stage"
out=$(cd "$(dirname "$data")" && bash "$root/scripts/make-demo-data.sh" "$(realpath --relative-to=. "$native")" \
  "$(basename "$data")" 2>&1) || fail "make-demo-data.sh with relative folders: $out"
[ ! -e "$kept_root" ] || fail "with relative folders, a stage as its archive holds it was kept: $(ls -R "$kept_root")"
rm -rf "$kept_root"
echo "the saved game kept, nothing made again, the edits kept aside"
