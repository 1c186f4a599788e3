#!/usr/bin/env bash
# Installs what Kormilan needs (nothing, and without root, when every
# package is there), builds the programs the sample needs, and groups the
# bundled sample BFS file: conversion, stand-in grouper, SPG rules and cost
# weights. run-tests.sh builds the rest and runs the tests.
#
#   ./quickstart.sh [BUILD_DIR]      (default: build)
set -euo pipefail
cd "$(dirname "$0")"
build=${1:-build}
.ci/install-deps
# A build directory configured before is used as it is (the build
# reconfigures itself when the CMake files change).
[ -f "$build/CMakeCache.txt" ] || cmake --preset release -B "$build"
# The program directory of the sample run: kormil with liblookup, the
# stand-in grouper and its dictionaries, and the index files kormil-index
# builds; kormil.ini and auto.txt come with the configuration.
cmake --build "$build" -j"$(nproc)" --target kormil kormil-grouper grouper_dictionaries reference_data

mkdir -p "$build/sample"
cp data/examples/sample.dat "$build/sample/sample.dat"
"$build/bin/kormil" -hide=0 -infile="$build/sample/sample.dat" -informat=MS -cw=6.0 -grouper=1.8 -language=D \
  -quality="$build/sample/sample_quality.csv" -report="$build/sample/sample_report.html"

echo
echo "Result file: $build/sample/sample_drg.txt ($(wc -l < "$build/sample/sample_drg.txt") lines)."
echo "Case id, final group, effective cost weight, outlier class and SPG trace of the first lines:"
head -n 8 "$build/sample/sample_drg.txt" | awk -F'|' '{printf "  %-10s %-6s %-8s %s  %s\n", $2, $113, $116, $117, $126}'
echo "The run as a page with charts: $build/sample/sample_report.html (open it in a browser)."
echo "Cases to look at, with their reasons: $build/sample/sample_quality.csv"
