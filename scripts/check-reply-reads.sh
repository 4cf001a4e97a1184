#!/usr/bin/env bash
# The client reads of a platform reply only the fields the platform's table
# (tests/support/platform_contract.tsv) lists for that request. At each call
# of APIService on an endpoint field whose reply is held in a variable
# (`const ApiReply reply(co_await APIService::getRequest(XEndpoints::y(), ...))`),
# every top-level key read from that variable in the rest of the function
# (`reply.value(QLatin1String("key"))`, `.map().value(...)`) must be one of
# the row's reply fields, or "success", "message", "isUnknownError" or
# "logoutUser" (the reply map's own keys). Rows whose reply is "*" are not
# checked.
# Replies handed on whole to a reader (`X::fromJson(const QJsonObject &reply)`
# and the like, in app/): scripts/reply-readers.tsv names the rows whose reply
# each reader reads, and every key it reads from its argument must be listed
# by one of them. A fromJson reader the file does not name fails the check,
# so a new reader is mapped when it is written.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
exec python3 - "$here" <<'PY'
import glob
import os
import re
import sys

root = sys.argv[1]
table = os.path.join(root, 'tests', 'support', 'platform_contract.tsv')
rows = {}
for line in open(table, encoding='utf-8'):
    if not line.strip() or line.startswith('#'):
        continue
    cells = line.rstrip('\n').split('\t')
    if len(cells) < 6 or '.' not in cells[5]:
        continue
    cls, field = cells[5].split('.', 1)
    if field == 'register':
        field = 'register_'  # a C++ keyword
    rows.setdefault(f'{cls}::{field}()', []).append(cells)

ALWAYS = {'success', 'message', 'isUnknownError', 'logoutUser'}
CALL = re.compile(r'APIService::(get|post|put|delete)Request\(\s*([A-Za-z]+Endpoints::[A-Za-z_0-9]+\(\))')
HELD = re.compile(r'(?:const\s+)?(?:ApiReply|QJsonValue|QJsonObject|auto)\s+(\w+)\s*[\(=]')
problems = []
for path in sorted(glob.glob(os.path.join(root, 'app', '**', '*.cpp'), recursive=True)):
    lines = open(path, encoding='utf-8').read().split('\n')
    for i, line in enumerate(lines):
        call = CALL.search(line)
        if not call or call.group(2) not in rows:
            continue
        held = HELD.search(line)
        if not held:
            continue
        method, endpoint, var = call.group(1).upper(), call.group(2), held.group(1)
        candidates = [r for r in rows[endpoint] if r[0] == method] or rows[endpoint]
        if any(r[4] == '*' for r in candidates):
            continue
        listed = set(ALWAYS)
        for r in candidates:
            listed.update(t.split(':')[0] for t in r[4].split() if ':' in t)
        # The rest of the function, up to the next reply held in the same name.
        rest = []
        again = re.compile(r'(?:ApiReply|QJsonValue|QJsonObject|auto)\s+' + re.escape(var) + r'\s*[\(=]')
        for later in lines[i + 1:i + 200]:
            if later.startswith('}') or again.search(later):
                break
            rest.append(later)
        read = re.findall(re.escape(var) + r'\.(?:value|map\(\)\.value|toObject\(\)\.value)\('
                          r'(?:QLatin1String\(|QStringLiteral\()?"([A-Za-z_0-9]+)"', '\n'.join(rest))
        for key in sorted(set(read) - listed):
            rel = os.path.relpath(path, root)
            problems.append(f'{rel}:{i + 1}: {method} {endpoint} reads "{key}", which its row does not list')
# The readers that take a reply whole.
mapping = {}
mapfile = os.path.join(root, 'scripts', 'reply-readers.tsv')
for line in open(mapfile, encoding='utf-8'):
    if not line.strip() or line.startswith('#'):
        continue
    reader, target = line.rstrip('\n').split('\t')
    mapping[reader] = target.split()
byname = {}
for cells_list in rows.values():
    for r in cells_list:
        byname.setdefault(r[5], []).append(r)
for reader, targets in mapping.items():
    for t in targets:
        if t not in ('-', 'nested') and t not in byname:
            problems.append(f'scripts/reply-readers.tsv: {reader} names "{t}", which the table has no row for')
SIG = re.compile(r'\b(\w+(?:::\w+)*)::fromJson\(\s*const\s+(?:QJsonObject|QJsonValue)\s*&\s*(\w+)[^)]*\)\s*\{')
held = nested = 0
for path in sorted(glob.glob(os.path.join(root, 'app', '**', '*.cpp'), recursive=True)):
    text = open(path, encoding='utf-8').read()
    rel = os.path.relpath(path, root)
    for m in SIG.finditer(text):
        reader, var = m.group(1), m.group(2)
        depth, i = 1, m.end()
        while depth and i < len(text):
            depth += {'{': 1, '}': -1}.get(text[i], 0)
            i += 1
        body = text[m.end():i]
        line_no = text.count('\n', 0, m.start()) + 1
        if reader not in mapping:
            problems.append(f'{rel}:{line_no}: {reader}::fromJson is not named in scripts/reply-readers.tsv')
            continue
        targets = mapping[reader]
        if targets in (['-'], ['nested']):
            nested += 1
            continue
        held += 1
        candidates = [r for t in targets for r in byname.get(t, [])]
        # A request the client calls with GET and POST has a row for each; the
        # reader takes the reply of the one that answers with fields.
        if any(r[4] == '*' for r in candidates):
            continue
        listed = set(ALWAYS)
        for r in candidates:
            listed.update(t.split(':')[0] for t in r[4].split() if ':' in t)
        read = re.findall(r'\b' + re.escape(var) + r'(?:\.value\(|\[|\.contains\()\s*'
                          r'(?:QLatin1String\(|QStringLiteral\(|u)?"([^"]+)"', body)
        for key in sorted(set(read) - listed):
            problems.append(f'{rel}:{line_no}: {reader}::fromJson reads "{key}", which its rows '
                            f'({" ".join(targets)}) do not list')
if os.environ.get('REPLY_READS_COUNTS'):
    print(f'{held} whole-reply readers held to their rows, {nested} nested or not a reply', file=sys.stderr)
if problems:
    print('\n'.join(problems))
    print(f'{len(problems)} reply read(s) outside the platform table', file=sys.stderr)
    sys.exit(1)
PY
