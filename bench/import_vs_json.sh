#!/usr/bin/env bash
# The importer against loading the same JSON alone, side by side with
# hyperfine: divan-import on a generated export of 5,000 poems (the one
# bench_import makes) into a fresh folder, and Python reading and parsing
# every JSON file of it. Prints both medians and their ratio, and the CPU
# times.
#   bench/import_vs_json.sh [BUILD_DIR]
# Needs hyperfine and python3.
set -euo pipefail
build=$(cd "${1:-$(dirname "$0")/../build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
DIVAN_IMPORT_BENCH_KEEP="$work/export" "$build/bench/bench_import" --benchmark_filter=jsonLoadLarge >/dev/null
poet="$work/export/poets/bench"
cat >"$work/load.py" <<'PY'
import json, pathlib, sys
n = sum(1 for f in pathlib.Path(sys.argv[1]).rglob("*.json") if json.loads(f.read_bytes()) is not None)
print(n)
PY
hyperfine -N --warmup 2 --runs "${RUNS:-10}" --export-json "$work/runs.json" \
  --prepare "rm -rf $work/out" \
  -n json "python3 $work/load.py $poet" \
  -n import "$build/divan-import --quiet $poet $work/out" >&2
python3 - "$work/runs.json" <<'PY'
import json, sys
r = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
j, i = r["json"], r["import"]
print(f"JSON load (python3)  {j['median']*1e3:7.1f} ms median")
print(f"divan-import         {i['median']*1e3:7.1f} ms median")
print(f"ratio                {i['median']/j['median']:7.2f} x (medians)")
# CPU time (user + system): the importer reads its poems on several threads,
# so its wall time is below its CPU time.
cj, ci = j["user"] + j["system"], i["user"] + i["system"]
print(f"CPU time             {cj*1e3:.1f} ms JSON, {ci*1e3:.1f} ms import: {ci/cj:.2f} x (means)")
PY
