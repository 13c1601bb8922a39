#!/usr/bin/env bash
# Start-up against its floor, side by side in one run: the reader's script
# mode from start to the title screen's dump, and a bare C program that reads
# the files the reader reads (its twenty font files, the description, the
# four data files), each once. The two run in turns (paired.c), so that the
# machine's other load falls on both alike; prints both medians with their
# quartiles, CPU times and ratios.
#   bench/startup/startup.sh [BUILD_DIR] [DATA_DIR]
# A DATA_DIR without font files takes the build's (as the reader does).
# RUNS=N sets the number of turns (default 500). Needs a C compiler.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
data=$(cd "${2:-$build/collection}" && pwd)
fonts=$data
[ -f "$data/BAH1.FNT" ] || fonts=$build/collection
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The floor written anew in one go after its link, as the build writes the
# reader (cmake/WriteAtOnce.cmake): how a program's file sits in the page
# cache changes what its start costs.
cc -O2 -o "$work/bare_reader.linked" "$here/bare_reader.c"
dd if="$work/bare_reader.linked" of="$work/bare_reader" bs=64M status=none
chmod --reference="$work/bare_reader.linked" "$work/bare_reader"
cc -O2 -o "$work/paired" "$here/paired.c"
"$work/paired" "${RUNS:-500}" "$work/bare_reader $data $fonts" \
  "$build/divan --data $data --script /dev/null --dump text"
