#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in a build directory of their own
# and runs each, starting from its seed inputs in corpus/<name>/. Fails when
# a target crashes, leaks, trips a sanitizer or breaks one of its checks;
# the input that did it is kept in BUILD_DIR/fuzz-artifacts/.
#
#   tests/fuzz/run-fuzzers.sh [BUILD_DIR]
#       CI's run: each target for its fixed number of runs (the table
#       below) from the fixed seed 1, without address randomisation and on
#       one processor: a faster or a quieter machine goes no further than
#       the one that let a commit land. (The coverage that steers the
#       mutations still varies a little between two runs of some targets;
#       what does it is not known yet.)
#   tests/fuzz/run-fuzzers.sh --seconds=S [BUILD_DIR]
#       a free hunt outside CI: S seconds a target, from a seed libFuzzer
#       picks (KORMIL_FUZZ_SEED=N fixes it).
#
# BUILD_DIR defaults to build-fuzz. An input that a hunt finds belongs in
# corpus/<name>/ once its fault is mended, so that every later run tries it.
# Needs clang and libclang-rt-14-dev (Debian), besides the packages of the
# normal build.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=0
if [[ "${1:-}" == --seconds=* ]]; then
  seconds="${1#--seconds=}"
  shift
fi
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || { [ "$seconds" = 0 ] && [[ "${1:-}" == --* ]]; }; then
  echo "usage: tests/fuzz/run-fuzzers.sh [--seconds=S] [BUILD_DIR]" >&2
  exit 1
fi
build="$(realpath -m "${1:-build-fuzz}")"
jobs="${KORMIL_JOBS:-2}"
# Each target and its runs in CI: about 20 seconds each on a machine of two
# cores with a second build going on (measured with --seconds=20; most
# targets write and read files each run, kormil_ini starts the settings
# reader's files anew).
runs_of=(
  case_line:3000
  bfs:1500
  rules:200000
  command_line:6000
  index_source:150000
  grouper:5000
  grouper_dictionary:400000
  result_run:1000
  medstat_line:6000
  kormil_ini:500
  auto_list:3000
  index_schema:3000
)
targets=("${runs_of[@]%%:*}")

# The "fuzz" preset of CMakePresets.json: clang, RelWithDebInfo, KORMIL_FUZZ.
cmake --preset fuzz -B "$build"
cmake --build "$build" -j"$jobs" --target "${targets[@]/#/fuzz_}"

# The first processor this script may run on.
first_cpu=$(sed -n 's/^Cpus_allowed_list:[[:space:]]*\([0-9]*\).*/\1/p' /proc/self/status)
failed=()
for entry in "${runs_of[@]}"; do
  name="${entry%%:*}"
  if [ "$seconds" -gt 0 ]; then
    run=()
    bound=(-max_total_time="$seconds" -seed="${KORMIL_FUZZ_SEED:-0}")
    what="$seconds s"
  else
    # A fresh working corpus: what an earlier run added would change the
    # inputs tried. Addresses without randomisation and one processor (one
    # worker thread in the result run) keep the coverage that steers the
    # mutations the same from run to run.
    rm -rf "$build/fuzz-corpus/$name"
    run=(setarch "$(uname -m)" -R taskset -c "$first_cpu")
    bound=(-runs="${entry#*:}" -seed=1)
    what="${entry#*:} runs"
  fi
  # New inputs go to a working corpus in the build directory; the seeds in
  # the source tree are only read.
  work="$build/fuzz-corpus/$name"
  artifacts="$build/fuzz-artifacts/$name"
  mkdir -p "$work" "$artifacts"
  echo "== fuzz_$name: $what"
  if ! "${run[@]}" "$build/bin/fuzz_$name" "${bound[@]}" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$artifacts/" "$work" "$PWD/tests/fuzz/corpus/$name" \
      > "$build/fuzz-$name.log" 2>&1; then
    tail -n 40 "$build/fuzz-$name.log"
    failed+=("$name")
  else
    grep -E '^stat::number_of_executed_units|^stat::average_exec_per_sec|^Done' \
      "$build/fuzz-$name.log" || true
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz targets that failed: ${failed[*]}" >&2
  exit 1
fi
echo "all ${#targets[@]} fuzz targets ran without a failure"
