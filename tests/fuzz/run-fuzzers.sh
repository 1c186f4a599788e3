#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in a build directory of their own
# and runs each for a bounded time, starting from its seed inputs in
# corpus/<name>/. Fails when a target crashes, leaks, trips a sanitizer or
# breaks one of its checks; the input that did it is kept in
# BUILD_DIR/fuzz-artifacts/.
#
#   tests/fuzz/run-fuzzers.sh [SECONDS_PER_TARGET [BUILD_DIR]]
#       defaults: 20 seconds, build-fuzz
#
# Needs clang and libclang-rt-14-dev (Debian), besides the packages of the
# normal build.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${1:-20}"
# A fixed seed makes a CI run repeatable; KORMIL_FUZZ_SEED=0 lets libFuzzer
# pick one for a longer hunt.
seed="${KORMIL_FUZZ_SEED:-1}"
build="$(realpath -m "${2:-build-fuzz}")"
jobs="${KORMIL_JOBS:-2}"
targets=(case_line bfs rules command_line index_source grouper grouper_dictionary result_run
  medstat_line kormil_ini auto_list index_schema)

# The "fuzz" preset of CMakePresets.json: clang, RelWithDebInfo, KORMIL_FUZZ.
cmake --preset fuzz -B "$build"
cmake --build "$build" -j"$jobs" --target "${targets[@]/#/fuzz_}"

failed=()
for name in "${targets[@]}"; do
  # New inputs go to a working corpus in the build directory; the seeds in
  # the source tree are only read.
  work="$build/fuzz-corpus/$name"
  artifacts="$build/fuzz-artifacts/$name"
  mkdir -p "$work" "$artifacts"
  echo "== fuzz_$name: $seconds s"
  if ! "$build/bin/fuzz_$name" -max_total_time="$seconds" -seed="$seed" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$artifacts/" "$work" "$PWD/tests/fuzz/corpus/$name" \
      > "$build/fuzz-$name.log" 2>&1; then
    tail -n 40 "$build/fuzz-$name.log"
    failed+=("$name")
  else
    grep -E '^stat::number_of_executed_runs|^Done' "$build/fuzz-$name.log" || true
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz targets that failed: ${failed[*]}" >&2
  exit 1
fi
echo "all ${#targets[@]} fuzz targets ran ${seconds} s each without a failure"
