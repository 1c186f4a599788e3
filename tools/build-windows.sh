#!/usr/bin/env bash
# The Windows release, cross-built on Debian from this tree:
#   tools/build-windows.sh
# installs the packages it needs (as root, or through sudo), fetches SQLite
# from Debian's source package and builds sqlite3.dll, cross-builds the
# console programs (kormil.exe, liblookup.dll, kormil-index.exe,
# kormil-compare.exe, kormil-explain.exe, kormil-grouper.exe) and the window
# (Kormilator.exe, a dialog of the system's own; no Qt), lays out the program
# directory as on Linux with the documentation and the sample inputs
# (packaging/windows/program-folder.txt) and makes the zip and the setup
# program of it.
#
# Where things go (override by environment):
#   KORMIL_WINDOWS_BUILD  build folder (build-windows in the tree)
#   KORMIL_WINDOWS_DEPS   SQLite's source and build, kept between runs
#                         (<build folder>/deps)
#   KORMIL_WINDOWS_TESTS  ON: also cross-build the platform-independent
#                         unit tests (tests/windows) and the test build of
#                         the dialog (kormilator_drive.exe)
# Results in the build folder: Kormilan/ (the program directory),
# Kormilan-<version>-win64.zip and Kormilan-Setup-<version>.exe, with the
# version of common/program_version.h as build/package-version.txt states it
# ("6.0.1.8.10").
set -euo pipefail
SRC=$(cd "$(dirname "$0")/.." && pwd)
OUT=${KORMIL_WINDOWS_BUILD:-$SRC/build-windows}
DEPS=${KORMIL_WINDOWS_DEPS:-$OUT/deps}
TESTS=${KORMIL_WINDOWS_TESTS:-OFF}
JOBS=${KORMIL_JOBS:-$(nproc)}
TRIPLE=x86_64-w64-mingw32
mkdir -p "$OUT" "$DEPS"

SUDO=()
[ "$(id -u)" -eq 0 ] || SUDO=(sudo)
export DEBIAN_FRONTEND=noninteractive

# --- Packages ---------------------------------------------------------------
PACKAGES=(g++-mingw-w64-x86-64-posix mingw-w64 wine wine64 nsis zip unzip dpkg-dev tcl cmake make gcc)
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
# package's own configure; the library is compiled with the cross compiler
# and the SQLITE_ options of Debian's own build (debian/rules): they decide
# the bytes of a database file too (SQLITE_SECURE_DELETE, for one).
SQLITE=$DEPS/sqlite
if [ ! -f "$SQLITE/bin/sqlite3.dll" ]; then
  if ! apt-get source --print-uris sqlite3 >/dev/null 2>&1; then
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    uri=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -1)
    [ -n "$uri" ] || uri=$(awk '$1 == "deb" { print $2; exit }' /etc/apt/sources.list)
    printf 'Types: deb-src\nURIs: %s\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "$uri" "$codename" "$codename" |
      "${SUDO[@]}" tee /etc/apt/sources.list.d/kormilan-deb-src.sources >/dev/null
    "${SUDO[@]}" apt-get update
  fi
  rm -rf "$DEPS/src"
  mkdir -p "$DEPS/src"
  (cd "$DEPS/src" && apt-get source --only-source sqlite3 >/dev/null)
  src=$(find "$DEPS/src" -mindepth 1 -maxdepth 1 -type d -name 'sqlite3-*' | head -1)
  (cd "$src" && ./configure --disable-tcl >/dev/null && make sqlite3.c >/dev/null)
  mkdir -p "$SQLITE/include" "$SQLITE/lib" "$SQLITE/bin"
  options=$(cd "$src" && make -s -f debian/rules --eval 'kormil-cflags: ; @echo $(CFLAGS)' kormil-cflags |
    tr ' ' '\n' | grep '^-DSQLITE_' | tr '\n' ' ')
  # shellcheck disable=SC2086 # one option a word
  "$TRIPLE-gcc-posix" -O2 $options -c "$src/sqlite3.c" -o "$DEPS/src/sqlite3.o"
  "$TRIPLE-gcc-posix" -shared -static-libgcc -o "$SQLITE/bin/sqlite3.dll" "$DEPS/src/sqlite3.o" \
    -Wl,--out-implib,"$SQLITE/lib/libsqlite3.dll.a"
  cp "$src/sqlite3.h" "$src/sqlite3ext.h" "$SQLITE/include/"
