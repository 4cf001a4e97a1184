#!/usr/bin/env bash
# Refuses, in every QML file of the repository, the constructs this Qt's QML
# compiler (qmlcachegen of Qt 6.4, translating bindings and functions to C++)
# gets wrong, so that a view cannot behave one way as byte code and another
# way compiled:
#
#  - `a ?? b`: compiled as a loose comparison with null (below), so an object,
#    array, colour or font held in a `var` is taken for null and the binding
#    yields `b`. Write `(a !== undefined && a !== null) ? a : b`, or `a || b`
#    where `a` is an object or null (never 0, "" or false).
#  - `a == null`, `a != null` (and the same with `undefined`): the compiled
#    code turns a `var` into a primitive value first, which has no room for an
#    object, so every object compares equal to null. Compare strictly
#    (`a === null`, `a !== undefined`), which the compiler leaves to the engine.
#
# The same conversion also makes `||` and `+` on an object in a var wrong
# where the binding's result is a string or a number; no pattern tells a var
# from a typed value, which is why every build keeps QML as byte code
# (CMakeLists.txt) and this check is the second guard, not the only one.
#
# Strings and comments do not count; template strings do (their ${...} is code).
#
#   bash scripts/check-qml-constructs.sh [file.qml ...]   (default: every QML file)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
exec python3 - "$here" "$@" <<'PY'
import os
import re
import sys

root, files = sys.argv[1], sys.argv[2:]
if not files:
    skip = {'.git', 'third_party_fonts'}
    for folder, dirs, names in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d not in skip and not d.startswith('build'))
        files += [os.path.join(folder, n) for n in sorted(names) if n.endswith('.qml')]


def code_of(text):
    """The text with strings and comments blanked, lines kept."""
    out, i, n = [], 0, len(text)
    while i < n:
        if text.startswith('//', i):
            j = text.find('\n', i)
            j = n if j < 0 else j
            out.append(' ' * (j - i))
            i = j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r'[^\n]', ' ', text[i:j]))
            i = j
        elif text[i] in '"\'':
            quote, j = text[i], i + 1
            while j < n and text[j] != quote and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            out.append(quote + re.sub(r'[^\n]', ' ', text[i + 1:j]) + quote)
            i = j + 1
        else:
            out.append(text[i])
            i += 1
    return ''.join(out)


RULES = (
    (re.compile(r'\?\?'),
     "'??' (the compiled code takes an object in a var for null): "
     "write (a !== undefined && a !== null) ? a : b"),
    (re.compile(r'(?<![=!<>])[=!]=(?!=)\s*(?:null|undefined)\b'
                r'|\b(?:null|undefined)\s*[=!]=(?!=)'),
     "a loose comparison with null or undefined (the compiled code takes an "
     "object in a var for null): compare with === or !=="),
)

failures = 0
for path in files:
    with open(path, encoding='utf-8') as f:
        code = code_of(f.read())
    for number, line in enumerate(code.split('\n'), 1):
        for pattern, reason in RULES:
            if pattern.search(line):
                print(f"{os.path.relpath(path, root)}:{number}: {reason}")
                failures += 1
if failures:
    sys.exit(f"qml constructs: {failures} use(s) of a construct the QML compiler miscompiles")
PY
