#!/usr/bin/env bash
# Sets up, builds and runs every test headless, with a real keyring.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ONDRIX_BUILD_DIR:-$here/build}"
bash "$here/scripts/setup.sh"
bash "$here/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
jobs="$(nproc)"
# Every test runs once: a failure is a failure.
exec dbus-run-session -- bash "$here/scripts/with-keyring.sh" \
  ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@"
