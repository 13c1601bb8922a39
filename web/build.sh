#!/usr/bin/env bash
# Builds the reader's web page into build-web/: index.html, its script and
# style, divan.js, divan.wasm and divan.data (the bundled collection and the
# font sets). The native tree (build/) makes the generated sources and the
# collection first. Serve the folder with any static file server.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs" --target divan_console divan_resources divan_collection divan_fonts

# Debian's Emscripten finds its JavaScript parser (acorn) among Debian's
# node modules.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
emcmake cmake -S web -B build-web -DCMAKE_BUILD_TYPE=Release -DDIVAN_NATIVE_BUILD="$PWD/build" >/dev/null
cmake --build build-web -j "$jobs"
