#!/usr/bin/env bash
# Builds Kormilan with AddressSanitizer and UndefinedBehaviorSanitizer in a
# build directory of its own and runs the whole test suite there. Any report
# of either sanitizer fails the test that triggered it.
#
#   tests/run-sanitized.sh [BUILD_DIR]     (default: build-sanitize)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-sanitize}"
jobs="${KORMIL_JOBS:-2}"

# Leaks count as failures; a report ends the process with a non-zero code.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:halt_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# -O1: the sanitizers need no more, and it builds far faster than -O2.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
  -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" -DKORMIL_SANITIZE=ON -DKORMIL_BUILD_FRONTEND=OFF
cmake --build "$build" -j"$jobs"
ctest --test-dir "$build" --output-on-failure -j"$jobs"
