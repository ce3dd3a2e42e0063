#!/usr/bin/env bash
# Builds the Release tree once and runs the host program: ./run.sh FILE.jt [jthost options]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if [ $# -lt 1 ]; then
  echo "usage: ./run.sh FILE.jt [jthost options]" >&2
  exit 2
fi
file=$1; shift
( cd "$here" && . ./scripts/deps.sh && jt_install_deps >&2 &&
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DJT_BUILD_TESTS=OFF >&2 &&
  cmake --build build/release --target jthost ZUNOJTBase >&2 )
exec "$here/build/release/jthost" "$@" "$file"
