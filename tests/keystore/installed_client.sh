#!/usr/bin/env bash
# A program of its own against the store, built as docs/keystore.md tells: the library built and
# installed from the build folder given, tools/qlk_example/qlk_client.c compiled and linked
# against the installed tree, then run on a fresh default SQLite store, made with the installed
# table script, with the demo's PKI.
#   tests/keystore/installed_client.sh <build folder (without sanitizers)> <work folder>
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
cmake --build "$build" --target quarlock crypto32 orbdex >/dev/null
cmake --install "$build" --component quarlock --prefix "$work/quarlock" >/dev/null
cc -std=c99 -Wall -Wextra -Werror -I"$work/quarlock/include" "$root/tools/qlk_example/qlk_client.c" \
  -L"$work/quarlock/lib" -lquarlock -lcrypto32 -Wl,-rpath,"$work/quarlock/lib" -o "$work/qlk_client"
bash "$root/tools/qlk_example/make_pki.sh" "$work/pki" demo
sqlite3 "$work/quarlock.db" < "$work/quarlock/share/quarlock/quarlock_tables.sql"
cd "$work"
unset QUARLOCK_ODBC QUARLOCK_SETTINGS QUARLOCK_SCHEMA
export QUARLOCK_DEBUG=1 QUARLOCK_LOG="$work/quarlock.log"
./qlk_client pki
