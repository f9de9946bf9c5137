#!/usr/bin/env bash
# The key store's part of the demo: makes a small PKI with openssl, creates a fresh default
# SQLite store, and runs the example caller tools/qlk_example on it: it loads libquarlock.so as an
# outside program would, imports a root, a chain and a revocation list, verifies chains and lists
# what the store holds.
#   scripts/keystore-demo.sh [build folder (default build/native)] [work folder (default build/keystore-demo)]
# Builds the library and the example in the build folder when needed (configuring a native build
# there when it has none). Exits non-zero when a step does not give the result it should.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build/native}")
work=$(realpath -m "${2:-$root/build/keystore-demo}")
source "$root/scripts/ccache-env.sh"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ >/dev/null
fi
cmake --build "$build" -j "${VELMORA_JOBS:-4}" --target quarlock qlk_example >/dev/null
rm -rf "$work"
mkdir -p "$work"
bash "$root/tools/qlk_example/make_pki.sh" "$work/pki"
sqlite3 "$work/quarlock.db" < "$root/keystore/sql/quarlock_tables.sql"
cd "$work"
# The default store: quarlock.db in the working folder.
unset QUARLOCK_ODBC QUARLOCK_SETTINGS QUARLOCK_SCHEMA
export QUARLOCK_DEBUG=1 QUARLOCK_LOG="$work/quarlock.log"
"$build/tools/qlk_example" "$build/keystore/bin/libquarlock.so" "$work/pki"
echo "The store: $work/quarlock.db (its log: $work/quarlock.log)"
