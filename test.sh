#!/usr/bin/env bash
# Builds and runs every test twice: a normal build and an ASan+UBSan build.
set -euo pipefail
cd "$(dirname "$0")"
. ./scripts/deps.sh
jt_install_deps

jobs=${JT_JOBS:-$(nproc 2>/dev/null || echo 4)}  # JT_JOBS caps the parallel build
run_tree() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJT_BUILD_TESTS=ON -DJT_BUILD_BENCH=ON "$@"
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 600
}
run_tree build/test
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_tree build/asan -DJT_SANITIZE=ON
