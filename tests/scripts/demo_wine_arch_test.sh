#!/usr/bin/env bash
# The build scripts/demo-wine.sh runs programs of: the demo prefix's own architecture once the
# prefix exists, whatever this machine could run; before that, the one scripts/demo.sh takes.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if bash "$root/scripts/can-run-32bit.sh"; then here=win32; else here=win64; fi
failed=0

# prefix's "#arch" line (none: no prefix), VELMORA_NO_32BIT, expected build
while read -r arch no32 expected; do
  prefix=$work/prefix-$arch-$no32
  if [ "$arch" != none ]; then
    mkdir -p "$prefix"
    printf 'WINE REGISTRY Version 2\n;; All keys relative to REGISTRY\\\\Machine\n\n#arch=%s\n\n' "$arch" >"$prefix/system.reg"
  fi
  [ "$expected" = here ] && expected=$here
  got=$(VELMORA_DEMO_PREFIX=$prefix VELMORA_NO_32BIT=$no32 bash "$root/scripts/demo-wine.sh" --arch)
  if [ "$got" != "$expected" ]; then
    echo "FAILED: prefix $arch, VELMORA_NO_32BIT=$no32: $got, expected $expected"
    failed=1
  fi
done <<'CASES'
win32 1 win32
win32 0 win32
win64 0 win64
win64 1 win64
none  1 win64
none  0 here
CASES
[ $failed -eq 0 ] && echo "every case as expected"
exit $failed
