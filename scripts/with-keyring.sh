#!/usr/bin/env bash
# Runs a command with an unlocked Secret Service keyring on the current
# session bus (start it under dbus-run-session). The keyring lives in a
# throw-away folder so every run starts clean.
set -euo pipefail
keyring_home="$(mktemp -d)"
daemon=""
cleanup() {
  [ -n "$daemon" ] && kill "$daemon" 2>/dev/null && wait "$daemon" 2>/dev/null
  # The daemon's control folder lies outside the throw-away one.
  [ -n "${GNOME_KEYRING_CONTROL:-}" ] && rm -rf "$GNOME_KEYRING_CONTROL"
  rm -rf "$keyring_home"
}
trap cleanup EXIT
export XDG_DATA_HOME="$keyring_home"
# In the foreground, so the process that takes the keyring's name on the bus
# is the one that stays: a daemon that forks drops the name for a moment, and
# a request in that moment has the bus start a second, locked keyring.
printf 'ondrix-test' | gnome-keyring-daemon --foreground --unlock --components=secrets \
  >"$keyring_home/env" 2>"$keyring_home/log" &
daemon=$!

# Wait until the name is owned (asking whether it is owned starts nothing),
# then until the unlocked collection answers.
owned() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'
}
unlocked() {
  dbus-send --session --print-reply --dest=org.freedesktop.secrets /org/freedesktop/secrets/collection/login \
    org.freedesktop.DBus.Properties.Get string:org.freedesktop.Secret.Collection string:Locked 2>/dev/null |
    grep -q 'boolean false'
}
# A bound, not a pace: on a quiet machine the first try or the second holds.
for _ in $(seq 1200); do owned && break; sleep 0.05; done
owned || { echo "with-keyring: the keyring never took its name on the bus" >&2; cat "$keyring_home/log" >&2; exit 1; }
for _ in $(seq 1200); do unlocked && break; sleep 0.05; done
unlocked || { echo "with-keyring: the keyring's collection never answered unlocked" >&2; cat "$keyring_home/log" >&2; exit 1; }
GNOME_KEYRING_CONTROL="$(sed -n 's/^GNOME_KEYRING_CONTROL=//p' "$keyring_home/env")"
export GNOME_KEYRING_CONTROL
"$@"
