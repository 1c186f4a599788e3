#!/usr/bin/env bash
# Builds all of Kormilan (programs, window, tests, benchmarks) and runs the
# whole test suite (unit and end-to-end tests).
set -euo pipefail
cd "$(dirname "$0")"
.ci/install-deps
# The "release" preset of CMakePresets.json: build/, Release.
cmake --preset release
cmake --build --preset release -j"$(nproc)"
ctest --preset release -j"$(nproc)"
