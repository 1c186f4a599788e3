#!/usr/bin/env bash
# Installs what Kormilan needs, builds it, and groups the bundled sample BFS
# file: conversion, stand-in grouper, SPG rules and cost weights.
set -euo pipefail
cd "$(dirname "$0")"
.ci/install-deps
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"

mkdir -p build/sample
cp data/examples/sample.dat build/sample/sample.dat
build/bin/kormil -hide=0 -infile=build/sample/sample.dat -informat=MS -cw=6.0 -grouper=1.8 -language=D \
  -quality=build/sample/sample_quality.csv -report=build/sample/sample_report.html

echo
echo "Result file: build/sample/sample_drg.txt ($(wc -l < build/sample/sample_drg.txt) lines)."
echo "Case id, final group, effective cost weight, outlier class and SPG trace of the first lines:"
head -n 8 build/sample/sample_drg.txt | awk -F'|' '{printf "  %-10s %-6s %-8s %s  %s\n", $2, $113, $116, $117, $126}'
echo "The run as a page with charts: build/sample/sample_report.html (open it in a browser)."
echo "Cases to look at, with their reasons: build/sample/sample_quality.csv"
