#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the demo need.
# Idempotent: only what is missing is installed.
set -euo pipefail

packages=(
  # toolchain
  g++ cmake ninja-build ccache lld pkg-config git time bc
  # fuzz targets (tests/fuzz): clang with libFuzzer and the sanitizers
  clang libclang-rt-14-dev
  # Qt 6.4 and its QML modules
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qt6-websockets-dev qt6-multimedia-dev qt6-svg-dev qt6-httpserver-dev
  qt6-webengine-dev qt6-5compat-dev qt6-shadertools-dev
  qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qtquick-shapes
  qml6-module-qtquick-dialogs qml6-module-qt5compat-graphicaleffects
  qml6-module-qtmultimedia qml6-module-qtwebengine qml6-module-qtwebsockets
  qml6-module-qt-labs-platform qml6-module-qttest qml6-module-qtcore
  # Qt's own file dialog, used where the desktop has none of its own, lists
  # folders with this module
  qml6-module-qt-labs-folderlistmodel
  qt6-qpa-plugins libqt6svg6
  # libraries
  qcoro-qt6-dev qtkeychain-qt6-dev libzxing-dev libphonenumber-dev zlib1g-dev
  # storage uploads (the presigned PUTs) and curl, the upload benchmark's yardstick
  libcurl4-openssl-dev curl
  # media playback (GStreamer back end of QtMultimedia)
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-libav
  # credential store in tests: Secret Service on a private session bus
  dbus dbus-daemon dbus-x11 gnome-keyring libsecret-1-0
  # a CPU load on every core beside the tests (scripts/stress.sh)
  stress-ng
  # rendering headless, screenshots
  libgl1-mesa-dri libegl1 xvfb xauth x11-utils imagemagick
  # fonts and icon fonts; colour emoji for the texts that carry one (shipped with the program)
  fonts-noto-core fonts-material-design-icons-iconfont fonts-noto-color-emoji
)

SUDO_CMD=""
[ "$(id -u)" -eq 0 ] || SUDO_CMD=sudo
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

command -v npm >/dev/null || $SUDO_CMD apt-get install -y -qq nodejs npm

# Icon fonts from npm at pinned versions, bundled as assets by the build.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
fonts_dir="$here/third_party_fonts"
if [ ! -f "$fonts_dir/.done-1" ]; then
  mkdir -p "$fonts_dir"
  tmp="$(mktemp -d)"
  ( cd "$tmp" && npm pack --silent remixicon@4.3.0 ionicons@4.6.3 >/dev/null )
  for t in "$tmp"/*.tgz; do tar -xzf "$t" -C "$tmp"; mv "$tmp/package" "$tmp/$(basename "$t" .tgz)"; done
  cp "$tmp"/remixicon-*/fonts/remixicon.ttf "$fonts_dir/remixicon.ttf"
  cp "$tmp"/ionicons-*/dist/fonts/ionicons.ttf "$fonts_dir/ionicons.ttf"
  rm -rf "$tmp"
  touch "$fonts_dir/.done-1"
fi

# The text face in the weights the screens use (300 to 900); Debian ships only
# regular and bold.
if [ ! -f "$fonts_dir/.done-noto-1" ]; then
  mkdir -p "$fonts_dir"
  tmp="$(mktemp -d)"
  ( cd "$tmp" && npm pack --silent @expo-google-fonts/noto-sans@0.4.2 >/dev/null && tar -xzf ./*.tgz )
  for w in 300Light 400Regular 500Medium 600SemiBold 700Bold 800ExtraBold 900Black; do
    cp "$tmp/package/$w/NotoSans_$w.ttf" "$fonts_dir/NotoSans_$w.ttf"
  done
  cp "$tmp/package/LICENSE_FONT" "$fonts_dir/NotoSans-OFL.txt"
  rm -rf "$tmp"
  touch "$fonts_dir/.done-noto-1"
fi

# Region outlines of the artists map: countries of the world (Natural Earth,
# world-atlas) and the US states (US Census, us-atlas) as GeoJSON, converted
# from their TopoJSON with topojson-client. Installed from the pinned lock file
# into a cache folder outside the repository; CMake copies them next to the
# application library (ONDRIX_MAP_REGIONS_DIR names another folder).
regions_dir="${ONDRIX_MAP_REGIONS_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/ondrix/map-regions-1}"
if [ ! -f "$regions_dir/.done" ]; then
  mkdir -p "$regions_dir"
  work="$regions_dir/npm"
  rm -rf "$work" && mkdir -p "$work"
  cp "$here/scripts/map-regions/package.json" "$here/scripts/map-regions/package-lock.json" "$work/"
  ( cd "$work" && npm ci --silent --ignore-scripts --no-audit --no-fund )
  topo2geo="$work/node_modules/.bin/topo2geo"
  "$topo2geo" -i "$work/node_modules/world-atlas/countries-50m.json" countries="$regions_dir/countries.geo.json"
  "$topo2geo" -i "$work/node_modules/us-atlas/states-10m.json" states="$regions_dir/us-states.json"
  cp "$work/node_modules/world-atlas/LICENSE.md" "$regions_dir/world-atlas-LICENSE.md" 2>/dev/null || true
  rm -rf "$work"
  touch "$regions_dir/.done"
fi
