#!/usr/bin/env bash
# scripts/keystore-demo.sh prints, beside the line of user2's revoked chain, the thumb by which the
# store's log names the revoked certificate.
#   demo_keystore_thumb_test.sh <native build folder> <work folder>
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$1 work=$2
fail() { echo "FAILED: $*"; exit 1; }
out=$(bash "$root/scripts/keystore-demo.sh" "$build" "$work" 2>&1) || { echo "$out"; fail "keystore-demo.sh failed"; }
echo "$out"
printed=$(grep -A1 "verify user2's chain" <<<"$out" | sed -n "2s/.*user2's thumb .*: \([0-9A-F]\{40\}\)$/\1/p")
[ -n "$printed" ] || fail "no thumb of user2 on the line after its chain's"
logged=$(sed -n 's/.*Revocation check of certificate \([0-9A-F]*\) failed, Error code is -407.*/\1/p' "$work/quarlock.log")
[ -n "$logged" ] || fail "the log names no revoked certificate"
[ "$printed" = "$logged" ] || fail "the demo prints $printed, the log names $logged"
echo "user2's thumb printed as the log names it: $printed"
