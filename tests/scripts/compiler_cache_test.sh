#!/usr/bin/env bash
# When the build scripts configure a build folder: one never configured, and one configured before
# ccache was installed once it is there; a folder that already compiles through ccache, or a
# machine without it, is left as it is.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/ccache-env.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/no-ccache"  # a PATH on which ccache is not found
failed=0

# folder <name> <cache line or "-" for none> <build.ninja: yes|no>
folder() {
  mkdir -p "$work/$1"
  [ "$3" = yes ] && : >"$work/$1/build.ninja"
  { echo "CMAKE_BUILD_TYPE:STRING="; [ "$2" = - ] || echo "$2"; } >"$work/$1/CMakeCache.txt"
}
folder fresh - no
folder plain - yes
folder cached 'CMAKE_CXX_COMPILER_LAUNCHER:UNINITIALIZED=ccache' yes
folder cached-path 'CMAKE_CXX_COMPILER_LAUNCHER:STRING=/usr/bin/ccache' yes
folder emptied 'CMAKE_CXX_COMPILER_LAUNCHER:UNINITIALIZED=' yes

# ccache on the PATH (yes|no), folder, expected answer (configure|keep)
while read -r installed name expected; do
  if [ "$installed" = yes ]; then pick_compiler_launcher; else PATH=$work/no-ccache pick_compiler_launcher; fi
  if needs_configure "$work/$name"; then got=configure; else got=keep; fi
  if [ "$got" != "$expected" ]; then
    echo "FAILED: ccache installed $installed, folder $name: $got, expected $expected"
    failed=1
  fi
done <<'CASES'
yes fresh configure
no  fresh configure
yes plain configure
no  plain keep
yes cached keep
yes cached-path keep
yes emptied configure
no  cached keep
CASES

# The scripts that configure folders choose the cache only after the set-up that installs it.
for script in test.sh demo.sh; do
  setup=$(grep -n 'scripts/setup.sh' "$root/scripts/$script" | grep -v '^[0-9]*:#' | head -n1 | cut -d: -f1)
  pick=$(grep -n '^ *pick_compiler_launcher' "$root/scripts/$script" | head -n1 | cut -d: -f1)
  if [ -z "$setup" ] || [ -z "$pick" ] || [ "$pick" -le "$setup" ]; then
    echo "FAILED: scripts/$script chooses the compiler cache (line ${pick:-none}) before its set-up (line ${setup:-none})"
    failed=1
  fi
done
[ $failed -eq 0 ] && echo "every case as expected"
exit $failed
