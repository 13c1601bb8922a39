#!/usr/bin/env bash
# bench/import_all/measure.sh BUILD [WORK]: makes a generated export of 100
# poets of 1,000 poems and one of four poets the size of four well-known
# divans (make_export.py), times divan-import --all on each and on the real
# poets of an export given as DIVAN_REAL_EXPORT, then runs the search across
# poets on the libraries the imports made (bench_cross_search, one core).
set -euo pipefail
build=$(cd "${1:?usage: measure.sh BUILD [WORK]}" && pwd)
work=${2:-/tmp/divan-import-all-bench}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work"
for shape in large famous; do
  rm -rf "$work/export-$shape" "$work/data-$shape"
  if [ "$shape" = large ]; then python3 "$here/make_export.py" 100 "$work/export-$shape"
  else python3 "$here/make_export.py" famous "$work/export-$shape"; fi
  echo "== divan-import --all, $shape export"
  /usr/bin/time -f "%e s wall, %U s user, %M KB peak" \
    env XDG_DATA_HOME="$work/data-$shape" "$build/divan-import" --all --quiet "$work/export-$shape" | tail -3
done
if [ -n "${DIVAN_REAL_EXPORT:-}" ]; then
  rm -rf "$work/data-real"
  echo "== divan-import --all, $DIVAN_REAL_EXPORT"
  /usr/bin/time -f "%e s wall, %U s user, %M KB peak" \
    env XDG_DATA_HOME="$work/data-real" "$build/divan-import" --all --quiet "$DIVAN_REAL_EXPORT"
fi
DIVAN_CROSS_BENCH_FAMOUS="$work/data-famous/divan/collections" \
DIVAN_CROSS_BENCH_LARGE="$work/data-large/divan/collections" \
  taskset -c 0 "$build/bench/bench_cross_search" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
