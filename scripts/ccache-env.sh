# Sourced by the build scripts: one compiler cache outside the clone, shared by every clone and
# worktree of the project. The compile commands hold the clone's absolute path, so paths under the
# clone are hashed relative to it.
root=${root:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/velmora-ccache}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
export CCACHE_NOHASHDIR=1
