#!/usr/bin/env bash
# Builds and runs every test three times: a normal build, an ASan+UBSan build,
# and a Debug build of the tests (no inlining and no NDEBUG: it catches
# one-definition faults, such as two inline helpers of one name, that the
# optimized builds hide, and runs the checks that record their reason).
# `./test.sh tsan` instead builds with ThreadSanitizer and runs the tests of
# shape segments decoded on worker threads and the load fuzz replay.
set -euo pipefail
cd "$(dirname "$0")"
. ./scripts/deps.sh
jt_install_deps

jobs=${JT_JOBS:-$(nproc 2>/dev/null || echo 4)}  # JT_JOBS caps the parallel build
run_tree() {
  local dir=$1 type=$2; shift 2
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DJT_BUILD_TESTS=ON "$@"
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 600
}
if [ "${1:-}" = tsan ]; then
  cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJT_BUILD_TESTS=ON -DJT_SANITIZE_THREAD=ON
  cmake --build build/tsan -j "$jobs" --target jt_tests_env fuzz_load_replay
  ZUNOJTDecodeThreads=4 TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    ctest --test-dir build/tsan -j "$jobs" --output-on-failure --timeout 1200 \
    -R '^(env_parallel_decode_.*|env_visualization_results.*|fuzz_replay_load)$'
  exit 0
fi
run_tree build/test RelWithDebInfo -DJT_BUILD_BENCH=ON
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_tree build/asan RelWithDebInfo -DJT_BUILD_BENCH=ON -DJT_SANITIZE=ON
run_tree build/debug Debug -DJT_BUILD_BENCH=OFF
