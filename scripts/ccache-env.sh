# Sourced by the build scripts: one compiler cache outside the clone, shared by every clone and
# worktree of the project. The compile commands hold the clone's absolute path, so paths under the
# clone are hashed relative to it.
root=${root:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/velmora-ccache}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
export CCACHE_NOHASHDIR=1

# The optimised native build without sanitizers (build/demo-tools): the demo's data tools, and the
# key store's library as a program links it.
release_native_options=(-DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=Release
                        -DVELMORA_SANITIZE=OFF)

# Sets ccache_options to the cmake options that compile through ccache, or to none where it is not
# installed. Call it after scripts/setup.sh, which installs it.
pick_compiler_launcher() {
  ccache_options=()
  if command -v ccache >/dev/null; then
    ccache_options=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
}

# needs_configure <build folder>: true when the folder was never configured, or was configured
# without the compiler cache that ccache_options now names (cmake keeps what a folder was first
# configured with, so such a folder would never use the cache).
needs_configure() {
  [ -f "$1/build.ninja" ] || return 0
  [ -n "${ccache_options[*]:-}" ] || return 1
  ! grep -q '^CMAKE_CXX_COMPILER_LAUNCHER:[A-Z]*=.*ccache$' "$1/CMakeCache.txt" 2>/dev/null
}

# build_in_turn <build folder> <target>...: builds the targets in a configured folder, one build at
# a time in it (parallel callers, such as the demo scripts and their tests, wait their turn).
build_in_turn() {
  local dir=$1; shift
  (
    flock 9
    cmake --build "$dir" -j "${VELMORA_JOBS:-4}" --target "$@"
  ) 9>"$dir.demo-tools.lock"
}
