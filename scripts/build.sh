#!/usr/bin/env bash
# Configures and builds into build/ (or $ONDRIX_BUILD_DIR).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ONDRIX_BUILD_DIR:-$here/build}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DBUILD_TESTING=ON
fi
cmake --build "$build" "$@"
