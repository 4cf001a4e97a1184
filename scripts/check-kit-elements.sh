#!/usr/bin/env bash
# Each view draws with the kit's elements its screen calls for (the shimmer
# while an image loads, the pull to refresh, the empty state, the marquee,
# the kit's bars and fields), not a look-alike of its own. The table beside
# this script (kit-elements.tsv) lists, for each view, those elements; this
# fails when a view named there is missing, is not one file, or does not use
# one of its elements in its code (comments aside). Lines starting with
# "# pending" are views still being reworked: listed, not yet checked.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
exec python3 - "$here" "${1:-$here/scripts/kit-elements.tsv}" <<'PY'
import os
import re
import sys

root, table = sys.argv[1], sys.argv[2]

views = {}
for folder, dirs, files in os.walk(os.path.join(root, "app")):
    for name in files:
        if name.endswith(".qml"):
            views.setdefault(name[:-4], []).append(os.path.join(folder, name))

COMMENT_LINE = re.compile(r'//.*$')
COMMENT_BLOCK = re.compile(r'/\*.*?\*/', re.S)

def code_of(path):
    with open(path, encoding="utf-8") as f:
        text = COMMENT_BLOCK.sub("", f.read())
    return "\n".join(COMMENT_LINE.sub("", line) for line in text.splitlines())

faults = []
checked = pending = 0
with open(table, encoding="utf-8") as f:
    for number, line in enumerate(f, 1):
        line = line.rstrip("\n")
        if re.match(r'#\s*pending\b', line):
            pending += 1
            continue
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        parts = line.split("\t")
        if len(parts) != 2 or not parts[0].strip() or not parts[1].split():
            faults.append(f"{os.path.basename(table)}:{number}: not a view, a tab and its elements: {line!r}")
            continue
        view, elements = parts[0].strip(), parts[1].split()
        found = views.get(view, [])
        if len(found) != 1:
            faults.append(f"{view}: {'no view of that name' if not found else 'more than one view of that name'} under app/")
            continue
        code = code_of(found[0])
        rel = os.path.relpath(found[0], root)
        for element in elements:
            if not re.search(r'\b' + re.escape(element) + r'\b', code):
                faults.append(f"{rel}: {view} does not use the kit's {element}")
        checked += 1

for fault in faults:
    print("kit elements:", fault, file=sys.stderr)
if faults:
    sys.exit(1)
print(f"kit elements: {checked} views hold their elements ({pending} pending)")
PY
