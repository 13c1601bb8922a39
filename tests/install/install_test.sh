#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed reader
# from another directory with no options: it must show the same screens as
# the build tree's reader on the build's collection.
# It also imports the fixture export by name and opens it with --collection.
# The install is the README's, stripped: its size is checked.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --strip --prefix "$work/prefix" >/dev/null
for f in bin/divan bin/divan-import share/man/man1/divan-import.1.gz share/divan/collection/VERSE.DAT \
         share/divan/collection/BAH1.FNT share/man/man1/divan.1.gz share/applications/divan.desktop \
         share/doc/divan/copyright share/doc/divan/changelog.gz; do
  [ -e "$work/prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
# Stripped, the programs, the module and the sample come to about 2.2 MB
# (with their debugging information, 37 MB); the sanitizers' programs are
# larger, and so are the fuzzing build's.
size=$(du -sk "$work/prefix" | cut -f1)
echo "installed size: $size KiB"
if ! grep -q '^DIVAN_\(SANITIZE\|FUZZ\):BOOL=ON$' "$build/CMakeCache.txt" && [ "$size" -gt 4096 ]; then
  du -ak "$work/prefix" | sort -n | tail -5; echo "the install takes $size KiB"; exit 1
fi
if readelf -S "$work/prefix/bin/divan" | grep -q -e '\.debug_' -e '\.comment'; then
  echo "bin/divan keeps its debugging information or compiler notes"; exit 1
fi
keys='Down Enter "12" Enter Down Esc Esc Right Enter'
mkdir "$work/elsewhere" "$work/home"
cd "$work/elsewhere"
env -u DIVAN_DATA -u XDG_DATA_HOME HOME="$work/home" \
  "$work/prefix/bin/divan" --script <(echo "$keys") --dump text >"$work/installed.txt"
"$build/divan" --data "$build/collection" --script <(echo "$keys") --dump text >"$work/built.txt"
cmp "$work/installed.txt" "$work/built.txt"
# A collection without fonts of its own reads with the installed sample's.
mkdir "$work/bare"
cp "$build"/collection/*.DAT "$work/bare/"
env -u DIVAN_DATA -u XDG_DATA_HOME HOME="$work/home" \
  "$work/prefix/bin/divan" --data "$work/bare" --script <(echo "$keys") --dump text >"$work/bare.txt"
cmp "$work/bare.txt" "$work/built.txt"
# An imported collection by name: written to the user's collections, listed,
# opened with --collection from anywhere.
if [ -x "$work/prefix/bin/divan-import" ]; then
  xdg="$work/xdg"
  env XDG_DATA_HOME="$xdg" "$work/prefix/bin/divan-import" --quiet \
    "$source/tests/tools/import/export/poets/nazem" >"$work/import.txt"
  [ -f "$xdg/divan/collections/nazem/DIVAN.DAT" ] || { cat "$work/import.txt"; echo "no collection nazem"; exit 1; }
  env XDG_DATA_HOME="$xdg" "$work/prefix/bin/divan-import" --quiet --name other \
    "$source/tests/tools/import/export/poets/nazem" >/dev/null
  env XDG_DATA_HOME="$xdg" "$work/prefix/bin/divan" --list >"$work/list.txt"
  grep -q '^other' "$work/list.txt" || { cat "$work/list.txt"; echo "--list lacks other (--name)"; exit 1; }
  grep -q '^nazem' "$work/list.txt" || { cat "$work/list.txt"; echo "--list lacks nazem"; exit 1; }
  env -u DIVAN_DATA XDG_DATA_HOME="$xdg" "$work/prefix/bin/divan" --collection nazem \
    --script <(echo 'Enter Enter Enter "1" Enter') --dump text >"$work/nazem.txt"
  env -u DIVAN_DATA "$build/divan" --data "$xdg/divan/collections/nazem" \
    --script <(echo 'Enter Enter Enter "1" Enter') --dump text >"$work/nazem-data.txt"
  cmp "$work/nazem.txt" "$work/nazem-data.txt"
  if cmp -s "$work/nazem.txt" "$work/built.txt"; then echo "--collection showed the sample"; exit 1; fi
fi
# Without its share folder the installed reader does not fall back on the build tree.
rm -rf "$work/prefix/share/divan"
if env -u DIVAN_DATA HOME="$work/home" "$work/prefix/bin/divan" --script <(echo "$keys") \
     --dump text >/dev/null 2>"$work/error.txt"; then
  echo "the installed reader ran without its collection"; exit 1
fi
grep -q "share/divan/collection" "$work/error.txt" || { cat "$work/error.txt"; exit 1; }
echo "installed reader: same screens from $work/elsewhere"
