#!/usr/bin/env bash
# Sets up, builds and runs every test headless, with a real keyring.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ONDRIX_BUILD_DIR:-$here/build}"
bash "$here/scripts/setup.sh"
bash "$here/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
jobs="$(nproc)"
# A test that fails is run once more before it counts: a few tests share the
# one keyring daemon and the machine's cores, and a loaded machine can miss a
# step they wait for. A fault that fails twice still fails the run.
exec dbus-run-session -- bash "$here/scripts/with-keyring.sh" \
  ctest --test-dir "$build" --output-on-failure -j "$jobs" --repeat until-pass:2 "$@"
