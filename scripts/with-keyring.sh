#!/usr/bin/env bash
# Runs a command with an unlocked Secret Service keyring on the current
# session bus (start it under dbus-run-session). The keyring lives in a
# throw-away folder so every run starts clean.
set -euo pipefail
keyring_home="$(mktemp -d)"
daemon=""
cleanup() {
  if [ -n "$daemon" ]; then
    kill "$daemon" 2>/dev/null || true
    wait "$daemon" 2>/dev/null || true
  fi
  # The daemon's control folder lies outside the throw-away one.
  if [ -n "${GNOME_KEYRING_CONTROL:-}" ]; then rm -rf "$GNOME_KEYRING_CONTROL"; fi
  rm -rf "$keyring_home"
}
trap cleanup EXIT
export XDG_DATA_HOME="$keyring_home"

# In the foreground, as a child of this script: the process that takes the
# keyring's name on the bus is the one that stays. A daemon that forks hands
# its name on, and a request in between has the bus start a second, locked
# keyring of its own.
# Without XDG_RUNTIME_DIR, which a desktop session sets: under it the daemon
# would put its control socket in the session's own keyring folder, beside the
# user's keyring, and print no settings.
printf 'ondrix-test' | env -u XDG_RUNTIME_DIR gnome-keyring-daemon --foreground --unlock --components=secrets \
  >"$keyring_home/env" 2>"$keyring_home/log" &
daemon=$!

# The checks never start a service: asking the bus who owns the name starts
# nothing. Nothing asks the keyring itself: the daemon answers a property
# asked by a caller it has not met yet by aborting. It unlocks the login
# keyring (writing its file) and prints its settings before it takes its name,
# so its own name with both of those means an unlocked keyring. dbus-send
# comes with dbus itself.
owner_pid() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.GetConnectionUnixProcessID string:org.freedesktop.secrets 2>/dev/null | sed -n 's/^ *uint32 //p'
}
ready() {
  [ "$(owner_pid)" = "$daemon" ] && [ -s "$keyring_home/keyrings/login.keyring" ] &&
    grep -q '^GNOME_KEYRING_CONTROL=' "$keyring_home/env"
}
fail() {
  echo "with-keyring: $1" >&2
  cat "$keyring_home/log" >&2
  exit 1
}
# A bound, not a pace: on a quiet machine the first try or the second holds.
# The name must be this daemon's own, not one the bus started.
for _ in $(seq 1200); do
  ready && break
  kill -0 "$daemon" 2>/dev/null || fail "the keyring ended before it took its name on the bus"
  sleep 0.05
done
ready || fail "the keyring never took its name on the bus unlocked (owner: $(owner_pid))"
GNOME_KEYRING_CONTROL="$(sed -n 's/^GNOME_KEYRING_CONTROL=//p' "$keyring_home/env")"
export GNOME_KEYRING_CONTROL
"$@"
