#!/usr/bin/env bash
# Start-up against its floor, side by side in one run: the reader's script
# mode from start to the title screen's dump, and a bare C program that reads
# the files the reader reads (its twenty font files, the description, the
# four data files), each once. Prints both medians and their ratio.
#   bench/startup/startup.sh [BUILD_DIR] [DATA_DIR]
# A DATA_DIR without font files takes the build's (as the reader does).
# Needs hyperfine (Debian package hyperfine) and a C compiler.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
data=${2:-$build/collection}
fonts=$data
[ -f "$data/BAH1.FNT" ] || fonts=$build/collection
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc -O2 -o "$work/bare_reader" "$here/bare_reader.c"
command -v hyperfine >/dev/null || { echo "startup.sh: hyperfine is needed (apt-get install hyperfine)" >&2; exit 1; }
hyperfine -N --warmup 20 --runs "${RUNS:-300}" --export-json "$work/runs.json" \
  -n bare "$work/bare_reader $data $fonts" \
  -n divan "$build/divan --data $data --script /dev/null --dump text" >&2
python3 - "$work/runs.json" <<'PY'
import json, sys
r = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
b, d = r["bare"], r["divan"]
print(f"bare reader   {b['median']*1e3:7.3f} ms median ({b['mean']*1e3:.3f} mean)")
print(f"divan script  {d['median']*1e3:7.3f} ms median ({d['mean']*1e3:.3f} mean)")
print(f"ratio         {d['median']/b['median']:7.2f} x (medians)")
# CPU time (user + system), which other work on the machine disturbs less.
cb, cd = b["user"] + b["system"], d["user"] + d["system"]
print(f"CPU time      {cb*1e3:.3f} ms bare, {cd*1e3:.3f} ms divan: {cd/cb:.2f} x (means)")
PY
