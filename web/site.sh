#!/usr/bin/env bash
# web/site.sh NATIVE_BUILD: the Emscripten half of the web build, into
# build-web/, from the generated sources and the collection of the native
# tree NATIVE_BUILD (which must have made them). web/build.sh runs the whole.
set -euo pipefail
native=$(cd "${1:?usage: web/site.sh NATIVE_BUILD}" && pwd)
cd "$(dirname "$0")/.."
jobs=$(nproc)
[ "$jobs" -le 8 ] || jobs=8
# Run from the native build (the DIVAN_WEB target), it is a build of its own.
unset MAKEFLAGS MFLAGS MAKELEVEL
# Debian's Emscripten finds its JavaScript parser (acorn) among Debian's
# node modules.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
# Optimised for size: a tenth smaller than -O3 and its asyncify pass several
# times faster to build, with no speed the reader would notice.
emcmake cmake -S web -B build-web -DCMAKE_BUILD_TYPE=MinSizeRel -DDIVAN_NATIVE_BUILD="$native" >/dev/null
cmake --build build-web -j "$jobs"
