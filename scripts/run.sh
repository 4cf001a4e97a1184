#!/usr/bin/env bash
# Sets up, builds, starts the demo platform on loopback and runs the client
# against it. The demo platform stops when the client exits.
#
# The program is the one the tests run: the optimised build in build/ (or
# $ONDRIX_BUILD_DIR) that scripts/test.sh and CI build and test.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ONDRIX_BUILD_DIR:-$here/build}"
bash "$here/scripts/setup.sh"
ONDRIX_BUILD_DIR="$build" bash "$here/scripts/build.sh" --target ondrixapp demo_platform

origin_file="$(mktemp)"
"$build/bin/demo_platform" --data "$here/demo/data" --origin-file "$origin_file" &
demo_pid=$!
trap 'kill "$demo_pid" 2>/dev/null || true; rm -f "$origin_file"' EXIT
for _ in $(seq 1 100); do
  [ -s "$origin_file" ] && break
  sleep 0.1
done
[ -s "$origin_file" ] || { echo "the demo platform did not start" >&2; exit 1; }
export ONDRIX_PLATFORM_ORIGIN="$(cat "$origin_file")"
# The connectivity probe asks the demo's root (200) in place of a public site.
export ONDRIX_CONNECTIVITY_PROBE_URL="${ONDRIX_CONNECTIVITY_PROBE_URL:-$ONDRIX_PLATFORM_ORIGIN/}"
# The demo platform also serves the video thumbnail service.
export ONDRIX_NFT_THUMBNAILS_API="$ONDRIX_PLATFORM_ORIGIN/video-thumbnails/make"
echo "Demo platform at $ONDRIX_PLATFORM_ORIGIN"
"$build/bin/ondrixapp" "$@"
