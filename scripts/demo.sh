#!/usr/bin/env bash
# Installs what is missing, builds the game and the demo's data folder, and runs the demo game
# under Wine in a window: the 32-bit build where this machine executes 32-bit programs, the
# 64-bit build otherwise.
#   On the user's display (DISPLAY set): the player plays with the keyboard and the mouse, in the
#   data folder build/demo/data and the Wine prefix build/demo/wineprefix, both kept from run to
#   run (saved games and settings included), the game outside Debug mode (Debug set to "0": the
#   data folder made again has no unpacked stage for the editor; what the player changed in it is
#   copied into build/demo/kept-edits/ first).
#   Without one (or with VELMORA_DEMO_HEADLESS=1): in Xvfb, a fixed sequence of inputs plays the
#   demo (the title, a new game and its greeting, a walk to the treasure box and to the event
#   cell, the battle, a save, quitting, and continuing from the saved slot) in a data folder of its
#   own (build/demo/fixed), a screenshot is written after each step and the sound is captured;
#   their paths are printed at the end.
# Only what the demo needs is built: the game, velmconf and modeprobe (and the fixed sequence's
# test program) in build/<arch>, the data tools and the key store in an optimised build without
# sanitizers, build/demo-tools.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
source "$root/scripts/ccache-env.sh"
jobs=${VELMORA_JOBS:-$(nproc)}
started=$(date +%s)
stage() { printf 'demo [%4ss] %s\n' $(( $(date +%s) - started )) "$1"; }
# build <folder> <targets> -- <configure arguments>: configures the folder where it needs it (once,
# and again to take up the compiler cache), builds the targets; the output goes to <folder>.log,
# shown when a step fails.
build() {
  local dir=$1; shift
  local targets=()
  while [ "$1" != -- ]; do targets+=("$1"); shift; done
  shift
  mkdir -p build
  { ! needs_configure "$dir" || cmake -S . -B "$dir" -G Ninja "${ccache_options[@]}" "$@"; } >"$dir.log" 2>&1 &&
    cmake --build "$dir" -j "$jobs" --target "${targets[@]}" >>"$dir.log" 2>&1 ||
    { tail -n 40 "$dir.log"; echo "demo: building in $dir failed (its log: $dir.log)"; exit 1; }
}

window=0
[ -n "${DISPLAY:-}" ] && [ "${VELMORA_DEMO_HEADLESS:-0}" != 1 ] && window=1
echo "demo: the first run builds for about 8 minutes on 2 free cores (an estimate; longer on a busy" \
  "machine), a few minutes with the compiler cache an earlier clone left; once built, the game's window" \
  "opens a few seconds after the key store's step; the fixed sequence takes one to two minutes"

stage "checking the packages (scripts/setup.sh)"
bash scripts/setup.sh
pick_compiler_launcher  # after the set-up, which installs ccache

if bash scripts/can-run-32bit.sh; then
  arch=win32 toolchain=cmake/mingw-i686.cmake
else
  arch=win64 toolchain=cmake/mingw-x86_64.cmake
fi
game_targets=(zonewright velmconf modeprobe)
[ $window -eq 1 ] || game_targets+=(zonewright_probe demo_play_wintest)
stage "building the game, velmconf and modeprobe ($arch, in build/$arch)"
build "build/$arch" "${game_targets[@]}" -- -DCMAKE_TOOLCHAIN_FILE=$toolchain

tools=build/demo-tools
stage "building the data tools and the key store (in $tools, optimised, no sanitizers)"
build "$tools" make_demo render_fonts quarlock qlk_example -- "${release_native_options[@]}"

out=build/demo
if [ $window -eq 1 ]; then data=$out/data; else data=$out/fixed; fi
stage "making the data folder $data (what the sources changed)"
VELMORA_JOBS=$jobs bash scripts/make-demo-data.sh "$tools" "$root/$data"  # absolute: its cp -a line works from any folder

# The key store's part of the demo: its example caller loads the library as an outside program
# would, imports a chain and a revocation list into the default SQLite store, verifies and lists.
stage "the key store (scripts/keystore-demo.sh)"
VELMORA_JOBS=$jobs bash scripts/keystore-demo.sh "$root/$tools" "$root/$out/keystore"

if [ $window -eq 1 ]; then
  # The game, not its editor: the stage folder an editing session left is gone with the rest.
  stage "starting the game on $DISPLAY (the title's last button or Alt+F4 ends it)"
  exec bash "$root/scripts/play-demo.sh" --debug 0 --arch "$arch" --prefix "$root/$out/wineprefix" \
    "$root/build/$arch/zonewright.exe" "$root/$data"
fi

# The fixed sequence, in an Xvfb display of its own (scripts/wine-run.sh starts one).
unset DISPLAY
shots=$root/$out/shots
sound=$root/$out/capture.wav  # the sequence keeps the first game's in the shots folder
rm -rf "$shots" "$sound"
stage "playing the fixed sequence in Xvfb (about a minute)"
set +e
VELMORA_DEMO_DATA=$root/$data VELMORA_DEMO_SHOTS=$shots VELMORA_SOUND_CAPTURE=$sound \
  bash scripts/wine-run.sh --arch "$arch" --prefix "$root/build/$arch/wineprefix" \
  "$root/build/$arch/tests/demo/demo_play_wintest.exe" | grep -aE '^(screenshot|captured|\[  )'
rc=${PIPESTATUS[0]}
set -e
for bmp in "$shots"/*.bmp; do
  [ -e "$bmp" ] && /usr/bin/convert "$bmp" "${bmp%.bmp}.png" && rm -f "$bmp"
done
stage "done; screenshots in $shots:"
ls "$shots" 2>/dev/null | sed 's/^/  /'
[ -s "$shots/sound.wav" ] && echo "demo: the sound the game played (44.1 kHz, 16-bit, stereo) in $shots/sound.wav"
exit $rc
