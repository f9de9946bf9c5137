# Sourced by the demo script tests that start scripts/play-demo.sh with a stub for the game:
#   stub_game_display <work folder> <wine prefix>
# starts an Xvfb display of the test's own (DISPLAY), whose Wine server in the prefix and the
# display itself end with the test, and writes <work folder>/game.bat, the stub, which records the
# folder it was started in as started.txt there.
stub_game_display() {
  local work=$1
  stub_prefix=$2
  Xvfb -displayfd 1 -screen 0 1024x768x16 -nolisten tcp >"$work/display" 2>/dev/null &
  stub_xvfb=$!
  # The prefix's Wine server belongs to this test's display, and ends before it.
  trap 'WINEPREFIX=$stub_prefix wineserver -k >/dev/null 2>&1; WINEPREFIX=$stub_prefix wineserver -w >/dev/null 2>&1
        kill "$stub_xvfb" 2>/dev/null' EXIT
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  export DISPLAY=":$(head -n1 "$work/display")"
  printf '@echo off\r\necho %%CD%%> started.txt\r\n' >"$work/game.bat"
}
