#!/usr/bin/env bash
# The key store's part of the demo: makes a small PKI with openssl, creates a fresh default
# SQLite store, and runs the example caller tools/qlk_example on it: it loads libquarlock.so as an
# outside program would, imports a root, a chain and a revocation list, verifies chains and lists
# what the store holds.
#   scripts/keystore-demo.sh [build folder] [work folder (default build/keystore-demo)]
# The build folder defaults to build/demo-tools, the optimised build without sanitizers that
# scripts/demo.sh makes; where there is none yet, it is configured here the same way. The library
# and the example are built there through the compiler cache when needed. The PKI in the work
# folder is kept while tools/qlk_example/make_pki.sh stays the same; the store is made anew on
# every run. Exits non-zero when a step does not give the result it should.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build/demo-tools}")
work=$(realpath -m "${2:-$root/build/keystore-demo}")
source "$root/scripts/ccache-env.sh"
pick_compiler_launcher
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja "${ccache_options[@]}" "${release_native_options[@]}" >/dev/null
elif needs_configure "$build"; then
  cmake -S "$root" -B "$build" "${ccache_options[@]}" >/dev/null  # only to take up the compiler cache
fi
cmake --build "$build" -j "${VELMORA_JOBS:-$(nproc)}" --target quarlock qlk_example >/dev/null
echo "keystore-demo: the library and the example of $build"

mkdir -p "$work"
maker=$root/tools/qlk_example/make_pki.sh
stamp="$(sha1sum < "$maker")"
if [ "$(cat "$work/pki/made-by" 2>/dev/null)" != "$stamp" ]; then
  rm -rf "$work/pki"
  bash "$maker" "$work/pki" demo
  echo "$stamp" > "$work/pki/made-by"
fi
rm -f "$work/quarlock.db" "$work/quarlock.log"
sqlite3 "$work/quarlock.db" < "$root/keystore/sql/quarlock_tables.sql"
cd "$work"
# The default store: quarlock.db in the working folder.
unset QUARLOCK_ODBC QUARLOCK_SETTINGS QUARLOCK_SCHEMA
export QUARLOCK_DEBUG=1 QUARLOCK_LOG="$work/quarlock.log"
# thumb <certificate.der>: the certificate's thumb as the store and its log name it, the SHA-1 of its
# to-be-signed part as encoded (the first element of the certificate), in capitals.
thumb() {
  local offset header length
  read -r offset header length < <(openssl asn1parse -inform DER -in "$1" |
    sed -n '2s/^ *\([0-9]*\):d=1 *hl= *\([0-9]*\) *l= *\([0-9]*\).*/\1 \2 \3/p')
  tail -c +$((offset + 1)) "$1" | head -c $((header + length)) | sha1sum | cut -d' ' -f1 | tr a-f A-F
}
# The revoked chain's line is followed by user2's thumb, which the log's refusal names.
revoked=$(printf '%35s%s' "" "user2's thumb (SHA-1 of its to-be-signed part; the log names it): $(thumb "$work/pki/user2.der")")
"$build/tools/qlk_example" "$build/keystore/bin/libquarlock.so" "$work/pki" |
  awk -v revoked="$revoked" '{ print } /verify user2.s chain/ { print revoked }'
echo "The store: $work/quarlock.db (its log: $work/quarlock.log; its \"no data\" lines are the ordinary" \
  "answers of lookups that found nothing, such as the revocation check of a serial no list names)"
