#!/usr/bin/env bash
# Runs the README's test command, ./run-tests.sh, as an ordinary user: root
# writes into any folder and reads any file, so a suite that only ever ran
# as root could hide a failure that every other user meets.
#
#   tests/run-as-user.sh
#
# Not root: the caller is an ordinary user already, and the suite runs as
# it stands. As root: the user KORMIL_TEST_USER (default "kormil-test") is
# created when missing and runs the suite in this checkout, in build/ (the
# build root made before is reused and handed to that user); when the user
# cannot reach this checkout (a folder above it closed to others), in a
# copy in the user's home, built anew there.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" -ne 0 ]; then
  exec ./run-tests.sh
fi
user="${KORMIL_TEST_USER:-kormil-test}"
if ! id -u "$user" >/dev/null 2>&1; then
  useradd --create-home --shell /bin/bash "$user"
fi
if runuser -u "$user" -- test -r "$PWD/run-tests.sh"; then
  mkdir -p build
  chown -R "$user": build
  echo "run-as-user: ./run-tests.sh as $user in $PWD"
  runuser -u "$user" -- ./run-tests.sh
else
  home=$(getent passwd "$user" | cut -d: -f6)
  copy="$home/kormilan-tests"
  rm -rf "$copy"
  mkdir -p "$copy"
  # The sources only: the build folders are root's and name this folder.
  tar -cf - --exclude='./build' --exclude='./build-*' . | tar -xf - -C "$copy"
  chown -R "$user": "$copy"
  echo "run-as-user: ./run-tests.sh as $user in $copy (this checkout is closed to $user)"
  cd "$copy"
  runuser -u "$user" -- ./run-tests.sh
fi
