#!/usr/bin/env bash
# Builds Kormilan with AddressSanitizer and UndefinedBehaviorSanitizer in a
# build directory of its own and runs the whole test suite there. Any report
# of either sanitizer fails the test that triggered it. With KORMIL_TSAN=1 it
# builds with ThreadSanitizer instead (the result run groups cases on worker
# threads), in build-tsan by default.
#
#   tests/run-sanitized.sh [BUILD_DIR]     (default: build-sanitize)
#   KORMIL_TSAN=1 tests/run-sanitized.sh
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${KORMIL_JOBS:-2}"
if [ "${KORMIL_TSAN:-0}" = 1 ]; then
  build="${1:-build-tsan}"
  sanitizer=-DKORMIL_SANITIZE_THREAD=ON
  # A race or a lock-order problem ends the process with a non-zero code.
  export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}"
else
  build="${1:-build-sanitize}"
  sanitizer=-DKORMIL_SANITIZE=ON
fi

# Leaks count as failures; a report ends the process with a non-zero code.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:halt_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# -O1: the sanitizers need no more, and it builds far faster than -O2.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
  -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" "$sanitizer" -DKORMIL_BUILD_FRONTEND=OFF
cmake --build "$build" -j"$jobs"
run=()
if [ "${KORMIL_TSAN:-0}" = 1 ] && [ "$(cat /proc/sys/vm/mmap_rnd_bits 2>/dev/null || echo 0)" -gt 28 ]; then
  # ThreadSanitizer cannot place its shadow memory beside addresses
  # randomised over more than 28 bits: the tests then run with address
  # randomisation off.
  run=(setarch "$(uname -m)" -R)
fi
"${run[@]}" ctest --test-dir "$build" --output-on-failure -j"$jobs"
