#!/usr/bin/env bash
# Installs what is missing, builds the game and the demo's data folder, and runs the demo game
# under Wine in a window: the 32-bit build where this machine executes 32-bit programs, the
# 64-bit build otherwise.
#   On the user's display (DISPLAY set): the player plays with the keyboard and the mouse.
#   Without one (or with VELMORA_DEMO_HEADLESS=1): in Xvfb, a fixed sequence of inputs plays the
#   demo (the title, a new game and its greeting, a walk to the treasure box and to the event
#   cell, the battle, a save, quitting, and continuing from the saved slot), a screenshot is
#   written after each step and the sound is captured; their paths are printed at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
source "$root/scripts/ccache-env.sh"
jobs=${VELMORA_JOBS:-$(nproc)}

bash scripts/setup.sh

if bash scripts/can-run-32bit.sh; then
  arch=win32 toolchain=cmake/mingw-i686.cmake
else
  arch=win64 toolchain=cmake/mingw-x86_64.cmake
fi
build=build/$arch
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
if [ ! -f "$build/build.ninja" ]; then
  mkdir -p build
  cmake -S . -B "$build" -G Ninja "${launcher[@]}" -DCMAKE_TOOLCHAIN_FILE=$toolchain >"$build.configure.log" 2>&1 ||
    { cat "$build.configure.log"; exit 1; }
fi
echo "demo: building the game ($arch)"
cmake --build "$build" -j "$jobs" --target zonewright zonewright_probe demo_play_wintest | tail -n 3

out=build/demo
echo "demo: making the data folder"
VELMORA_JOBS=$jobs bash scripts/make-demo-data.sh build/native "$out/data"
# The key store's part of the demo (its example caller loads the library as an outside program
# would, imports a chain and a revocation list into the default SQLite store, verifies and lists):
# scripts/keystore-demo.sh, run here once it is in the tree.
demo_key_store() {
  [ -f scripts/keystore-demo.sh ] || return 0
  echo "demo: the key store"
  VELMORA_JOBS=$jobs bash scripts/keystore-demo.sh "$root/build/native" "$root/$out/keystore"
}
demo_key_store

run=(bash scripts/wine-run.sh --arch "$arch" --prefix "$root/$build/wineprefix")
if [ -n "${DISPLAY:-}" ] && [ "${VELMORA_DEMO_HEADLESS:-0}" != 1 ]; then
  # The display settings velmconf would leave: RGB565 (the tile banks' layout), in a window.
  "${run[@]}" reg add 'HKCU\Software\Velmora\vga' /ve /d RGB565 /f >/dev/null
  "${run[@]}" reg add 'HKCU\Software\Velmora\Fullscreen' /ve /d 0 /f >/dev/null
  echo "demo: starting the game on $DISPLAY (the title screen; close the window to end)"
  cd "$out/data"
  exec "${run[@]}" "$root/$build/zonewright.exe"
fi

# The fixed sequence, in an Xvfb display of its own (scripts/wine-run.sh starts one).
unset DISPLAY
shots=$root/$out/shots
sound=$root/$out/capture.wav  # the sequence keeps the first game's in the shots folder
rm -rf "$shots" "$sound"
echo "demo: playing the fixed sequence in Xvfb"
set +e
VELMORA_DEMO_DATA=$root/$out/data VELMORA_DEMO_SHOTS=$shots VELMORA_SOUND_CAPTURE=$sound \
  "${run[@]}" "$root/$build/tests/demo/demo_play_wintest.exe" | grep -aE '^(screenshot|captured|\[  )'
rc=${PIPESTATUS[0]}
set -e
for bmp in "$shots"/*.bmp; do
  [ -e "$bmp" ] && /usr/bin/convert "$bmp" "${bmp%.bmp}.png" && rm -f "$bmp"
done
echo "demo: screenshots in $shots:"
ls "$shots" 2>/dev/null | sed 's/^/  /'
[ -s "$shots/sound.wav" ] && echo "demo: the sound the game played (44.1 kHz, 16-bit, stereo) in $shots/sound.wav"
exit $rc
