#!/usr/bin/env bash
# Start-up benchmark: the client's welcome screen against a Qt Quick Controls
# hello-world (bin/startup_hello_world), side by side under one Xvfb.
#
#   bench/startup/run.sh [RUNS]      (5 unless given; the build is $ONDRIX_BUILD_DIR or build/)
#
# Both programs are started alternately RUNS times. Each start gets a fresh
# HOME and XDG folders; the client talks to the demo platform, so its welcome
# screen is the real one, with a keyring of this run only. The programs mark
# their frames (ONDRIX_FRAME_MARKERS, see app/main/frame_marker.h):
#   time to first frame  the "first-frame" mark less the moment of the start;
#   idle RSS             VmRSS once "settled" is marked: 60 frames drawn after
#                        the hello-world's window showed, after the client's
#                        welcome screen was routed to.
#   rested RSS           VmRSS once the client's idle memory release has run
#                        ("released", a few seconds after the last navigation);
#                        the hello-world, which has none, 4 s after it settled.
# The hello-world draws with the renderer the client picks for the machine:
# the software renderer where there is no render device (or Mesa is told to
# rasterise in software), as RendererChoice decides.
# Printed: every start, the medians, and the client's figures against the
# hello-world's. Nothing is built here: build ondrixapp, demo_platform and
# startup_hello_world first.
#
# ONDRIX_BENCH_SMAPS=DIR keeps /proc/PID/smaps of every settled start in DIR,
# to see where the memory goes.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${ONDRIX_BUILD_DIR:-$here/build}"
runs="${1:-5}"

if [ -z "${ONDRIX_BENCH_INNER:-}" ]; then
  for program in ondrixapp demo_platform startup_hello_world; do
    [ -x "$build/bin/$program" ] || { echo "missing $build/bin/$program: build it first" >&2; exit 1; }
  done
  export ONDRIX_BENCH_INNER=1
  # One display, one session bus and one unlocked keyring for all starts.
  exec xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" \
    dbus-run-session -- bash "$here/scripts/with-keyring.sh" bash "${BASH_SOURCE[0]}" "$runs"
fi

