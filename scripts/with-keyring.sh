#!/usr/bin/env bash
# Runs a command with an unlocked Secret Service keyring on the current
# session bus (start it under dbus-run-session). The keyring lives in a
# throw-away folder so every run starts clean.
set -euo pipefail
keyring_home="$(mktemp -d)"
trap 'rm -rf "$keyring_home"' EXIT
export XDG_DATA_HOME="$keyring_home"
eval "$(printf 'ondrix-test' | gnome-keyring-daemon --unlock --components=secrets)" >/dev/null
export GNOME_KEYRING_CONTROL
"$@"