fi

# --- The programs -------------------------------------------------------------
# Wine runs the index tool during the build, in a prefix of its own.
export WINEPREFIX=${WINEPREFIX:-$OUT/wine}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
LAUNCHER=()
if command -v ccache >/dev/null 2>&1; then
  LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
# The "windows" preset of CMakePresets.json (toolchain, Release, no Qt window,
# no Linux tests), with this machine's SQLite.
(cd "$SRC" && cmake --preset windows -B "$OUT/build" -DKORMIL_WINDOWS_TESTS="$TESTS" \
  -DSQLite3_INCLUDE_DIR="$SQLITE/include" -DSQLite3_LIBRARY="$SQLITE/lib/libsqlite3.dll.a" \
  -DKORMIL_SQLITE3_DLL="$SQLITE/bin/sqlite3.dll" "${LAUNCHER[@]}" >/dev/null)
cmake --build "$OUT/build" -j"$JOBS"
# The release's version, "6.0.1.8.10", as the configuration wrote it
# (cmake/KormilVersion.cmake): it names the zip and the setup.
RELEASE=$(cat "$OUT/build/package-version.txt")
if [[ ! $RELEASE =~ ^[0-9]+(\.[0-9]+)*$ ]]; then
  echo "build-windows: no version in $OUT/build/package-version.txt" >&2
  exit 1
fi

# --- The program directory, the zip and the setup -----------------------------
# The files of packaging/windows/program-folder.txt: the programs and their
# libraries, the settings (the grouper beside kormil: Path=.), the auto
# list, the index files and the stand-in grouper's dictionaries, as in the
# program directory on Linux, and the documentation (doc\) and the sample
# inputs (examples\). The same rows, written to program-folder.nsh, are
# what the setup installs and the uninstaller removes.
BIN=$OUT/build/bin
DIR=$OUT/Kormilan
FOLDER_LIST=$SRC/packaging/windows/program-folder.txt
FOLDER_NSH=$OUT/program-folder.nsh
rm -rf "$DIR"
mkdir -p "$DIR"
{
  echo "; The program folder's files, written by tools/build-windows.sh from"
  echo "; packaging/windows/program-folder.txt: \${Do} site|file \"folder\" \"name\""
  echo '!macro ProgramFolder Do'
  while read -r kind from to rest; do
    case $kind in '' | '#'*) continue ;; esac
    if [ -z "$to" ] || [ -n "$rest" ]; then
      echo "build-windows: $FOLDER_LIST: a row is: kind from to" >&2
      exit 1
    fi
    mkdir -p "$(dirname "$DIR/$to")"
    case $kind in
      program | site) cp "$BIN/$from" "$DIR/$to" ;;
      copy) cp "$SRC/$from" "$DIR/$to" ;;
      text) { printf '\357\273\277' && sed 's/\r*$/\r/' "$SRC/$from"; } >"$DIR/$to" ;;
      *)
        echo "build-windows: $FOLDER_LIST: unknown kind $kind" >&2
        exit 1
        ;;
    esac
    folder=$(dirname "$to")
    [ "$folder" != . ] || folder=
    [ "$kind" = site ] || kind="file"
    echo "  \${Do} $kind \"${folder//\//\\}\" \"$(basename "$to")\""
  done <"$FOLDER_LIST"
  echo '!macroend'
} >"$FOLDER_NSH"
ZIP=$OUT/Kormilan-$RELEASE-win64.zip
rm -f "$ZIP"
(cd "$OUT" && zip -qrX "$ZIP" Kormilan)
makensis -V2 -DVERSION="$RELEASE" -DPROGRAM_DIR="$DIR" -DPROGRAM_FOLDER="$FOLDER_NSH" \
  -DOUT_FILE="$OUT/Kormilan-Setup-$RELEASE.exe" "$SRC/packaging/windows/kormilan.nsi"
echo "build-windows: $DIR, $ZIP, $OUT/Kormilan-Setup-$RELEASE.exe"
