#!/usr/bin/env bash
# Runs a program in the demo's Wine prefix (build/demo/wineprefix, where scripts/demo.sh plays)
# with the build the demo uses, so that one command works on every machine:
#   demo-wine.sh velmconf.exe | modeprobe.exe [args]   the setup programs of build/win32 or build/win64
#   demo-wine.sh reg add 'HKCU\Software\Velmora\Fullscreen' /ve /d 0 /f   a program of Wine's own
#   demo-wine.sh --arch                                prints that build: win32 or win64
# The build is the prefix's own architecture once scripts/demo.sh made it; before that, the one
# scripts/demo.sh takes on this machine (win32 where 32-bit programs execute).
# VELMORA_DEMO_PREFIX names another prefix.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
prefix=${VELMORA_DEMO_PREFIX:-$root/build/demo/wineprefix}
[ $# -ge 1 ] || { echo "usage: demo-wine.sh --arch | program [args]" >&2; exit 2; }

arch=$(sed -n 's/^#arch=\(win32\|win64\)$/\1/p' "$prefix/system.reg" 2>/dev/null | head -n1 || true)
if [ -z "$arch" ]; then
  if bash "$root/scripts/can-run-32bit.sh"; then arch=win32; else arch=win64; fi
fi
if [ "$1" = --arch ]; then
  echo "$arch"
  exit 0
fi

program=$1; shift
case $program in
  */*) ;;
  *.exe)
    if [ -f "$root/build/$arch/$program" ]; then
      program=$root/build/$arch/$program
    elif [ ! -f "$prefix/drive_c/windows/system32/$program" ]; then
      echo "demo-wine.sh: build/$arch/$program is not built yet: scripts/demo.sh builds it" >&2
      exit 1
    fi ;;
esac
exec bash "$root/scripts/wine-run.sh" --arch "$arch" --prefix "$prefix" "$program" "$@"
