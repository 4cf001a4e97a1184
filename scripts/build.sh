#!/usr/bin/env bash
# Configures and builds into build/ (or $ONDRIX_BUILD_DIR). The build type is
# "CI" (no debug information) unless ONDRIX_BUILD_TYPE names another.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ONDRIX_BUILD_DIR:-$here/build}"
type="${ONDRIX_BUILD_TYPE:-CI}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DBUILD_TESTING=ON -DCMAKE_BUILD_TYPE="$type"
fi
cmake --build "$build" "$@"
