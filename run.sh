#!/usr/bin/env bash
# Builds the Release tree when needed and runs the host program: ./run.sh FILE.jt [jthost options]
# The tree is configured only when it is missing (the build itself re-runs
# the configure step when a CMake file changed); the build's messages are
# shown only when something was rebuilt or the build failed.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if [ $# -lt 1 ]; then
  echo "usage: ./run.sh FILE.jt [jthost options]" >&2
  exit 2
fi
file=$1; shift
build="$here/build/release"
(
  cd "$here"
  . ./scripts/deps.sh
  jt_install_deps >&2
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DJT_BUILD_TESTS=OFF >&2
  fi
  if ! log=$(cmake --build "$build" --target jthost ZUNOJTBase 2>&1); then
    printf '%s\n' "$log" >&2
    exit 1
  fi
  case "$log" in
    *"no work to do"*) ;;
    *) printf '%s\n' "$log" >&2 ;;
  esac
)
exec "$build/jthost" "$@" "$file"
