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

# The daemon answers before it owns its name on the bus. A command that asked
# for the keyring in between would have the bus start a second, locked daemon
# of its own: wait until the name is owned (asking whether it is owned starts
# nothing), then until the unlocked collection answers.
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
owned || { echo "with-keyring: the keyring never took its name on the bus" >&2; exit 1; }
for _ in $(seq 1200); do unlocked && break; sleep 0.05; done
unlocked || { echo "with-keyring: the keyring's collection never answered unlocked" >&2; exit 1; }
"$@"
