#!/usr/bin/env bash
# Builds Kormilan with AddressSanitizer and UndefinedBehaviorSanitizer in a
# build directory of its own and runs the whole test suite there. Any report
# of either sanitizer fails the test that triggered it. With KORMIL_TSAN=1 it
# builds with ThreadSanitizer instead (the result run groups cases on worker
# threads), in build-tsan by default.
#
#   tests/run-sanitized.sh              (preset "asan": build-sanitize)
#   KORMIL_TSAN=1 tests/run-sanitized.sh (preset "tsan": build-tsan)
#
# The presets of CMakePresets.json hold the build settings (-O1: the
# sanitizers need no more, and it builds far faster than -O2) and the
# sanitizers' options (leaks count as failures; a report ends the process
# with a non-zero code).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -gt 0 ]; then
  # The build folder is the preset's: a folder given here would be ignored.
  echo "run-sanitized.sh takes no arguments (the build folder is the preset's: build-sanitize, or build-tsan with KORMIL_TSAN=1)" >&2
  exit 1
fi
jobs="${KORMIL_JOBS:-2}"
if [ "${KORMIL_TSAN:-0}" = 1 ]; then
  preset=tsan
else
  preset=asan
fi

cmake --preset "$preset"
cmake --build --preset "$preset" -j"$jobs"
run=()
if [ "${KORMIL_TSAN:-0}" = 1 ] && [ "$(cat /proc/sys/vm/mmap_rnd_bits 2>/dev/null || echo 0)" -gt 28 ]; then
  # ThreadSanitizer cannot place its shadow memory beside addresses
  # randomised over more than 28 bits: the tests then run with address
  # randomisation off.
  run=(setarch "$(uname -m)" -R)
fi
"${run[@]}" ctest --preset "$preset" -j"$jobs"
