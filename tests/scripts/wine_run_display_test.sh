#!/usr/bin/env bash
# scripts/wine-run.sh with no DISPLAY set: the programs of one prefix run on one Xvfb display of
# the prefix's own, which outlives them while the prefix's Wine server runs and ends after it; a
# run killed outright gives up its share; a record naming an Xvfb that is gone starts a new one;
# a run with DISPLAY set keeps it. A stand-in "wine" on the PATH reports the display each program
# got and waits to be released; a stand-in "wineserver" runs while the file "server" is there.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
prefix=$work/prefix
cleanup() {
  local number xvfb
  read -r number xvfb <"$prefix.display" 2>/dev/null && [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/bin" "$prefix"
: >"$prefix/system.reg"
cat >"$work/bin/wine" <<'STUB'
#!/usr/bin/env bash
[ "$1" = hold.exe ] || exit 0
echo "$DISPLAY" >"$WORK/$2.display"
for _ in $(seq 300); do [ -e "$WORK/release" ] && break; sleep 0.1; done
[ -S "/tmp/.X11-unix/X${DISPLAY#:}" ] || { echo "no display $DISPLAY" >&2; exit 4; }
STUB
cat >"$work/bin/wineserver" <<'STUB'
#!/usr/bin/env bash
[ "$1" = -w ] || exit 0
while [ -e "$WORK/server" ]; do sleep 0.1; done
STUB
chmod +x "$work/bin/wine" "$work/bin/wineserver"

failed=0
fail() { echo "FAILED: $*"; failed=1; }
# hold <name> [env args]: starts wine-run.sh on hold.exe <name> in the background (pid in $held)
hold() {
  local name=$1; shift
  env "$@" PATH="$work/bin:$PATH" WORK=$work bash "$root/scripts/wine-run.sh" --arch win32 --prefix "$prefix" \
    hold.exe "$name" >"$work/$name.out" 2>&1 &
  held=$!
}
# shown <name>: the display the program <name> got, once it has one (10 s at most)
shown() {
  for _ in $(seq 100); do [ -s "$work/$1.display" ] && break; sleep 0.1; done
  cat "$work/$1.display" 2>/dev/null
}
prefix_xvfb() { local number xvfb; read -r number xvfb <"$prefix.display" 2>/dev/null; echo "${xvfb:-}"; }
# gone <pid>: true once the process has ended (10 s at most)
gone() { for _ in $(seq 100); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done; return 1; }

# Two programs side by side share the prefix's display, with the server running.
touch "$work/server"
hold a -u DISPLAY; a=$held
hold b -u DISPLAY; b=$held
da=$(shown a) db=$(shown b)
[ -n "$da" ] && [ "$da" = "$db" ] || fail "side by side the programs got the displays \"$da\" and \"$db\""
xvfb=$(prefix_xvfb)
[ -n "$xvfb" ] && [ "$(cat "/proc/$xvfb/comm" 2>/dev/null)" = Xvfb ] || fail "$prefix.display names no Xvfb"
touch "$work/release"
wait "$a" || fail "the first run ended with $?: $(cat "$work/a.out")"
wait "$b" || fail "the second run ended with $?: $(cat "$work/b.out")"
rm -f "$work/release"

# It outlives them while the server runs (its desktop is on it), and ends after the server.
sleep 1.5
kill -0 "$xvfb" 2>/dev/null || fail "the display ended while the prefix's server ran"
rm -f "$work/server"
gone "$xvfb" || fail "the display outlived the prefix's server"
[ -z "$(prefix_xvfb)" ] || fail "$prefix.display still names an Xvfb after it ended"

# A run killed outright gives up its share: the display it started ends.
hold k -u DISPLAY; k=$held
dk=$(shown k)
xvfb=$(prefix_xvfb)
[ -n "$dk" ] && [ -n "$xvfb" ] || fail "no display for the run to be killed"
kill -9 "$k"
gone "$xvfb" || fail "the display of a run killed outright did not end"

# A record naming an Xvfb that is gone: the next run starts a display of its own.
echo "$(( ${dk#:} )) 999999" >"$prefix.display"
hold s -u DISPLAY; s=$held
ds=$(shown s)
xvfb=$(prefix_xvfb)
[ -n "$xvfb" ] && [ "$xvfb" != 999999 ] && kill -0 "$xvfb" 2>/dev/null || fail "no new display for a stale record"
touch "$work/release"
wait "$s" || fail "the run on the new display ended with $?: $(cat "$work/s.out")"
rm -f "$work/release"
gone "$xvfb" || fail "the new display did not end"

# A run with DISPLAY set runs on it, and starts no display of the prefix's.
hold d DISPLAY=:31999; d=$held
[ "$(shown d)" = ":31999" ] || fail "with DISPLAY=:31999 the program got \"$(cat "$work/d.display")\""
[ -z "$(prefix_xvfb)" ] || fail "a run with DISPLAY set started a display of the prefix's"
touch "$work/release"
wait "$d"  # exits 4: no such display here

[ $failed -eq 0 ] && echo "ok: the programs of a prefix share its display, which ends after its server"
exit $failed
