#!/usr/bin/env bash
# Every ratio the benches print, over several runs: each bench program is run RUNS times
# (its "ratio/" benchmarks only, on the offscreen platform), and for each ratio line the
# script prints the minimum, median and maximum of the runs' medians, the largest round
# of all runs, and the goal with its verdict on the median of the medians.
#
# Usage: bench/ratios.sh [--runs N] [--cpus LIST] [--filter REGEX] [PROGRAM...]
#   PROGRAM  bench programs to run; default every program under build/release/bench that
#            has ratio benchmarks
#   --runs   runs of each program, default 5
#   --cpus   taskset core list the programs are pinned to (e.g. 0-3); default unpinned
#   --filter only the ratios whose name matches (an extended regular expression)
# Needs a release build with KSB_BUILD_BENCH=ON (cmake --preset release
# -DKSB_BUILD_BENCH=ON && cmake --build --preset release).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=5 cpus="" filter=""
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --cpus) cpus=$2; shift 2 ;;
    --filter) filter=$2; shift 2 ;;
    *) break ;;
  esac
done
if [ $# -eq 0 ]; then
  programs=()
  while IFS= read -r program; do
    QT_QPA_PLATFORM=offscreen timeout 60 "$program" --benchmark_list_tests=true 2>/dev/null \
      | grep '^ratio/' >/dev/null && programs+=("$program")
  done < <(find "$root/build/release/bench" -mindepth 2 -maxdepth 2 -type f -perm -u+x -not -path '*/startup/*' | sort)
else
  programs=("$@")
fi
[ ${#programs[@]} -gt 0 ] || { echo "no bench programs found; build the release preset with KSB_BUILD_BENCH=ON" >&2; exit 1; }

lines=$(mktemp)
trap 'rm -f "$lines"' EXIT
for program in "${programs[@]}"; do
  for ((run = 1; run <= runs; run++)); do
    pin=()
    [ -z "$cpus" ] || pin=(taskset -c "$cpus")
    QT_QPA_PLATFORM=offscreen "${pin[@]}" "$program" --benchmark_filter='^ratio/' 2>/dev/null \
      | grep '^ratio [^/]' >>"$lines" || echo "$(basename "$program"): run $run printed no ratio" >&2
  done
done

# "ratio NAME: min A median B max C (goal <= G, ...) over R rounds; ..."
awk -v filter="$filter" '
  {
    name = $0; sub(/^ratio /, "", name); sub(/: min .*/, "", name)
    if (filter != "" && name !~ filter) next
    match($0, /median [0-9.]+/); median = substr($0, RSTART + 7, RLENGTH - 7) + 0
    match($0, /max [0-9.]+/); max = substr($0, RSTART + 4, RLENGTH - 4) + 0
    match($0, /goal <= [0-9.]+/); goal[name] = substr($0, RSTART + 8, RLENGTH - 8) + 0
    if (!(name in count)) order[++names] = name
    medians[name, ++count[name]] = median
    if (max > worst[name]) worst[name] = max
  }
  END {
    for (i = 1; i <= names; i++) {
      name = order[i]; n = count[name]
      for (a = 1; a <= n; a++) v[a] = medians[name, a]
      for (a = 2; a <= n; a++) { x = v[a]; for (b = a - 1; b >= 1 && v[b] > x; b--) v[b + 1] = v[b]; v[b + 1] = x }
      mid = n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
      printf "%s: medians over %d runs min %.3f median %.3f max %.3f; largest round %.3f (goal <= %.2f, %s)\n",
        name, n, v[1], mid, v[n], worst[name], goal[name], mid <= goal[name] ? "met" : "NOT MET"
    }
  }' "$lines"
