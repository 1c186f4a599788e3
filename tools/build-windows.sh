#!/usr/bin/env bash
# The Windows release, cross-built on Debian from this tree:
#   tools/build-windows.sh
# installs the packages it needs (as root, or through sudo), fetches SQLite
# from Debian's source package and builds sqlite3.dll, cross-builds the
# console programs (kormil.exe, liblookup.dll, kormil-index.exe,
# kormil-compare.exe, kormil-grouper.exe), lays out the program directory
# as on Linux and makes the zip and the setup program of it.
#
# Where things go (override by environment):
#   KORMIL_WINDOWS_BUILD  build folder (build-windows in the tree)
#   KORMIL_WINDOWS_DEPS   SQLite's source and build, kept between runs
#                         (<build folder>/deps)
#   KORMIL_WINDOWS_TESTS  ON: also cross-build the platform-independent
#                         unit tests (tests/windows)
# Results in the build folder: Kormilan/ (the program directory),
# Kormilan-<version>-win64.zip and Kormilan-Setup-<version>.exe.
set -euo pipefail
SRC=$(cd "$(dirname "$0")/.." && pwd)
OUT=${KORMIL_WINDOWS_BUILD:-$SRC/build-windows}
DEPS=${KORMIL_WINDOWS_DEPS:-$OUT/deps}
TESTS=${KORMIL_WINDOWS_TESTS:-OFF}
JOBS=${KORMIL_JOBS:-$(nproc)}
TRIPLE=x86_64-w64-mingw32
VERSION=$(sed -n 's/^set(CPACK_PACKAGE_VERSION \(.*\))$/\1/p' "$SRC/packaging/CMakeLists.txt")
mkdir -p "$OUT" "$DEPS"

SUDO=()
[ "$(id -u)" -eq 0 ] || SUDO=(sudo)
export DEBIAN_FRONTEND=noninteractive

# --- Packages ---------------------------------------------------------------
PACKAGES=(g++-mingw-w64-x86-64-posix mingw-w64 wine wine64 nsis zip dpkg-dev tcl cmake make gcc)
[ "$TESTS" = ON ] && PACKAGES+=(googletest)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f '${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  "${SUDO[@]}" apt-get update
  "${SUDO[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

# --- SQLite -----------------------------------------------------------------
# From Debian's source package of the suite this machine runs (apt checks it
# against the signed archive), so Linux and Windows use the same SQLite and
# build the same index bytes. Its single-file source is made with the
# package's own configure; the library is compiled with the cross compiler.
SQLITE=$DEPS/sqlite
if [ ! -f "$SQLITE/bin/sqlite3.dll" ]; then
  if ! apt-get source --print-uris sqlite3 >/dev/null 2>&1; then
    . /etc/os-release
    uri=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -1)
    [ -n "$uri" ] || uri=$(awk '$1 == "deb" { print $2; exit }' /etc/apt/sources.list)
    printf 'Types: deb-src\nURIs: %s\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "$uri" "$VERSION_CODENAME" "$VERSION_CODENAME" |
      "${SUDO[@]}" tee /etc/apt/sources.list.d/kormilan-deb-src.sources >/dev/null
    "${SUDO[@]}" apt-get update
  fi
  rm -rf "$DEPS/src"
  mkdir -p "$DEPS/src"
  (cd "$DEPS/src" && apt-get source --only-source sqlite3 >/dev/null)
  src=$(find "$DEPS/src" -mindepth 1 -maxdepth 1 -type d -name 'sqlite3-*' | head -1)
  (cd "$src" && ./configure --disable-tcl >/dev/null && make sqlite3.c >/dev/null)
  mkdir -p "$SQLITE/include" "$SQLITE/lib" "$SQLITE/bin"
  "$TRIPLE-gcc-posix" -O2 -DSQLITE_THREADSAFE=1 -c "$src/sqlite3.c" -o "$DEPS/src/sqlite3.o"
  "$TRIPLE-gcc-posix" -shared -static-libgcc -o "$SQLITE/bin/sqlite3.dll" "$DEPS/src/sqlite3.o" \
    -Wl,--out-implib,"$SQLITE/lib/libsqlite3.dll.a"
  cp "$src/sqlite3.h" "$src/sqlite3ext.h" "$SQLITE/include/"
fi
