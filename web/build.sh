#!/usr/bin/env bash
# Builds the reader's web page into build-web/: index.html, its script and
# style, divan.js, divan.wasm and divan.data (the bundled collection and the
# font sets). The native tree (build/) makes the generated sources and the
# collection first. Serve the folder with any static file server; serve the
# site of --dist with web/serve.py DIR (its precompressed copies, on 127.0.0.1).
#   web/build.sh --dist DIR   also writes the site to deploy into DIR: only the
#                             site's files, hashed names, .gz and .br beside each
set -euo pipefail
cd "$(dirname "$0")/.."
dist=
if [ "${1:-}" = --dist ]; then
  dist=${2:?usage: web/build.sh [--dist DIR]}
elif [ $# -gt 0 ]; then
  echo "usage: web/build.sh [--dist DIR]" >&2
  exit 2
fi
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target divan_console divan_resources divan_collection divan_fonts
web/site.sh build
[ -z "$dist" ] || node web/dist.js build-web "$dist"
