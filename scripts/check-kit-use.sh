#!/usr/bin/env bash
# Colours and icons come from the interface kit: a view names a theme colour
# (FFTheme.tertiary) and an icon by its catalogue name (FFIcon { name: ... },
# Icons.glyph(...)), never a hex colour or a glyph's code point of its own.
# Fails on any hex colour literal or bare code point in a QML file outside
# app/ff that scripts/kit-use-baseline.txt does not hold.
#
# The baseline holds what was there before this check, one
# "path<TAB>literal<TAB>count" a line; it may only shrink. Entries used less
# than their count are reported so the file can be trimmed:
#   bash scripts/check-kit-use.sh --update   rewrites it from the tree.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
exec python3 - "$here" "$here/scripts/kit-use-baseline.txt" "$@" <<'PY'
import collections
import os
import re
import sys

root, baseline_file = sys.argv[1], sys.argv[2]
update = "--update" in sys.argv[3:]

HEX = re.compile(r'"#[0-9a-fA-F]{3,8}"')
CODE_POINT = re.compile(
    r'fromCodePoint\s*\([^)]*\)'                      # String.fromCodePoint(0xE5CD)
    r'|fromCharCode\s*\([^)]*\)'
    r'|\\u[0-9a-fA-F]{4}|\\x\{[0-9a-fA-F]+\}'         # "\ue5cd"
    r'|\b\w*[cC]odePoint"?\s*:\s*[^;,}\n]+')              # codePoint: 0xE037
# Comments say what a glyph is; only code counts.
COMMENT = re.compile(r'//.*$')

found = collections.Counter()
where = collections.defaultdict(list)
for folder, dirs, files in os.walk(os.path.join(root, "app")):
    rel_folder = os.path.relpath(folder, root)
    if rel_folder == "app/ff" or rel_folder.startswith("app/ff/"):
        continue
    for name in sorted(files):
        if not name.endswith((".qml", ".js")):
            continue
        path = os.path.join(rel_folder, name)
        with open(os.path.join(root, path), encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                code = COMMENT.sub("", line)
                for m in list(HEX.finditer(code)) + list(CODE_POINT.finditer(code)):
                    literal = m.group(0).strip()
                    found[(path, literal)] += 1
                    where[(path, literal)].append(number)

if update:
    with open(baseline_file, "w", encoding="utf-8") as f:
        f.write("# Hex colours and bare code points in views from before scripts/check-kit-use.sh;\n"
                "# each is a colour the theme has no name for or a glyph the icon catalogue lacks.\n"
                "# It only shrinks: use FFTheme's names and the catalogue's icon names instead.\n")
        for (path, literal), n in sorted(found.items()):
            f.write(f"{path}\t{literal}\t{n}\n")
    print(f"kit use: baseline written, {sum(found.values())} entries")
    sys.exit(0)

allowed = collections.Counter()
if os.path.exists(baseline_file):
    with open(baseline_file, encoding="utf-8") as f:
        for line in f:
            if not line.strip() or line.startswith("#"):
                continue
            path, literal, n = line.rstrip("\n").split("\t")
            allowed[(path, literal)] += int(n)

new = [(k, n - allowed[k]) for k, n in sorted(found.items()) if n > allowed[k]]
stale = [(k, allowed[k] - found[k]) for k in sorted(allowed) if found[k] < allowed[k]]
for (path, literal), extra in new:
    lines = ", ".join(str(n) for n in where[(path, literal)])
    print(f"{path}:{lines}: {literal}: a colour or glyph outside the kit; use an FFTheme colour or an icon name")
for (path, literal), spare in stale:
    print(f"kit use: {path}: {literal} is used {spare} time(s) less than the baseline allows; trim scripts/kit-use-baseline.txt")
if new:
    sys.exit(1)
print(f"kit use: no new hex colour or code point ({sum(found.values())} left in the baseline)")
PY
