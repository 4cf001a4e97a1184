#!/usr/bin/env bash
# Runs one test K copies at a time, R rounds, and reports each copy that
# failed. Each copy is the test as CTest runs it (its command and
# environment); like every test process it starts its own session bus and
# keyring and makes its own home folder, so the copies share nothing but the
# machine.
#
#   bash scripts/repeat-test.sh TEST [K] [R]     (K: 12, R: 1 unless told)
#   ONDRIX_REPEAT_LOAD=1 adds a CPU load on every core beside the copies.
#
# The build is build/ (or $ONDRIX_BUILD_DIR). Logs of failed copies go to
# $ONDRIX_REPEAT_DIR (default: a fresh temporary folder). The machine is
# shared: run it under nice.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ONDRIX_BUILD_DIR:-$here/build}"
test="${1:?usage: repeat-test.sh TEST [K] [R]}"
copies="${2:-12}"
rounds="${3:-1}"
logs="$(realpath -m "${ONDRIX_REPEAT_DIR:-$(mktemp -d "${TMPDIR:-/tmp}/ondrix-repeat-XXXXXX")}")"
mkdir -p "$logs"

# The test's command line and environment as CTest has them, one a line:
# the environment first ("env NAME=value"), then "arg <argument>".
spec="$(ctest --test-dir "$build" --show-only=json-v1 -R "^${test}\$" | python3 -c '
import json, sys
tests = json.load(sys.stdin)["tests"]
if len(tests) != 1:
    sys.exit("no single test named " + sys.argv[1])
t = tests[0]
for p in t.get("properties", []):
    if p["name"] == "ENVIRONMENT":
        for e in p["value"]:
            print("env " + e)
for a in t["command"]:
    print("arg " + a)
' "$test")"
envs=() cmd=()
while IFS= read -r line; do
  case "$line" in
    env\ *) envs+=("${line#env }") ;;
    arg\ *) cmd+=("${line#arg }") ;;
  esac
done <<<"$spec"

load_pids=()
stop_load() {
  for pid in "${load_pids[@]}"; do kill -- "$pid" 2>/dev/null || true; done
  for pid in "${load_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap stop_load EXIT
if [ "${ONDRIX_REPEAT_LOAD:-0}" != 0 ]; then
  if command -v stress-ng >/dev/null; then
    stress-ng --cpu "$(nproc)" --quiet >/dev/null 2>&1 &
    load_pids+=($!)
  else
    for _ in $(seq "$(nproc)"); do ( while :; do :; done ) & load_pids+=($!); done
  fi
fi

run_copies() {
  local round="$1" pids=() i failed=0
  for i in $(seq "$copies"); do
    ( cd "$build/tests" 2>/dev/null || cd "$build"
      exec env "${envs[@]}" "${cmd[@]}" ) >"$logs/$test-$round-$i.log" 2>&1 &
    pids+=($!)
  done
  for i in $(seq "$copies"); do
    if wait "${pids[$((i - 1))]}"; then
      rm -f "$logs/$test-$round-$i.log"
    else
      failed=$((failed + 1))
      echo "round $round, copy $i FAILED ($logs/$test-$round-$i.log):"
      grep -E '^(FAIL!|   Loc:|QFATAL|QWARN)' "$logs/$test-$round-$i.log" | head -8 | sed 's/^/    /'
    fi
  done
  return "$failed"
}

export QT_QPA_PLATFORM=offscreen
total=0
t0=$(date +%s)
for round in $(seq "$rounds"); do
  n=0
  run_copies "$round" || n=$?
  total=$((total + n))
done
t1=$(date +%s)
echo "$test: $((copies * rounds)) copies ($copies at a time, $rounds rounds) in $((t1 - t0)) s, $total failed"
[ "$total" -eq 0 ]
