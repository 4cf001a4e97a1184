#!/usr/bin/env bash
# Lists every #include "..." in host/ and app/ that reaches a layer above the
# including file, and fails when there is one. The layers, top to bottom:
#   host, app/main, app/pages, app/components, app/common, app/ff
# A file may include its own layer and the layers below it.
#
# The QML files of app/ are held to the same order through their imports: a
# view imports its own area's module and those of the layers below it
# (Ondrix.Kit is app/ff, Ondrix.Common app/common, Ondrix.Components
# app/components, Ondrix.Pages.<Area> and Ondrix.WebView app/pages/<area>,
# Ondrix.Main app/main); a page module does not import another page module,
# except Ondrix.Pages.Shared (app/pages/shared), the screens pages share.
#
# Known cases that are being fixed elsewhere are listed in
# scripts/layer-exceptions.txt (or the file named by ONDRIX_LAYER_EXCEPTIONS):
# one "from_file -> included_header" a line (paths from the repository root,
# shell patterns allowed), each with a "#" comment saying why: at the end of
# its line, or above its group of entries (a blank line ends a group). Entries
# that no longer match anything are reported so they can be removed.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
exceptions="${ONDRIX_LAYER_EXCEPTIONS:-$here/scripts/layer-exceptions.txt}"
exec python3 - "$here" "$exceptions" <<'PY'
import fnmatch
import os
import re
import sys

root, exceptions_file = sys.argv[1], sys.argv[2]
LAYERS = ["host", "app/main", "app/pages", "app/components", "app/common", "app/ff"]
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".cxx")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def layer_of(rel):
    for rank, layer in enumerate(LAYERS):
        if rel == layer or rel.startswith(layer + "/"):
            return rank
    return None


def sources():
    for top in ("host", "app"):
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def read_exceptions(path):
    entries, problems = [], []
    if not os.path.exists(path):
        return entries, problems
    with open(path, encoding="utf-8") as f:
        pending_comment = False
        for number, line in enumerate(f, 1):
            text = line.strip()
            if not text:
                pending_comment = False
                continue
            if text.startswith("#"):
                pending_comment = True
                continue
            entry, _, comment = text.partition("#")
            left, arrow, right = entry.partition("->")
            if not arrow or not left.strip() or not right.strip():
                problems.append(f"{path}:{number}: not 'from_file -> included_header': {text}")
                continue
            if not comment.strip() and not pending_comment:
                problems.append(f"{path}:{number}: says not why (add a '#' comment): {text}")
                continue
            entries.append({"line": number, "from": left.strip(), "to": right.strip(), "used": False})
    return entries, problems


all_files = set()
for top in ("host", "app"):
    for folder, _, files in os.walk(os.path.join(root, top)):
        for name in files:
            all_files.add(os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/"))
by_name = {}
for rel in all_files:
    if rel.startswith("app/"):
        by_name.setdefault(os.path.basename(rel), []).append(rel)


def resolve(including, target):
    # As the compiler looks: beside the file, then app/, then the repository root.
    folder = os.path.dirname(including)
    for base in (folder, "app", ""):
        candidate = os.path.normpath(os.path.join(base, target)).replace(os.sep, "/")
        if candidate in all_files:
            return candidate
    # The application also sees every one of its header folders, so a bare
    # name can reach a header anywhere in app/.
    if "/" not in target and len(by_name.get(target, [])) == 1:
        return by_name[target][0]
    return None


entries, problems = read_exceptions(exceptions_file)
violations, allowed = [], 0
for rel in sources():
    own = layer_of(rel)
    if own is None:
        continue
    with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = resolve(rel, m.group(1))
            if target is None:
                continue
            theirs = layer_of(target)
            if theirs is None or theirs >= own:
                continue
            excused = False
            for e in entries:
                if fnmatch.fnmatchcase(rel, e["from"]) and fnmatch.fnmatchcase(target, e["to"]):
                    e["used"] = True
                    excused = True
            if excused:
                allowed += 1
                continue
            violations.append(f"{rel}:{number}: {LAYERS[own]} includes {LAYERS[theirs]}: {target}")

# QML imports of the application's modules.
MODULE_FOLDERS = {"Ondrix.Kit": "app/ff", "Ondrix.Common": "app/common",
                  "Ondrix.Components": "app/components", "Ondrix.WebView": "app/pages/webview",
                  "Ondrix.Main": "app/main"}
QML_IMPORT = re.compile(r"^\s*import\s+(Ondrix(?:\.[\w.]+)?)\b")


def module_folder(uri):
    if uri in MODULE_FOLDERS:
        return MODULE_FOLDERS[uri]
    m = re.fullmatch(r"Ondrix\.Pages\.(\w+)", uri)
    if not m:
        return None
    # Ondrix.Pages.WebviewRoute is app/pages/webview_route.
    name = re.sub(r"(?<!^)([A-Z])", r"_\1", m.group(1)).lower()
    return "app/pages/" + name


# Screens shared by several page areas: every page module may import them.
SHARED_PAGES = "app/pages/shared"


def area_folder(rel):
    parts = rel.split("/")
    return "/".join(parts[:3]) if rel.startswith("app/pages/") else "/".join(parts[:2])


for folder, dirs, files in os.walk(os.path.join(root, "app")):
    dirs.sort()
    for name in sorted(files):
        if not name.endswith(".qml"):
            continue
        rel = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
        own = layer_of(rel)
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = QML_IMPORT.match(line)
                if not m:
                    continue
                uri = m.group(1)
                target = module_folder(uri)
                if target is None or not os.path.isdir(os.path.join(root, target)):
                    violations.append(f"{rel}:{number}: imports {uri}, which is no module of the application")
                    continue
                theirs = layer_of(target)
                if theirs < own:
                    violations.append(f"{rel}:{number}: {LAYERS[own]} imports {LAYERS[theirs]}: {uri}")
                elif (theirs == own and LAYERS[own] == "app/pages" and target != area_folder(rel)
                      and target != SHARED_PAGES):
                    violations.append(f"{rel}:{number}: a page module imports another page module: {uri}")

for p in problems:
    print(p, file=sys.stderr)
for e in entries:
    if not e["used"]:
        print(f"{exceptions_file}:{e['line']}: matches nothing any more, remove it: "
              f"{e['from']} -> {e['to']}", file=sys.stderr)
for v in violations:
    print(v)
if violations or problems:
    print(f"{len(violations)} include(s) or import(s) against the layer order"
          + (f", {len(problems)} bad exception line(s)" if problems else ""), file=sys.stderr)
    sys.exit(1)
print(f"layers: no include or QML import against the order ({allowed} allowed by {os.path.basename(exceptions_file)})")
PY
