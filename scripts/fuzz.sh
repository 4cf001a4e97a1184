#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang (a build of their own
# in build-fuzz/) and runs each for a while from its corpus in the repository.
#
#   bash scripts/fuzz.sh                          # CI: a few seconds each
#   bash scripts/fuzz.sh 300                      # by hand: five minutes each
#   bash scripts/fuzz.sh 60 money                 # only the named targets
#   FUZZ_SECONDS=600 bash scripts/fuzz.sh fan_mail  # the time from the environment
#
# With FUZZ_SECONDS set, every argument names a target. A target with a
# dictionary (tests/fuzz/dict/<name>.dict) runs with it.
#
# New inputs found while running go to build-fuzz/found/<name>/, not into the
# repository's corpus; a crash leaves its input in build-fuzz/ and fails the run.
# Without a clang that has -fsanitize=fuzzer the script says so and succeeds.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

if [ -n "${FUZZ_SECONDS:-}" ]; then
  seconds="$FUZZ_SECONDS"
else
  seconds="${1:-3}"
  shift || true
fi
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "fuzz: the time is whole seconds above 0, not '$seconds'" >&2
  exit 2
fi
# CI has the machine to itself; by hand the build stays at three jobs.
if [ "${CI:-}" = true ]; then default_jobs=$(nproc); else default_jobs=3; fi
jobs="${ONDRIX_FUZZ_BUILD_JOBS:-$default_jobs}"

cxx=""
for c in clang++ clang++-14; do
  if command -v "$c" >/dev/null; then cxx="$c"; break; fi
done
if [ -z "$cxx" ]; then
  echo "fuzz: no clang++ installed, fuzz targets not built"
  exit 0
fi

start=$(date +%s)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S tests/fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE= "${launcher[@]}" >/dev/null
if [ ! -f build-fuzz/fuzzers.txt ]; then
  echo "fuzz: $cxx has no -fsanitize=fuzzer, fuzz targets not built"
  exit 0
fi
mapfile -t all < build-fuzz/fuzzers.txt
targets=("$@")
((${#targets[@]})) || targets=("${all[@]}")
cmake --build build-fuzz -j"$jobs" --target "${targets[@]/#/fuzz_}"
built=$(date +%s)
echo "fuzz: built ${#targets[@]} targets in $((built - start)) s"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:symbolize=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
passed=0
failed=0
for name in "${targets[@]}"; do
  corpus="tests/fuzz/corpus/$name"
  found="build-fuzz/found/$name"
  mkdir -p "$found"
  log="build-fuzz/fuzz_$name.log"
  dict=()
  [ -f "tests/fuzz/dict/$name.dict" ] && dict=(-dict="../tests/fuzz/dict/$name.dict")
  if (cd build-fuzz && ./"fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 \
        -max_len=8192 -print_final_stats=1 "${dict[@]}" "found/$name" "../$corpus") >"$log" 2>&1; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
    echo "fuzz: $name: $runs inputs in $seconds s ($((runs / seconds)) per second)"
    passed=$((passed + 1))
  else
    echo "fuzz: $name FAILED; the end of its log ($log):"
    tail -n 40 "$log"
    failed=$((failed + 1))
  fi
done
echo "fuzz: build and runs took $(($(date +%s) - start)) s"
echo "fuzz: $passed passed, $failed failed"
((failed == 0))
