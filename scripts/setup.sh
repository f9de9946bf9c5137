#!/usr/bin/env bash
# Installs every package both builds, the tests and the demo need. Idempotent: when everything is
# present it only checks and returns.
set -euo pipefail

packages=(
  # build tools
  cmake ninja-build make pkg-config dpkg-dev locales
  # win32 build
  g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix libz-mingw-w64-dev libgcrypt-mingw-w64-dev
  # win64 build: the same Win32 sources for machines that cannot execute 32-bit programs
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
  # running win32 programs (wine32 where 32-bit code executes, wine64 everywhere)
  wine wine32:i386 wine64 xvfb x11-utils
  # compiler cache outside the clone
  ccache
  # native build
  g++ clang libclang-rt-14-dev zlib1g-dev libminizip-dev libgcrypt20-dev googletest
  # key store databases
  unixodbc unixodbc-dev libsqliteodbc odbc-postgresql postgresql sqlite3 openssl
  # the same driver manager and drivers for the 32-bit Wine, whose ODBC hands calls to the host's
  libodbc2:i386 libsqliteodbc:i386 odbc-postgresql:i386
  # benchmarks, fixtures and demo data
  libsdl2-dev libssl-dev libgnutls28-dev libnss3-tools sox lame imagemagick fonts-arphic-uming libfreetype-dev python3 zip unzip
  # the fonts the Wine prefixes give the dialogs in place of the Windows ones they name
  fonts-dejavu-core fonts-dejavu-extra
)

# One query for every package (a query reads dpkg's whole database: one a package took half a
# minute on a busy machine). A name without an architecture is the machine's own or "all".
declare -A installed=()
while read -r name; do installed[$name]=1; done < <(
  dpkg-query -W -f='${Package}:${Architecture} ${db:Status-Abbrev}\n' "${packages[@]}" 2>/dev/null | awk '$2 ~ /^ii/ { print $1 }')
native_arch=$(dpkg --print-architecture)
missing=()
for p in "${packages[@]}"; do
  case $p in
    *:*) [ -n "${installed[$p]:-}" ] ;;
    *) [ -n "${installed[$p:$native_arch]:-}${installed[$p:all]:-}" ] ;;
  esac || missing+=("$p")
done

need_src=0
grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ || grep -qs '^deb-src' /etc/apt/sources.list || need_src=1

need_locale=0
locale -a 2>/dev/null | grep -qi '^zh_TW.utf8$' || need_locale=1

if [ ${#missing[@]} -eq 0 ] && [ $need_src -eq 0 ] && [ $need_locale -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
fi

if [ $need_src -eq 1 ]; then
  # minizip for the win32 build comes from the operating system's zlib source package
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      $SUDO tee /etc/apt/sources.list.d/velmora-src.sources >/dev/null
  else
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      $SUDO tee /etc/apt/sources.list.d/velmora-src.list >/dev/null
  fi
fi

export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
echo "setup: installing ${missing[*]:-source lists}"
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
# Wine takes its ANSI code page (950) from this locale
locale -a 2>/dev/null | grep -qi '^zh_TW.utf8$' || $SUDO localedef -i zh_TW -f UTF-8 zh_TW.UTF-8
echo "setup: done"
