#!/usr/bin/env bash
# Configures and builds into build/ (or $ONDRIX_BUILD_DIR): the one build that
# scripts/run.sh starts and scripts/test.sh and CI test, optimised ("Release")
# unless ONDRIX_BUILD_TYPE names another. A tree is configured once, so the
# scripts never reconfigure each other's; with CI set in the environment then,
# a compiler warning fails the build (CMakeLists.txt).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ONDRIX_BUILD_DIR:-$here/build}"
type="${ONDRIX_BUILD_TYPE:-Release}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DBUILD_TESTING=ON -DCMAKE_BUILD_TYPE="$type"
else
  configured="$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt" 2>/dev/null || true)"
  [ "$configured" = "$type" ] ||
    echo "build.sh: $build was configured as a ${configured:-default} build, not $type; remove it to have a $type one" >&2
fi
cmake --build "$build" "$@"
