#!/usr/bin/env bash
# Draws the navigation shell, the player views, the quick views and the main
# pages in both layouts and both themes, signed in to the demo platform, on a
# virtual X display, into build/screenshots/ (or the folder given as the first
# argument). ONDRIX_SCREENSHOT_JOURNEYS=1 adds the journeys' steps.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ONDRIX_BUILD_DIR:-$here/build}"
out="$(realpath -m "${1:-$build/screenshots}")"
bash "$here/scripts/setup.sh"
journey_targets=""
[ "${ONDRIX_SCREENSHOT_JOURNEYS:-}" = 1 ] && journey_targets="tests_journeys"
bash "$here/scripts/build.sh" -j3 --target demo_platform tests_components tests_demo $journey_targets

origin_file="$(mktemp)"
"$build/bin/demo_platform" --data "$here/demo/data" --origin-file "$origin_file" --quiet &
demo_pid=$!
trap 'kill "$demo_pid" 2>/dev/null || true; rm -f "$origin_file"' EXIT
for _ in $(seq 1 100); do
  [ -s "$origin_file" ] && break
  sleep 0.1
done
[ -s "$origin_file" ] || { echo "the demo platform did not start" >&2; exit 1; }

# The views ask the demo for their pictures: a demo that ended under them
# fails the run instead of leaving screenshots of "No internet connection".
demo_up() {
  kill -0 "$demo_pid" 2>/dev/null || { echo "the demo platform ended during the screenshots" >&2; exit 1; }
}

mkdir -p "$out"
export ONDRIX_PLATFORM_ORIGIN="$(cat "$origin_file")"
# The connectivity probe asks the demo's root (200) in place of a public site.
export ONDRIX_CONNECTIVITY_PROBE_URL="${ONDRIX_CONNECTIVITY_PROBE_URL:-$ONDRIX_PLATFORM_ORIGIN/}"
# The demo platform also serves the video thumbnail service.
export ONDRIX_NFT_THUMBNAILS_API="$ONDRIX_PLATFORM_ORIGIN/video-thumbnails/make"
export ONDRIX_SCREENSHOT_DIR="$out"
# A demo account of demo/README.md.
export ONDRIX_SCREENSHOT_EMAIL="nova@ondrix.test"
export ONDRIX_SCREENSHOT_PASSWORD="LumenDemo#1"
export QT_QPA_PLATFORM=xcb
dbus-run-session -- bash "$here/scripts/with-keyring.sh" \
  xvfb-run -a -s "-screen 0 1920x1080x24" "$build/tests/tests_components" tst_navigation_shell_view
demo_up
# The player bar, its queue sheet and the full-screen player, both themes.
dbus-run-session -- bash "$here/scripts/with-keyring.sh" \
  xvfb-run -a -s "-screen 0 1920x1080x24" "$build/tests/tests_components" tst_player_views
demo_up
# The quick views of a search result, against the tests' local platform.
dbus-run-session -- bash "$here/scripts/with-keyring.sh" \
  xvfb-run -a -s "-screen 0 1920x1080x24" "$build/tests/tests_components" tst_quick_view_dropups
demo_up
# The whole program on the demo's data: home, discover, the artists map, a drop
# page and its owners tab, a minted collectible page, the resell sheet, the
# ticket list, the song upload sheet with rows done, failed and in progress, the
# wallet (each tab, the send and receive sheets), trading (the options sheet,
# the buy, sell and swap screens), the profile pages, fan mail (the list, the
# two panes with a conversation open, the new-conversation and delete sheets)
# a song owner's screens (metadata, splits, listen history, promotion),
# minting (the saved-drafts sheet over a draft of two tiers, the tier editor
# at each section), the settings (the hub with its tour, security, the
# authenticator setup) and identity verification (the levels, the phone and
# address form, the provider's check), both layouts and both themes.
ONDRIX_SOURCE_DIR="$here" ONDRIX_MAP_REGIONS_DIR="${ONDRIX_MAP_REGIONS_DIR:-$HOME/.cache/ondrix/map-regions-1}" \
  dbus-run-session -- bash "$here/scripts/with-keyring.sh" \
  xvfb-run -a -s "-screen 0 1920x1080x24" "$build/tests/tests_demo" tst_demo_app_pages
demo_up
# With ONDRIX_SCREENSHOT_JOURNEYS=1, the journeys too: each step a user takes,
# as journey-*.png, against a demo platform of their own.
if [ -n "$journey_targets" ]; then
  for journey in $("$build/tests/tests_journeys" --list-tests); do
    ONDRIX_SOURCE_DIR="$here" dbus-run-session -- bash "$here/scripts/with-keyring.sh" \
      xvfb-run -a -s "-screen 0 1920x1080x24" "$build/tests/tests_journeys" "$journey"
  done
fi
demo_up
echo "Screenshots in $out:"
ls "$out"
