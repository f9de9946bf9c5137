#!/usr/bin/env bash
# Installs what is missing, configures and builds every configuration from nothing (or
# incrementally), and runs every test: native (ASan and UBSan), win32 under the 32-bit Wine where
# 32-bit programs execute, win64 (the same Win32 sources as x86_64 programs) under the 64-bit
# Wine everywhere, the fuzz targets for a bounded time, and the benchmarks (an optimised build
# without sanitizers, each run once on a small input: a crash or an error fails, the figures are
# only printed). Exits non-zero on any failure.
#   scripts/test.sh [native|win32|win64|fuzz|bench ...]   (default: all five)
# VELMORA_NO_32BIT=1 makes the 32-bit probe fail, as on a machine that cannot execute 32-bit code.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
configs=("$@")
[ ${#configs[@]} -gt 0 ] || configs=(native win32 win64 fuzz bench)
jobs=${VELMORA_JOBS:-$(nproc)}
# A compiler cache outside the clone makes a rebuild on a machine that built before quick.
source "$root/scripts/ccache-env.sh"

declare -a report
phase_start=0
phase() { phase_start=$(date +%s); echo "=== $1"; }
phase_end() { report+=("$(printf '%-28s %5ds' "$1" $(( $(date +%s) - phase_start )))"); }

phase "setup"
bash scripts/setup.sh || exit 1
phase_end "setup"
pick_compiler_launcher  # after the set-up, which installs ccache

# configure <name> [<target>...] -- <cmake options>: configures build/<name> where it needs it
# (once, and again to take up the compiler cache), then builds the targets named (all when none).
configure() {
  local name=$1; shift
  local dir=build/$name targets=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do targets+=(--target "$1"); shift; done
  shift
  if needs_configure "$dir"; then
    cmake -S . -B "$dir" -G Ninja "${ccache_options[@]}" "$@" >"$dir.configure.log" 2>&1 || { mkdir -p build; cat "$dir.configure.log"; return 1; }
  fi
  cmake --build "$dir" -j "$jobs" "${targets[@]}" 2>&1 | tail -n 30
  return "${PIPESTATUS[0]}"
}

mkdir -p build
failed=0
for c in "${configs[@]}"; do
  phase "build $c"
  case $c in
    native) configure native -- -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ ;;
    win32)  configure win32 -- -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake ;;
    win64)  configure win64 -- -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake ;;
    fuzz)   configure fuzz -- -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVELMORA_FUZZ=ON ;;
    bench)  configure bench benchmarks -- -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
              -DCMAKE_BUILD_TYPE=Release -DVELMORA_SANITIZE=OFF -DVELMORA_BENCH=ON ;;
    *) echo "unknown configuration $c"; exit 2 ;;
  esac
  rc=$?
  phase_end "build $c"
  [ $rc -eq 0 ] || { echo "build $c FAILED"; failed=1; }
done
[ $failed -eq 0 ] || { printf '%s\n' "${report[@]}"; exit 1; }

# One Xvfb display at 16-bit depth for every Win32 test, and the services the tests need.
xvfb_pid=""
services_started=0
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  # the Wine servers that scripts/wine-run.sh keeps for the builds' prefixes
  for w in win32 win64; do
    [[ " ${configs[*]} " == *" $w "* ]] && [ -d "$root/build/$w/wineprefix" ] &&
      WINEPREFIX=$root/build/$w/wineprefix wineserver -k >/dev/null 2>&1
  done
  [ $services_started -eq 1 ] && [ -x scripts/services.sh ] && scripts/services.sh stop
}
trap cleanup EXIT
if [[ " ${configs[*]} " == *" win"* ]] && [ -z "${DISPLAY:-}" ]; then
  dfile=$(mktemp)
  Xvfb -displayfd 1 -screen 0 1024x768x16 -nolisten tcp >"$dfile" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$dfile" ] && break; sleep 0.05; done
  export DISPLAY=":$(head -n1 "$dfile")"
  rm -f "$dfile"
fi
if [ -x scripts/services.sh ]; then
  scripts/services.sh start || exit 1
  services_started=1
fi

summaries=()
for c in "${configs[@]}"; do
  if [ "$c" = win32 ] && ! bash scripts/can-run-32bit.sh; then
    echo "=== test win32: skipped, 32-bit programs cannot execute here (the win64 build runs the Wine tests)"
    summaries+=("win32: built; tests not run (no 32-bit execution here)")
    continue
  fi
  phase "test $c"
  log=build/$c.ctest.log
  if [ "$c" = bench ]; then
    # One at a time, so that the figures are not of programs competing with each other; and the
    # program linked against the installed key store (this build has no sanitizers).
    (cd build/bench && ctest -L 'bench_smoke|installed' -V --timeout 300) >"$log" 2>&1
  else
    (cd "build/$c" && ctest -j "$jobs" --output-on-failure --timeout 300) >"$log" 2>&1
  fi
  rc=$?
  grep -E -A200 "tests passed|tests failed" "$log" | grep -v '^$' | head -n 60
  [ $rc -eq 0 ] || { failed=1; grep -E -B2 -A40 "\*\*\*Failed|\*\*\*Timeout|\*\*\*Exception|Failed  " "$log" | head -n 300; }
  summaries+=("$c: $(grep -E 'tests passed|tests failed' "$log" | tail -n1)")
  phase_end "test $c"
done

echo "=== times"
printf '%s\n' "${report[@]}"
echo "=== summary"
printf '%s\n' "${summaries[@]}"
exit $failed
