#!/usr/bin/env bash
# Starts and stops the services the tests use: a private PostgreSQL server for the key store's
# database tests, reached through a Unix socket only.
#   scripts/services.sh start   # starts it and writes build/services.env for the tests
#   scripts/services.sh stop    # stops it and removes build/services.env
# build/services.env holds one setting a line, "name=value"; the tests read it and skip what it
# does not offer.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
envfile=$build/services.env
statefile=$build/services.state
port=${VELMORA_PG_PORT:-55432}
database=quarlock_test

pg_bin() {
  local found
  found=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n1)
  [ -n "$found" ] && [ -x "$found/initdb" ] && echo "$found"
}

# Runs a command as the server's owner: the postgres user when we are root (the server refuses to
# run as root), else ourselves.
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

# A folder the server's owner can write: under build/ when it can reach it, else under /tmp.
server_folder() {
  local dir=$build/postgres
  mkdir -p "$dir"
  [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$dir"
  if as_owner test -w "$dir" 2>/dev/null; then
    echo "$dir"
    return
  fi
  rmdir "$dir" 2>/dev/null
  dir=$(mktemp -d /tmp/velmora-postgres.XXXXXX) || return 1
  [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$dir"
  echo "$dir"
}

start() {
  mkdir -p "$build"
  rm -f "$envfile"
  local bin
  bin=$(pg_bin) || { echo "services: PostgreSQL is not installed; database tests will skip it"; return 0; }
  if [ "$(id -u)" -eq 0 ] && ! id postgres >/dev/null 2>&1; then
    echo "services: no postgres user; database tests will skip PostgreSQL"
    return 0
  fi
  [ -f "$statefile" ] && stop >/dev/null 2>&1
  local dir
  dir=$(server_folder) || { echo "services: no folder for the PostgreSQL server"; return 1; }
  local data=$dir/data sockets=$dir/sockets
  as_owner mkdir -p "$sockets"
  if [ ! -f "$data/PG_VERSION" ]; then
    as_owner "$bin/initdb" -D "$data" -A trust -U postgres -E SQL_ASCII --locale=C >"$dir/initdb.log" 2>&1 ||
      { cat "$dir/initdb.log"; return 1; }
  fi
  echo "$dir" >"$statefile"
  # A server left running by an earlier run that was cut short.
  [ -f "$data/postmaster.pid" ] && as_owner "$bin/pg_ctl" -D "$data" -m fast -w stop >/dev/null 2>&1
  as_owner "$bin/pg_ctl" -D "$data" -l "$dir/server.log" -w -t 60 \
    -o "-c listen_addresses='' -c unix_socket_directories='$sockets' -p $port -c fsync=off" start >/dev/null ||
    { cat "$dir/server.log"; return 1; }
  as_owner "$bin/psql" -h "$sockets" -p "$port" -U postgres -d postgres -qtA \
    -c "SELECT 1 FROM pg_database WHERE datname='$database'" | grep -q 1 ||
    as_owner "$bin/createdb" -h "$sockets" -p "$port" -U postgres -E SQL_ASCII --locale=C -T template0 "$database" ||
    return 1
  # The ANSI driver with the client encoding SQL_ASCII passes Big5 bytes through unchanged (under a
  # UTF-8 locale it would ask for UTF8 and refuse them); bytea travels as long binary.
  local settings="ConnSettings=SET client_encoding TO 'SQL_ASCII';ByteaAsLongVarBinary=1"
  echo "QUARLOCK_TEST_POSTGRESQL=DRIVER=PostgreSQL ANSI;Servername=$sockets;Port=$port;Database=$database;UID=postgres;$settings" >"$envfile"
  echo "services: PostgreSQL on $sockets port $port, database $database"
}

stop() {
  rm -f "$envfile"
  [ -f "$statefile" ] || return 0
  local dir bin
  dir=$(cat "$statefile")
  bin=$(pg_bin)
  if [ -n "$bin" ] && [ -f "$dir/data/postmaster.pid" ]; then
    as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1
  fi
  rm -f "$statefile"
  # A server folder under /tmp is ours alone; the one under build/ is kept for the next run.
  case $dir in
    /tmp/velmora-postgres.*) rm -rf "$dir" ;;
  esac
  return 0
}

case ${1:-} in
  start) start ;;
  stop) stop ;;
  *) echo "usage: services.sh start|stop" >&2; exit 2 ;;
esac
