#!/usr/bin/env bash
# Builds one libFuzzer target (clang, the library instrumented, ASan and
# UBSan) and runs it for SECONDS on a copy of its seed corpus, so that what
# it finds stays out of fuzz/corpus/:
#   fuzz/run.sh fuzz_load 60 [libFuzzer options...]
# The build folder is build/fuzz; the copy and any crash files go to
# build/fuzz/runs/TARGET/ (kept for a look afterwards).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
if [ $# -lt 2 ]; then
  echo "usage: fuzz/run.sh TARGET SECONDS [libFuzzer options...]" >&2
  exit 2
fi
target=$1 seconds=$2
shift 2
corpus="$here/fuzz/corpus/${target#fuzz_}"
if [ ! -f "$here/fuzz/$target.cpp" ] || [ ! -d "$corpus" ]; then
  echo "fuzz/run.sh: no target $target (fuzz/$target.cpp and fuzz/corpus/${target#fuzz_}/)" >&2
  exit 2
fi
build="$here/build/fuzz"
if [ ! -f "$build/build.ninja" ]; then
  CC=${CC:-clang} CXX=${CXX:-clang++} cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DJT_BUILD_FUZZ=ON -DJT_BUILD_TESTS=OFF -DJT_SANITIZE=ON >/dev/null
fi
if ! log=$(cmake --build "$build" -j "${JT_JOBS:-6}" --target "$target" 2>&1); then
  printf '%s\n' "$log" >&2
  exit 1
fi
run="$build/runs/$target"
rm -rf "$run"
mkdir -p "$run/corpus"
cp "$corpus"/* "$run/corpus/"
cd "$run"
exec "$build/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 "$@" corpus
