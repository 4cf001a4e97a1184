#!/usr/bin/env bash
# Sets up, builds and runs every test headless, each with a real keyring.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ONDRIX_BUILD_DIR:-$here/build}"
bash "$here/scripts/setup.sh"
bash "$here/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
# Most tests wait on the platform or on a frame, not on a core: two at a time
# per core finish sooner without crowding each other.
jobs="$(( $(nproc) * 2 ))"
# Every test runs once: a failure is a failure.
# Each test starts its own session bus and keyring (tests/CMakeLists.txt).
exec ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@"
