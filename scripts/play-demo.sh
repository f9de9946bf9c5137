#!/usr/bin/env bash
# Starts the demo game on the user's display (DISPLAY), in the player's own Wine prefix, from its
# data folder; scripts/demo.sh ends with it once the game and the data are made.
#   play-demo.sh --arch win32|win64 --prefix <folder> <zonewright.exe> <data folder>
#   play-demo.sh    (no arguments: the game scripts/demo.sh built, in its prefix and its data
#                   folder, neither made again)
# The display settings are the player's: where none is stored yet, those velmconf would leave on
# this display (RGB565, in a window) are written. The game draws tile banks as stored, so the
# stage archive of the chosen pixel layout (the data folder holds one for each) becomes the one
# the game opens, "s1map.bin", unless that is a stage of the player's own. The game's exit code
# is returned.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
arch=win32 prefix=""
if [ $# -eq 0 ]; then
  arch=$(bash "$root/scripts/demo-wine.sh" --arch)
  set -- --arch "$arch" --prefix "$root/build/demo/wineprefix" "$root/build/$arch/zonewright.exe" "$root/build/demo/data"
fi
while [ $# -gt 2 ]; do
  case $1 in
    --arch) arch=$2; shift 2 ;;
    --prefix) prefix=$2; shift 2 ;;
    *) break ;;
  esac
done
[ $# -eq 2 ] && [ -n "$prefix" ] && [ -n "${DISPLAY:-}" ] ||
  { echo "usage: DISPLAY=:N play-demo.sh --arch ARCH --prefix DIR zonewright.exe DATA" >&2; exit 2; }
game=$(realpath "$1")
data=$(realpath "$2")
prefix=$(realpath -m "$prefix")
run=(bash "$root/scripts/wine-run.sh" --arch "$arch" --prefix "$prefix")

# The default string of the setting's subkey, empty when it is missing.
setting() {
  "${run[@]}" reg query "HKCU\\Software\\Velmora\\$1" /ve 2>/dev/null | awk '/REG_SZ/ { print $NF }' | tr -d '\r'
}
[ -n "$(setting vga)" ] || "${run[@]}" reg add 'HKCU\Software\Velmora\vga' /ve /d RGB565 /f >/dev/null
[ -n "$(setting Fullscreen)" ] || "${run[@]}" reg add 'HKCU\Software\Velmora\Fullscreen' /ve /d 0 /f >/dev/null
# As the game reads vga: RGB565 in any case of letters, anything else RGB555. A stage archive
# that is neither of the demo's own (one packed from an edited stage) is kept as it is.
layout=RGB555
[ "$(setting vga | tr '[:lower:]' '[:upper:]')" = RGB565 ] && layout=RGB565
stage=$data/s1map.bin
if [ ! -e "$stage" ] || cmp -s "$stage" "$data/s1map-RGB565.bin" || cmp -s "$stage" "$data/s1map-RGB555.bin"; then
  cp -f "$data/s1map-$layout.bin" "$stage"
else
  echo "demo: s1map.bin is not one of the demo's stage archives (an edited stage?): kept, its tiles as they were saved"
fi
if [ "$(setting Fullscreen)" = 1 ]; then
  echo "demo: Fullscreen is 1 (velmconf or modeprobe wrote it): the game switches the display to 640x480 at"
  echo "      16 bits; where it cannot (Xvfb), it runs in a window and its error.log says so. Always a window:"
  echo "      scripts/wine-run.sh --arch $arch --prefix $prefix reg add 'HKCU\\Software\\Velmora\\Fullscreen' /ve /d 0 /f"
fi

cd "$data"
exec "${run[@]}" "$game"