work="$(mktemp -d)"
demo_pid=""
child_pid=""
cleanup() {
  [ -n "$child_pid" ] && kill "$child_pid" 2>/dev/null || true
  [ -n "$demo_pid" ] && kill "$demo_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

"$build/bin/demo_platform" --data "$here/demo/data" --origin-file "$work/origin" --quiet >"$work/demo.log" 2>&1 &
demo_pid=$!
for _ in $(seq 1 200); do
  [ -s "$work/origin" ] && break
  sleep 0.05
done
[ -s "$work/origin" ] || { echo "the demo platform did not start" >&2; exit 1; }
origin="$(cat "$work/origin")"

hello_renderer=()
if ! compgen -G "/dev/dri/renderD*" >/dev/null || [ -n "${LIBGL_ALWAYS_SOFTWARE:-}" ]; then
  [ -z "${QT_QUICK_BACKEND:-}" ] && hello_renderer=(QT_QUICK_BACKEND=software)
fi

# measure NAME SETTLED_PATH PROGRAM [ENV...]: sets ms (to the first frame), kb
# (RSS once settled) and rested_kb (RSS once at rest).
measure() {
  local name="$1" settled="$2" program="$3"
  shift 3
  local dir
  dir="$(mktemp -d "$work/$name.XXXXXX")"
  mkdir -p "$dir/data" "$dir/config" "$dir/cache"
  local markers="$dir/markers"
  local start
  start="$(date +%s%N)"
  env HOME="$dir" XDG_DATA_HOME="$dir/data" XDG_CONFIG_HOME="$dir/config" XDG_CACHE_HOME="$dir/cache" \
    QT_QPA_PLATFORM=xcb ONDRIX_FRAME_MARKERS="$markers" "$@" "$program" >"$dir/log" 2>&1 &
  child_pid=$!
  local waited=0
  until grep -q "^settled $settled " "$markers" 2>/dev/null; do
    if ! kill -0 "$child_pid" 2>/dev/null; then
      echo "$name ended before it settled:" >&2
      cat "$dir/log" >&2
      exit 1
    fi
    waited=$((waited + 1))
    if [ "$waited" -gt 3000 ]; then
      echo "$name did not settle within 60 s" >&2
      exit 1
    fi
    sleep 0.02
  done
  local rss
  rss="$(awk '/^VmRSS:/ { print $2 }' "/proc/$child_pid/status")"
  if [ -n "${ONDRIX_BENCH_SMAPS:-}" ]; then
    mkdir -p "$ONDRIX_BENCH_SMAPS"
    cp "/proc/$child_pid/smaps" "$ONDRIX_BENCH_SMAPS/$(basename "$dir").smaps"
  fi
  # At rest: the idle release marked, or 4 s for the hello-world, which has
  # none (8 s for a client built before the release was marked).
  local limit=400
  [ "$name" = hello ] && limit=200
  waited=0
  until grep -q "^released " "$markers" 2>/dev/null || [ "$waited" -ge "$limit" ]; do
    waited=$((waited + 1))
    sleep 0.02
  done
  rested_kb="$(awk '/^VmRSS:/ { print $2 }' "/proc/$child_pid/status")"
  if [ -n "${ONDRIX_BENCH_SMAPS:-}" ]; then
    cp "/proc/$child_pid/smaps" "$ONDRIX_BENCH_SMAPS/$(basename "$dir").rested.smaps"
  fi
  kill "$child_pid"
  wait "$child_pid" 2>/dev/null || true
  child_pid=""
  local first
  first="$(awk '$1 == "first-frame" { print $2; exit }' "$markers")"
  ms=$(((first - start) / 1000000))
  kb="$rss"
}

median() {
  sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

: >"$work/hello"
: >"$work/client"
printf '%-5s %-12s %14s %10s %11s\n' run program "first frame" "idle RSS" "rested RSS"
for i in $(seq 1 "$runs"); do
  measure hello / "$build/bin/startup_hello_world" "${hello_renderer[@]}"
  echo "$ms $kb $rested_kb" >>"$work/hello"
  printf '%-5s %-12s %11s ms %7.1f MB %7.1f MB\n' "$i" hello-world "$ms" "$(awk -v k="$kb" 'BEGIN { print k / 1024 }')" "$(awk -v k="$rested_kb" 'BEGIN { print k / 1024 }')"
  measure client /WelcomeScreen "$build/bin/ondrixapp" \
    ONDRIX_PLATFORM_ORIGIN="$origin" ONDRIX_CONNECTIVITY_PROBE_URL="$origin/" ONDRIX_INSTANCE_SCOPE="bench-$$-$i" ONDRIX_KEYRING_SERVICE="OndrixBench-$$-$i"
  echo "$ms $kb $rested_kb" >>"$work/client"
  printf '%-5s %-12s %11s ms %7.1f MB %7.1f MB\n' "$i" client "$ms" "$(awk -v k="$kb" 'BEGIN { print k / 1024 }')" "$(awk -v k="$rested_kb" 'BEGIN { print k / 1024 }')"
done

hello_ms="$(cut -d' ' -f1 "$work/hello" | median)"
hello_kb="$(cut -d' ' -f2 "$work/hello" | median)"
client_ms="$(cut -d' ' -f1 "$work/client" | median)"
client_kb="$(cut -d' ' -f2 "$work/client" | median)"
hello_rested="$(cut -d' ' -f3 "$work/hello" | median)"
client_rested="$(cut -d' ' -f3 "$work/client" | median)"
echo
echo "median of $runs starts (hello-world: ${hello_renderer[*]:-renderer of its own choice})"
awk -v hm="$hello_ms" -v hk="$hello_kb" -v cm="$client_ms" -v ck="$client_kb" -v hr="$hello_rested" -v cr="$client_rested" 'BEGIN {
  printf "%-24s %8.0f ms %8.1f MB %8.1f MB at rest\n", "hello-world", hm, hk / 1024, hr / 1024
  printf "%-24s %8.0f ms %8.1f MB %8.1f MB at rest\n", "client (welcome screen)", cm, ck / 1024, cr / 1024
  printf "%-24s %10.2fx %10.2fx  (%+.1f MB)  at rest %+.1f MB\n", "client / hello-world", cm / hm, ck / hk, (ck - hk) / 1024, (cr - hr) / 1024
}'
