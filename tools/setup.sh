#!/usr/bin/env bash
# Installs what the reader's build needs from Debian and builds it; with
# "test" it also installs what the tests need, builds the web page
# (build-web/) for the browser test among the plain suite, and runs the whole
# suite, once plainly and once under the sanitizers.
#   tools/setup.sh          install and build (build/divan)
#   tools/setup.sh test     install, build and run every test
set -euo pipefail
cd "$(dirname "$0")/.."

# What the build needs: libraries and tools, then the fonts the ten font sets
# are built from and the typefaces of the window's and the page's Persian type.
packages=(cmake g++ pkg-config make libsdl2-dev libfribidi-dev libfreetype-dev libharfbuzz-dev
          zlib1g-dev dpkg-dev file nlohmann-json3-dev libgtest-dev libgmock-dev googletest libbenchmark-dev
          unifont fonts-farsiweb fonts-freefarsi fonts-noto-core
          fonts-hosny-amiri fonts-sil-scheherazade)
# What only the tests add: Emscripten builds the web page (web/) and Chromium
# tests it, without their recommendations (Chromium's would bring a
# desktop's services); lintian checks the packages, man-db their manual pages;
# fonttools cuts the page's typefaces down; clang-format checks that the
# sources keep the repository's own layout (.clang-format).
test_packages=(emscripten chromium lintian man-db fonttools clang-format)
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
missing=()
for p in "${packages[@]}"; do installed "$p" || missing+=("$p"); done
missing_test=()
if [ "${1:-}" = "test" ]; then
  for p in "${test_packages[@]}"; do installed "$p" || missing_test+=("$p"); done
  # Node.js and npm may come from elsewhere than Debian: only their commands count.
  command -v node >/dev/null || missing_test+=(nodejs)
  command -v npm >/dev/null || missing_test+=(npm)
fi
if [ ${#missing[@]} -gt 0 ] || [ ${#missing_test[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  [ ${#missing[@]} -eq 0 ] ||
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
  [ ${#missing_test[@]} -eq 0 ] ||
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
      "${missing_test[@]}"
fi

jobs=$(nproc)
# For the tests the build makes the web page too (build-web/), and the suite
# tests it in Chromium.
web=OFF
[ "${1:-}" = "test" ] && web=ON
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDIVAN_WEB=$web >/dev/null
cmake --build build -j "$jobs"

if [ "${1:-}" = "test" ]; then
  # The sources' layout first: a misformatted file fails before the long part.
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z '*.cpp' '*.h' '*.c'
  else
    find . \( -name 'build*' -o -name node_modules -o -name '.*' ! -name . \) -prune -o \
         -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print0
  fi | xargs -0 clang-format --dry-run --Werror
  (cd web/test && npm ci --no-audit --no-fund --loglevel=error)
  (cd build && ctest --output-on-failure -j "$jobs")
  cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DDIVAN_SANITIZE=ON \
        -DDIVAN_BENCHMARKS=OFF >/dev/null
  cmake --build build-sanitize -j "$jobs"
  (cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
     ctest --output-on-failure -j "$jobs")
fi
