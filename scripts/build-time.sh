#!/usr/bin/env bash
# Measures what CI pays: a cold build (the one build, Release) without the compiler cache plus the whole
# test run, on two cores (taskset; the build at -j2, the tests at -j4 as scripts/test.sh runs them there). Prints the
# wall times, the CPU-minutes of the build and the minutes per area.
#
#   bash scripts/build-time.sh [work-folder]     (default: a fresh temporary one)
#   ONDRIX_BUILD_CORES=0,1 picks the two cores; ONDRIX_BUILD_TIME_TESTS=0 skips the tests;
#   ONDRIX_BUILD_TYPE picks the build type; ONDRIX_BUILD_TIME_CMAKE_ARGS adds configure options.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="$(realpath -m "${1:-$(mktemp -d)}")"
build="$work/build"
cores="${ONDRIX_BUILD_CORES:-0,1}"
rm -rf "$build"
mkdir -p "$work"
bash "$here/scripts/setup.sh"

export CCACHE_DISABLE=1
taskset -c "$cores" cmake -S "$here" -B "$build" -G Ninja -DBUILD_TESTING=ON \
  -DCMAKE_BUILD_TYPE="${ONDRIX_BUILD_TYPE:-Release}" -DONDRIX_CCACHE=OFF ${ONDRIX_BUILD_TIME_CMAKE_ARGS:-} >"$work/configure.log"

t0=$(date +%s.%N)
/usr/bin/time -f "%U %S" -o "$work/build.cpu" taskset -c "$cores" cmake --build "$build" -j2 >"$work/build.log"
t1=$(date +%s.%N)
test_wall=0
tests_failed=0
if [ "${ONDRIX_BUILD_TIME_TESTS:-1}" != 0 ]; then
  # A failed test still leaves the times to read; the failures follow them.
  QT_QPA_PLATFORM=offscreen taskset -c "$cores" ctest --test-dir "$build" -j4 --output-on-failure >"$work/test.log" 2>&1 ||
    tests_failed=1
  t2=$(date +%s.%N)
  test_wall=$(echo "$t2 - $t1" | bc)
fi

python3 - "$build" "$work/build.cpu" "$(echo "$t1 - $t0" | bc)" "$test_wall" <<'PY'
import os, sys
build, cpu_file, build_wall, test_wall = sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4])
user, system = map(float, open(cpu_file).read().split()[-2:])

def is_qml_batch(path):
    # A batch of generated QML code holds nothing but qmlcache sources.
    cxx = os.path.join(build, path[:-2]) if path.endswith('.o') else None
    if not cxx or not os.path.exists(cxx):
        return False
    incs = [l for l in open(cxx) if l.startswith('#include')]
    return bool(incs) and all('qmlcache' in l for l in incs)

def area(path):
    if 'qmlcache' in path or 'qmlcachegen' in path or '_qml.cpp' in path or is_qml_batch(path):
        return 'QML'
    for prefix, name in (('tests/', 'tests'), ('demo/', 'demo'), ('bench/', 'bench'),
                         ('host/', 'host'), ('app/', 'library'), ('bin/', 'link')):
        if path.startswith(prefix):
            return name
    return 'other'

seen, minutes = set(), {}
for line in open(os.path.join(build, '.ninja_log')):
    if line.startswith('#'):
        continue
    start, end, _, out, _ = line.rstrip('\n').split('\t')
    key = (start, end)
    if key in seen:          # one step, several outputs
        continue
    seen.add(key)
    rel = os.path.relpath(out, build) if os.path.isabs(out) else out
    a = area(rel)
    minutes[a] = minutes.get(a, 0) + (int(end) - int(start)) / 60000
print(f"build: {build_wall/60:.1f} min wall, {(user+system)/60:.1f} CPU-min "
      f"({user/60:.1f} user, {system/60:.1f} system)")
if test_wall:
    print(f"tests: {test_wall/60:.1f} min wall")
    print(f"total: {(build_wall+test_wall)/60:.1f} min wall")
print("build steps per area, minutes (one core each):")
for a, m in sorted(minutes.items(), key=lambda kv: -kv[1]):
    print(f"  {a:8} {m:6.1f}")
PY
if [ "$tests_failed" != 0 ]; then
  sed -n '/tests passed/,$p' "$work/test.log" >&2
  echo "tests failed (log: $work/test.log)" >&2
  exit 1
fi
