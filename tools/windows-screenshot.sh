#!/usr/bin/env bash
# The picture of Kormilator.exe in the README: the Windows dialog under Wine
# and Xvfb, grouping the sample while the stand-in grouper takes its time.
#   tools/windows-screenshot.sh docs/kormilator-windows.png
# Needs the Windows build with its test programs (KORMIL_WINDOWS_TESTS=ON
# tools/build-windows.sh), xvfb-run, xwd (x11-apps) and ImageMagick.
set -euo pipefail
SRC=$(cd "$(dirname "$0")/.." && pwd)
OUT=$(realpath -m "$1")
BIN=${KORMIL_WINDOWS_BUILD:-$SRC/build-windows}/build/bin
export WINEPREFIX=${WINEPREFIX:-${KORMIL_WINDOWS_BUILD:-$SRC/build-windows}/wine}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" KORMIL_GROUPER_PAUSE_MS=150
DATA=$WINEPREFIX/drive_c/daten
rm -rf "$DATA"
mkdir -p "$DATA"
cp "$SRC/data/examples/sample.dat" "$DATA/faelle_2008.dat"
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  wine "$0" "C:\daten\faelle_2008.dat" 1 "C:\daten\answer.txt" "C:\daten\grouper.mark" &
  for _ in $(seq 300); do [ -f "$1/grouper.mark" ] && break; sleep 0.1; done
  sleep 0.5
  xwd -root -silent >"$1/screen.xwd"
  wait' "$BIN/kormilator_drive.exe" "$DATA"
# The dialog alone: the part of the screen that is not the empty desktop.
convert "$DATA/screen.xwd" -trim +repage "$OUT"
echo "windows-screenshot: $OUT ($(cat "$DATA/answer.txt" | tail -1))"
