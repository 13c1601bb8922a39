#!/usr/bin/env bash
# Packs the build as Debian packages and runs lintian on them, pedantic
# tags included: any error or warning fails; the informational and pedantic
# tags are printed. Without lintian the test is skipped (exit 77).
# Usage: lintian_test.sh BUILD_DIR
set -euo pipefail
build=$1
command -v lintian >/dev/null || { echo "lintian is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G DEB -B "$work/packages" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
status=0
lintian --display-info --display-experimental --pedantic --no-override --fail-on error,warning "$work"/packages/*.deb \
  2> >(grep -v 'running with root privileges' >&2) || status=$?
echo "lintian on $(cd "$work/packages" && ls *.deb | tr '\n' ' '): exit $status"
exit "$status"
