#!/usr/bin/env bash
# Packs the build as Debian packages and checks them: the reader's package
# holds the reader, the sample and its manual and asks for no SDL; the
# window package holds the window module and asks for SDL2; the reader
# unpacked anywhere starts on its sample.
# Usage: package_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G DEB -B "$work/packages" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
reader=$(ls "$work"/packages/divan_*.deb)
contents=$(dpkg-deb -c "$reader")
for f in ./usr/bin/divan ./usr/share/divan/collection/VERSE.DAT ./usr/share/divan/collection/NUM9.FNT \
         ./usr/share/man/man1/divan.1.gz ./usr/share/doc/divan/copyright ./usr/share/applications/divan.desktop \
         ./usr/share/icons/hicolor/scalable/apps/divan.svg; do
  grep -q " $f\$" <<<"$contents" || { echo "divan package lacks $f"; exit 1; }
done
depends=$(dpkg-deb -f "$reader" Depends)
echo "divan Depends: $depends"
if grep -qi sdl <<<"$depends"; then echo "the reader's package asks for SDL"; exit 1; fi
grep -q 'libc6' <<<"$depends" || { echo "the reader's package lacks its C library"; exit 1; }
# The libraries the reader opens only when it needs them are asked for too.
for library in libfribidi0 zlib1g; do
  grep -q "$library" <<<"$depends" || { echo "the reader's package lacks $library"; exit 1; }
done
if ls "$work"/packages/divan-window_*.deb >/dev/null 2>&1; then
  window=$(ls "$work"/packages/divan-window_*.deb)
  wdepends=$(dpkg-deb -f "$window" Depends)
  echo "divan-window Depends: $wdepends"
  grep -q 'libsdl2' <<<"$wdepends" || { echo "the window package does not ask for SDL2"; exit 1; }
  wcontents=$(dpkg-deb -c "$window")
  grep -q ' ./usr/share/doc/divan-window/copyright$' <<<"$wcontents" || { echo "divan-window package lacks its copyright"; exit 1; }
  grep -q 'divan-window.so$' <<<"$wcontents" || { echo "divan-window package lacks the module"; exit 1; }
  # A private module: no maintainer script runs ldconfig for it.
  dpkg-deb -e "$window" "$work/window-control"
  if ls "$work/window-control" | grep -q -e postinst -e postrm; then echo "divan-window has maintainer scripts"; exit 1; fi
fi
dpkg-deb -x "$reader" "$work/root"
if [ -n "${window:-}" ]; then
  # Unpacked together, the reader finds its window module: what stops it is
  # the display that is not there, not a missing module.
  dpkg-deb -x "$window" "$work/root"
  if DISPLAY=:987 "$work/root/usr/bin/divan" --window 2>"$work/window.txt"; then
    echo "a window opened on a display that does not exist"; exit 1
  fi
  grep -q 'cannot open display :987' "$work/window.txt" || { cat "$work/window.txt"; exit 1; }
fi
mkdir "$work/home"
cd "$work/home"
echo 'Down Enter "12" Enter' | env -u DIVAN_DATA HOME="$work/home" "$work/root/usr/bin/divan" \
  --script - --dump text >"$work/screen.txt"
[ -s "$work/screen.txt" ] || { echo "the unpacked reader showed nothing"; exit 1; }
echo "packages: $(cd "$work/packages" && ls *.deb | tr '\n' ' ')"
