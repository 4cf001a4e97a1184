#!/usr/bin/env bash
# Colours and icons come from the interface kit: a view names a theme colour
# (FFTheme.tertiary) and an icon by its catalogue name (FFIcon { name: ... },
# Icons.glyph(...)), never a hex colour or a glyph's code point of its own.
# Fails on any hex colour literal, colour of numbers alone or bare code point
# in a QML or script file outside app/ff, and on an icon name the catalogue
# does not hold (it would draw nothing); a colour or glyph the kit lacks is
# added to the kit (app/ff/ff_theme.h, app/ff/icons.cpp) first.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
exec python3 - "$here" <<'PY'
import os
import re
import sys

root = sys.argv[1]

HEX = re.compile(r'"#[0-9a-fA-F]{3,8}"')
# A colour of red, green and blue numbers alone is a hex colour spelled
# another way (Qt.rgba(0, 0, 0, 0.5)); one made from a theme colour or a
# value is not, nor a hue of the colour picker's spectrum (Qt.hsva).
CONSTANT_COLOUR = re.compile(
    r'Qt\.rgba?\(\s*(?:0[xX][0-9a-fA-F]+|\d+(?:\.\d*)?|\.\d+|[-+*/(),\s])+\)')
CODE_POINT = re.compile(
    r'fromCodePoint\s*\([^)]*\)'                      # String.fromCodePoint(0xE5CD)
    r'|fromCharCode\s*\([^)]*\)'
    r'|\\u[0-9a-fA-F]{4}|\\x\{[0-9a-fA-F]+\}'         # "\ue5cd"
    r'|\b\w*[cC]odePoint"?\s*:\s*[^;,}\n]+')              # codePoint: 0xE037
# Comments say what a glyph is; only code counts.
COMMENT = re.compile(r'//.*$')
ICON_NAME = re.compile(r'"((?:ri|ion|material)-[a-z0-9-]+)"')
with open(os.path.join(root, "app/ff/icons.cpp"), encoding="utf-8") as f:
    catalogue = set(re.findall(r'\{"((?:ri|ion|material)-[a-z0-9-]+)",', f.read()))
if not catalogue:
    sys.exit("kit use: no icon names found in app/ff/icons.cpp")

found = 0
for folder, dirs, files in os.walk(os.path.join(root, "app")):
    dirs.sort()
    rel_folder = os.path.relpath(folder, root)
    in_kit = rel_folder == "app/ff" or rel_folder.startswith("app/ff/")
    for name in sorted(files):
        if not name.endswith((".qml", ".js")):
            continue
        path = os.path.join(rel_folder, name)
        with open(os.path.join(root, path), encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                code = COMMENT.sub("", line)
                for m in ICON_NAME.finditer(code):
                    if m.group(1) not in catalogue:
                        found += 1
                        print(f"{path}:{number}: {m.group(1)}: no such icon in app/ff/icons.cpp")
                if in_kit:
                    continue
                for m in (list(HEX.finditer(code)) + list(CONSTANT_COLOUR.finditer(code))
                          + list(CODE_POINT.finditer(code))):
                    found += 1
                    print(f"{path}:{number}: {m.group(0).strip()}: a colour or glyph outside the kit; "
                          "use an FFTheme colour or an icon name")
if found:
    sys.exit(1)
print("kit use: every view takes its colours and icons from the kit")
PY
