#!/usr/bin/env bash
# Installs what the reader needs from Debian, builds it, and with "test" runs
# the whole suite, once plainly and once under the sanitizers.
#   tools/setup.sh          install and build (build/divan)
#   tools/setup.sh test     install, build and run every test
set -euo pipefail
cd "$(dirname "$0")/.."

# Libraries, then the fonts the ten font sets are built from.
packages=(cmake g++ pkg-config make libsdl2-dev libfribidi-dev libfreetype-dev libharfbuzz-dev
          zlib1g-dev dpkg-dev file nlohmann-json3-dev libgtest-dev libgmock-dev googletest libbenchmark-dev
          unifont console-setup-linux fonts-farsiweb fonts-freefarsi fonts-noto-core)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"

if [ "${1:-}" = "test" ]; then
  (cd build && ctest --output-on-failure -j "$jobs")
  cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DDIVAN_SANITIZE=ON \
        -DDIVAN_BENCHMARKS=OFF >/dev/null
  cmake --build build-sanitize -j "$jobs"
  (cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
     ctest --output-on-failure -j "$jobs")
fi
