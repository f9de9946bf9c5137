#!/usr/bin/env bash
# Unpacks the operating system's zlib source package (for its contrib/minizip) into folder $1.
# Tries the newest version first and falls back to older ones the archive still serves.
set -u
dest=$1
mkdir -p "$dest" && cd "$dest" || exit 1
apt-get source -qq zlib >/dev/null 2>&1 && exit 0
for v in $(apt-cache showsrc zlib | awk '/^Version:/ {print $2}' | sort -ru); do
  apt-get source -qq "zlib=$v" >/dev/null 2>&1 && exit 0
done
echo "cannot fetch the zlib source package (is a deb-src entry configured? run scripts/setup.sh)" >&2
exit 1
