#!/usr/bin/env bash
# The display branch of scripts/demo.sh: scripts/play-demo.sh, started from another folder on a
# display of this test's own, keeps the player's display settings and fills in the missing one,
# puts the stage archive of the stored pixel layout in place (the one of the other layout was
# there from an earlier game), unpacks it where Debug mode needs it, starts the game, whose window
# appears (full screen as the setup programs leave it, which this display cannot switch to: in a
# window, with no box); Alt+F4 (no window manager here) ends it. Started again with --debug 1 on
# a stage folder unpacked for the other layout, it puts the stored layout's tile banks there; with
# --debug 0 (as scripts/demo.sh starts it), it turns Debug off and says so.
#   demo_window_test.sh <arch> <wine prefix> <zonewright.exe> <demo data folder> <work folder>
#                       <native build folder (its stage_unzip unpacks)>
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
arch=$1 prefix=$2 game=$3 fixture=$4 work=$5
export VELMORA_DEMO_TOOLS=$6
fail() { echo "FAILED: $*"; [ -f "$work/play.log" ] && sed 's/^/  play-demo: /' "$work/play.log"; exit 1; }

rm -rf "$work" && mkdir -p "$work" && cp -a "$fixture" "$work/data" || fail "cannot copy $fixture"
Xvfb -displayfd 1 -screen 0 1024x768x16 -nolisten tcp >"$work/display" 2>/dev/null &
xvfb=$!
run=(bash "$root/scripts/wine-run.sh" --arch "$arch" --prefix "$prefix")
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill -- "-$game_pid" 2>/dev/null
  # the other tests in this prefix find the display settings missing
  for name in vga Fullscreen Debug; do "${run[@]}" reg delete "HKCU\\Software\\Velmora\\$name" /f >/dev/null 2>&1; done
  kill "$xvfb" 2>/dev/null
  stop_wine_server
}
trap cleanup EXIT
# The prefix's Wine server belongs to the display it was started on, and a game on this display
# under it fails on the server's windows there: the test runs alone, so it ends the server before
# the game starts and after it ends (the next test's program starts a new one).
stop_wine_server() { WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1; WINEPREFIX=$prefix wineserver -w >/dev/null 2>&1; }
stop_wine_server
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")"

setting() { "${run[@]}" reg query "HKCU\\Software\\Velmora\\$1" /ve 2>/dev/null | awk '/REG_SZ/ { print $NF }' | tr -d '\r'; }
# The player ran a setup program earlier, which stored Fullscreen "1"; vga was never stored.
"${run[@]}" reg delete 'HKCU\Software\Velmora\vga' /f >/dev/null 2>&1
"${run[@]}" reg add 'HKCU\Software\Velmora\Fullscreen' /ve /d 1 /f >/dev/null
cp -f "$work/data/s1map-RGB555.bin" "$work/data/s1map.bin" || fail "no stage archive for RGB555"

cd "$work"
# play <play-demo.sh options>: starts scripts/play-demo.sh on the display until the game's window
# shows (its output in play.log).
play() {
  setsid bash "$root/scripts/play-demo.sh" "$@" --arch "$arch" --prefix "$prefix" "$game" data >"$work/play.log" 2>&1 &
  game_pid=$!
  found=""
  for _ in $(seq 150); do
    found=$(xwininfo -root -tree 2>/dev/null | grep -i '"zonewright.exe"' | grep -E ' 640x480\+')
    [ -n "$found" ] && break
    kill -0 "$game_pid" 2>/dev/null || fail "the launcher ended before the game's window appeared"
    sleep 0.2
  done
  [ -n "$found" ] || fail "no 640x480 window of zonewright.exe in 30 s"
  echo "the game's window: $found"
}
# Alt+F4 ends the game with exit code 0. A game busy starting under a loaded machine may not have
# the keyboard yet: press again, as a player would, up to four times.
end_with_alt_f4() {
  for _ in 1 2 3 4; do
    python3 "$root/tests/demo/x11_keys.py" Alt_L+F4 || fail "cannot press Alt+F4"
    for _ in $(seq 40); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$game_pid" 2>/dev/null || break
  done
  kill -0 "$game_pid" 2>/dev/null && fail "the game still runs 16 s after four presses of Alt+F4"
  wait "$game_pid"
  local rc=$?
  game_pid=""
  [ $rc -eq 0 ] || fail "the game ended with exit code $rc"
  echo "the game ended on Alt+F4"
}

# Debug "1" (scripts/edit-demo.sh left it, or the player set it), in a data folder made again
# (no stage unpacked): the stage of the stored layout is unpacked for Debug mode, which plays it
# from its folder.
rm -rf "$work/data/s1map"
"${run[@]}" reg add 'HKCU\Software\Velmora\Debug' /ve /d 1 /f >/dev/null
play
[ "$(setting Fullscreen)" = 1 ] || fail "the player's Fullscreen setting was replaced: $(setting Fullscreen)"
[ "$(setting vga)" = RGB565 ] || fail "vga is \"$(setting vga)\", not RGB565 (what velmconf leaves here)"
cmp -s "$work/data/s1map.bin" "$work/data/s1map-RGB565.bin" || fail "s1map.bin is not the stage archive for RGB565"
[ -f "$work/data/s1map/cod/s1cod.lib" ] && [ -f "$work/data/s1map/S1-M01.map" ] || fail "the stage is not unpacked for Debug mode"

sleep 1
xwininfo -root -tree 2>/dev/null | grep -q '"Error"' && fail "an error box is shown"
grep -aq "Fullscreen Initial Error" "$work/data/error.log" || fail "error.log does not tell the game runs in a window"
end_with_alt_f4

# --debug 1, as scripts/edit-demo.sh starts the game, on a stage folder unpacked for RGB555 (the
# stored layout was changed since): the RGB565 tile banks are put in place, the maps kept.
mkdir -p "$work/rgb555" && (cd "$work/rgb555" && "$VELMORA_DEMO_TOOLS/tools/stage_unzip" -x "$work/data/s1map-RGB555.bin" >/dev/null) ||
  fail "cannot unpack s1map-RGB555.bin"
rm -rf "$work/data/s1map/tile" && cp -a "$work/rgb555/s1map/tile" "$work/data/s1map/"
echo "an edit" >"$work/data/s1map/edit.txt"
play --debug 1
mkdir -p "$work/rgb565" && (cd "$work/rgb565" && "$VELMORA_DEMO_TOOLS/tools/stage_unzip" -x "$work/data/s1map-RGB565.bin" >/dev/null) ||
  fail "cannot unpack s1map-RGB565.bin"
diff -r "$work/data/s1map/tile" "$work/rgb565/s1map/tile" >/dev/null || fail "the stage folder's tile banks are not the RGB565 ones"
[ -f "$work/data/s1map/edit.txt" ] || fail "the rest of the stage folder was not kept"
end_with_alt_f4

# --debug 0, as scripts/demo.sh starts the game: the game without its editor, and it says so.
play --debug 0
[ "$(setting Debug)" = 0 ] || fail "Debug is \"$(setting Debug)\" after --debug 0"
grep -q 'Debug was "1"' "$work/play.log" || fail "play-demo.sh does not say it turned Debug off"
end_with_alt_f4
