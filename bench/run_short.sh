#!/usr/bin/env bash
# Runs one benchmark in its short mode for CTest, with a home folder and a
# keyring service of its own, as each test process has: parallel runs and
# other checkouts never share a benchmark's files or credentials.
set -euo pipefail
home="$(mktemp -d "${TMPDIR:-/tmp}/ondrix-bench-XXXXXX")"
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache"
export XDG_DATA_HOME="$home/.local/share" XDG_STATE_HOME="$home/.local/state"
export ONDRIX_KEYRING_SERVICE="OndrixBench-$(basename "$1")-$$-$RANDOM"
# A few rounds or frames; the figures are printed, not held to their goals.
export ONDRIX_BENCH_SHORT=1
"$@"
