#!/usr/bin/env bash
# Builds every benchmark program and the large data folder (once; a few minutes), runs every
# program bench/bench_* on that folder and prints one table of all measures at the end.
#
#   bench/run.sh [BUILD-DIR [FILTER]]
#
#   BUILD-DIR       the build folder (default: build in the source folder; configured when new)
#   FILTER          run only the programs whose name contains it (e.g. reports)
#   FIT_BENCH_DATA  the data folder, a program folder made by fit_gendata
#                   (default: BUILD-DIR/benchdata); made when it holds no database yet
#   FIT_BENCH_ARGS  more arguments for every program (e.g. --benchmark_repetitions=9)
#
# Exits non-zero when a program could not be built or did not run to its end; a measure that
# misses its target shows FAIL in the table.
set -uo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$top/build}")"
filter="${2:-}"
export FIT_BENCH_DATA="${FIT_BENCH_DATA:-$build/benchdata}"

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo || exit 1
fi
cmake --build "$build" -j2 --target fit_gendata benchmarks || exit 1
if [ ! -f "$FIT_BENCH_DATA/Data/fitdesk.db" ]; then
  "$build/tools/fit_gendata" "$FIT_BENCH_DATA" || exit 1
fi

summary="$(mktemp)"
trap 'rm -f "$summary"' EXIT
export FIT_BENCH_SUMMARY="$summary"
load_before="$(cut -d' ' -f1-3 /proc/loadavg)"
failed=()
ran=0
for b in "$build"/bench/bench_*; do
  # the build also leaves folders named bench_*_autogen here
  [ -f "$b" ] && [ -x "$b" ] || continue
  name="$(basename "$b")"
  [ -n "$filter" ] && [[ "$name" != *"$filter"* ]] && continue
  echo "== $name"
  lines_before="$(wc -l <"$summary")"
  # shellcheck disable=SC2086
  if ! QT_QPA_PLATFORM=offscreen "$b" --benchmark_counters_tabular=true ${FIT_BENCH_ARGS:-}; then
    failed+=("$name")
  fi
  # a program that ends without BenchData::runWithRatios still gets its line in the table
  if [ "$(wc -l <"$summary")" -eq "$lines_before" ]; then
    printf '%s\t-\t-\t-\t-\t-\t-\t-\tnone\tnone\n' "$name" >>"$summary"
  fi
  ran=$((ran + 1))
done
load_after="$(cut -d' ' -f1-3 /proc/loadavg)"

echo
echo "== summary: $ran programs on $FIT_BENCH_DATA; $(nproc) cores, load average $load_before before, $load_after after"
echo "   ms per iteration, median of the repetitions; spread = half their range; result judges the"
echo "   target on wall time, on CPU on CPU time (the work itself, when other programs load the machine)"
awk -F'\t' '
  BEGIN { printf "%-22s %9s %9s %12s %9s %9s %6s %16s %6s %s\n", "measure", "ours", "ours CPU",
          "spread", "raw", "raw CPU", "ratio", "target", "result", "on CPU" }
  { printf "%-22s %9s %9s %12s %9s %9s %6s %16s %6s %s\n", $1, $2, $3, $4, $5, $6, $7, $8, $9, $10
    if ($9 == "FAIL") missed++
    if ($10 == "FAIL") cpuMissed++
    if ($9 == "error") errors++
    if ($9 == "none") silent++ }
  END { printf "%d measures: %d missed their target on wall time, %d on CPU time; %d failed to run\n",
        NR - silent, missed, cpuMissed, errors
        if (silent) printf "%d programs gave no measures for the table (see their own output)\n", silent }
' "$summary"
if [ ${#failed[@]} -gt 0 ]; then
  echo "programs that did not finish: ${failed[*]}"
  exit 1
fi
