#!/usr/bin/env bash
# Builds all of Kormilan (programs, window, tests, benchmarks) and runs the
# whole test suite (unit and end-to-end tests).
set -euo pipefail
cd "$(dirname "$0")"
.ci/install-deps
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
