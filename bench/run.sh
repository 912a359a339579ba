#!/usr/bin/env bash
# Builds the large data folder once (about a minute) and runs every benchmark on it.
#   bench/run.sh [BUILD-DIR] [benchmark filter]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$top/build}"
filter="${2:-}"
export FIT_BENCH_DATA="${FIT_BENCH_DATA:-$build/benchdata}"
cmake --build "$build" --target fit_gendata
if [ ! -f "$FIT_BENCH_DATA/Data/fitdesk.db" ]; then
  "$build/tools/fit_gendata" "$FIT_BENCH_DATA"
fi
for b in "$build"/bench/bench_*; do
  [ -x "$b" ] || continue
  [ -n "$filter" ] && [[ "$(basename "$b")" != *"$filter"* ]] && continue
  cmake --build "$build" --target "$(basename "$b")"
  echo "== $(basename "$b")"
  QT_QPA_PLATFORM=offscreen "$b" --benchmark_counters_tabular=true
done
