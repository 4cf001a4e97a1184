#!/usr/bin/env bash
# Runs qmllint over every QML file of every QML module (the build's
# all_qmllint target: each module with the app's modules, Qt's and its own
# type descriptions) and fails on a warning that scripts/qmllint-baseline.txt
# does not hold. Run it after the build (it needs the modules' type
# descriptions); the modules are linted in parallel, a few seconds in all.
#
# The baseline holds the warnings from before the check, one
# "file<TAB>message<TAB>count" a line, without line numbers so that edits
# elsewhere in a file leave it valid; it may only shrink. Fix a warning and
# rewrite it:
#   bash scripts/qmllint.sh --update
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ONDRIX_BUILD_DIR:-$here/build}"
baseline="$here/scripts/qmllint-baseline.txt"
log="$build/qmllint.log"
# qmllint fails its target on any warning: go on through all the modules.
cmake --build "$build" --target all_qmllint -- -k 0 >"$log" 2>&1 || true
exec python3 - "$here" "$log" "$baseline" "$@" <<'PY'
import collections
import os
import re
import sys

root, log_file, baseline_file = sys.argv[1], sys.argv[2], sys.argv[3]
update = "--update" in sys.argv[4:]

WARNING = re.compile(r"^Warning: (.+?\.qml):(\d+):(\d+): (.*)$")
found = collections.Counter()
where = collections.defaultdict(list)
modules = 0
with open(log_file, encoding="utf-8", errors="replace") as f:
    for line in f:
        if "/qmllint " in line and "--bare" in line:
            modules += 1
        m = WARNING.match(line.rstrip("\n"))
        if not m:
            continue
        path = os.path.relpath(m.group(1), root)
        key = (path, m.group(4).strip())
        found[key] += 1
        where[key].append(m.group(2))
if modules == 0 and not found:
    with open(log_file, encoding="utf-8", errors="replace") as f:
        sys.stdout.write(f.read()[-3000:])
    sys.exit("qmllint: no module was linted (is the build there?)")

if update:
    with open(baseline_file, "w", encoding="utf-8") as f:
        f.write("# qmllint warnings from before scripts/qmllint.sh; it only shrinks.\n")
        for (path, message), n in sorted(found.items()):
            f.write(f"{path}\t{message}\t{n}\n")
    print(f"qmllint: baseline written, {sum(found.values())} warnings")
    sys.exit(0)

allowed = collections.Counter()
if os.path.exists(baseline_file):
    with open(baseline_file, encoding="utf-8") as f:
        for line in f:
            if not line.strip() or line.startswith("#"):
                continue
            path, message, n = line.rstrip("\n").split("\t")
            allowed[(path, message)] += int(n)

new = [(k, n - allowed[k]) for k, n in sorted(found.items()) if n > allowed[k]]
fixed = sum(max(0, allowed[k] - found[k]) for k in allowed)
for (path, message), extra in new:
    print(f"{path}:{','.join(where[(path, message)])}: {message}")
if fixed:
    print(f"qmllint: {fixed} warning(s) of the baseline are gone; shrink it with bash scripts/qmllint.sh --update")
if new:
    print(f"qmllint: {sum(n for _, n in new)} new warning(s) (full output in {log_file})")
    sys.exit(1)
print(f"qmllint: no new warning ({sum(found.values())} in the baseline)")
PY
