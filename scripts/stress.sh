#!/usr/bin/env bash
# Runs the whole test suite N times at twice as many jobs as cores, each time
# beside a CPU load on every core (stress-ng, or busy loops without it), and
# reports each failure with its test. Every test runs once a time, as in CI:
# nothing is run again until it passes.
#
#   bash scripts/stress.sh [N] [ctest options...]      (N: 3 unless told)
#
# The build is the one scripts/test.sh makes (build/, or $ONDRIX_BUILD_DIR);
# build it first. The logs of each run go to $ONDRIX_STRESS_DIR (default: a
# fresh temporary folder), one folder a run. The machine is shared: run it
# under nice, e.g. `nice bash scripts/stress.sh 3`.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ONDRIX_BUILD_DIR:-$here/build}"
runs="${1:-3}"
[ $# -gt 0 ] && shift
cores="$(nproc)"
jobs="$((cores * 2))"
logs="$(realpath -m "${ONDRIX_STRESS_DIR:-$(mktemp -d "${TMPDIR:-/tmp}/ondrix-stress-XXXXXX")}")"
mkdir -p "$logs"
[ -f "$build/CTestTestfile.cmake" ] || { echo "no build in $build: run scripts/build.sh first" >&2; exit 2; }

load_pids=()
start_load() {
  if command -v stress-ng >/dev/null; then
    stress-ng --cpu "$cores" --cpu-method all --quiet >/dev/null 2>&1 &
    load_pids+=($!)
  else
    for _ in $(seq "$cores"); do
      ( while :; do :; done ) &
      load_pids+=($!)
    done
  fi
}
stop_load() {
  for pid in "${load_pids[@]}"; do
    kill -- "$pid" 2>/dev/null || true
  done
  for pid in "${load_pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  load_pids=()
}
trap stop_load EXIT

export QT_QPA_PLATFORM=offscreen
summary="$logs/summary.txt"
: >"$summary"
failed_runs=0
for run in $(seq "$runs"); do
  dir="$logs/run-$run"
  mkdir -p "$dir"
  start_load
  t0=$(date +%s)
  status=0
  ctest --test-dir "$build" --output-on-failure -j "$jobs" --output-junit "$dir/junit.xml" "$@" \
    >"$dir/ctest.log" 2>&1 || status=$?
  t1=$(date +%s)
  stop_load
  # "The following tests FAILED:" lists each as "  <n> - <name> (<why>)".
  failures="$(sed -n '/The following tests FAILED:/,$p' "$dir/ctest.log" | grep -E '^\s+[0-9]+ - ' || true)"
  load="$(cut -d' ' -f1-3 /proc/loadavg)"
  tally="$(grep -E '^[0-9]+% tests passed' "$dir/ctest.log" || echo "no tally (ctest exit $status)")"
  {
    echo "run $run: $(( (t1 - t0) / 60 )) min $(( (t1 - t0) % 60 )) s, load at its end $load: $tally"
    if [ -n "$failures" ]; then
      echo "$failures" | sed -E 's/^\s+[0-9]+ - /  FAILED /'
    fi
  } | tee -a "$summary"
  if [ "$status" -ne 0 ]; then
    failed_runs=$((failed_runs + 1))
    # Each failing test's own output, from the JUnit report, to read without the whole log.
    python3 - "$dir" <<'PY' || true
import sys, xml.etree.ElementTree as ET
d = sys.argv[1]
for case in ET.parse(d + "/junit.xml").getroot().iter("testcase"):
    if case.get("status") in ("fail", "failed") or case.find("failure") is not None:
        out = case.findtext("system-out") or ""
        open(f"{d}/{case.get('name')}.log", "w").write(out)
PY
  fi
done
echo "$runs runs at -j$jobs beside a load on $cores cores, $failed_runs with a failure; logs in $logs" | tee -a "$summary"
[ "$failed_runs" -eq 0 ]
