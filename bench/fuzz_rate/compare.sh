#!/usr/bin/env bash
# Runs two builds of a fuzz target side by side, at the same time and for the same time, each
# from its own copy of the same seeds, and prints their inputs a second and the ratio.
#   bench/fuzz_rate/compare.sh <old binary> <new binary> <seed folder> [seconds]
set -euo pipefail
[ $# -ge 3 ] || { echo "usage: $0 <old binary> <new binary> <seed folder> [seconds]" >&2; exit 2; }
old=$(realpath "$1") new=$(realpath "$2") seeds=$(realpath "$3") seconds=${4:-60}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() {  # <name> <binary>: in a folder of its own, since the targets write their fixture there
  mkdir -p "$work/$1/corpus"
  (cd "$work/$1" && "$2" -max_total_time="$seconds" -seed=1 -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
     corpus "$seeds" >/dev/null 2>"$work/$1.log")
}
run old "$old" & old_pid=$!
run new "$new" & new_pid=$!
wait $old_pid || { echo "old run failed:" >&2; tail -5 "$work/old.log" >&2; exit 1; }
wait $new_pid || { echo "new run failed:" >&2; tail -5 "$work/new.log" >&2; exit 1; }
rate() { grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$1.log" | grep -o '[0-9]*$'; }
o=$(( $(rate old) / seconds )) n=$(( $(rate new) / seconds ))
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "old: $o inputs/s   new: $n inputs/s   ratio new/old: $(awk -v a="$n" -v b="$o" 'BEGIN { printf "%.1f", a / (b ? b : 1) }')"
