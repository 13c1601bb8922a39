#!/usr/bin/env bash
# tools/setup.sh on a machine where nothing is installed, with apt-get and
# cmake stood in for: the build command asks only for what the build needs,
# the test command also for the web toolchain, Chromium and lintian.
# Usage: setup_test.sh SOURCE_DIR
set -euo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
stub() { printf '#!/bin/sh\n%s\n' "$2" >"$work/bin/$1"; chmod +x "$work/bin/$1"; }
stub dpkg-query 'exit 1'
stub apt-get "echo \"\$*\" >>\"$work/apt.log\""
stub sudo 'exec "$@"'
# The build itself is not this test's: it stops where the build would begin.
stub cmake 'exit 3'
declare -A count
for mode in build test; do
  : >"$work/apt.log"
  status=0
  PATH="$work/bin:$PATH" "$source/tools/setup.sh" $([ $mode = test ] && echo test) >/dev/null 2>&1 || status=$?
  [ $status -eq 3 ] || { echo "setup.sh ($mode) stopped with $status before the build"; cat "$work/apt.log"; exit 1; }
  asked=$(grep -E '(^| )install ' "$work/apt.log" | tr ' ' '\n' | grep -v -e '^-' -e '^install$')
  count[$mode]=$(grep -c . <<<"$asked")
  for p in cmake g++ libsdl2-dev libfribidi-dev unifont fonts-noto-core; do
    grep -qx "$p" <<<"$asked" || { echo "setup.sh ($mode) does not install $p"; exit 1; }
  done
  for p in emscripten chromium lintian; do
    if [ $mode = build ] && grep -qx "$p" <<<"$asked"; then echo "setup.sh installs $p for the build"; exit 1; fi
    if [ $mode = test ] && ! grep -qx "$p" <<<"$asked"; then echo "setup.sh test does not install $p"; exit 1; fi
  done
done
echo "setup.sh: ${count[build]} packages for the build, ${count[test]} with the tests' own"
