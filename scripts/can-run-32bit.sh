#!/usr/bin/env bash
# Exits 0 when this machine executes 32-bit x86 programs: it really runs one (the 32-bit Wine
# loader, asked for its version), since some kernels refuse them ("Exec format error").
# VELMORA_NO_32BIT=1 makes it fail, to try the path of such a machine.
[ "${VELMORA_NO_32BIT:-0}" = 1 ] && exit 1
loader=/usr/lib/wine/wine
[ -x "$loader" ] || exit 1
"$loader" --version >/dev/null 2>&1
