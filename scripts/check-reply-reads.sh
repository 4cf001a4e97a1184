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
# Replies, or maps inside them, handed on whole to a reader
# (`X::fromJson(const QJsonObject &reply)` and the like, in app/):
# scripts/reply-readers.tsv names the rows (and the place in their reply) each
# reader reads, and every key it reads from its argument, or from a map it
# takes out of it into a local ("view" then "view.is_page_admin"), must be
# listed there by one of them. A map inside a reply is held once the table
# lists a field of its own ("groups.view.profile_id"). A fromJson reader the
# file does not name fails the check, so a new reader is mapped when written.
# REPLY_READS_COUNTS=1 prints how much is held.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
exec python3 - "$here" <<'PY'
import glob
import os
import re
import sys

root = sys.argv[1]
table = os.path.join(root, 'tests', 'support', 'platform_contract.tsv')
shapes = {}
for line in open(table, encoding='utf-8'):
    cells = line.rstrip('\n').split('\t')
    if cells[0] == 'SHAPE':
        shapes[cells[1]] = cells[4].split()


def reply_tokens(cell, prefix='', within=()):
    """The reply fields of a row ("name:kind"), its shapes brought in
    ("a:list<listing>" lists the listing's fields under "a.")."""
    out = []
    for t in cell.split() if isinstance(cell, str) else cell:
        if '<' in t and t.endswith('>'):
            head, shape = t[:-1].split('<', 1)
            if shape in within or shape not in shapes:
                sys.exit(f'platform table: shape {shape} is unknown or holds itself')
            inner = prefix
            if head:
                out.append(prefix + head)
                inner = prefix + head.split(':')[0] + '.'
            out += reply_tokens(shapes[shape], inner, within + (shape,))
        elif not t.startswith('='):
            out.append(prefix + t)
    return out


rows = {}
for line in open(table, encoding='utf-8'):
    if not line.strip() or line.startswith('#') or line.startswith('SHAPE'):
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
# A key read of a map: `.value("k")`, `["k"]`, `.contains("k")`.
KEY = r'(?:(?:\.|->)value\(|\[|(?:\.|->)contains\()\s*(?:QLatin1String\(|QStringLiteral\(|u)?"([^"]+)"'
problems = []


def call_site_reads(var, body, listed, depth=0):
    """The keys read of a reply held in `var` at its call: at its top level,
    through the map under another name (`const QJsonObject body =
    reply.map();`), and of a map taken out of it (`const QJsonObject wallet =
    reply.value("wallet").toObject();`, "wallet.id") where the row opens that map."""
    top = r'\.(?:value|map\(\)\.value|toObject\(\)\.value)\((?:QLatin1String\(|QStringLiteral\()?"([A-Za-z_0-9]+)"'
    keys = re.findall(r'\b' + re.escape(var) + top, body)
    for alias in re.findall(r'QJsonObject\s+(\w+)\s*=\s*' + re.escape(var) + r'\.map\(\)\s*;', body):
        keys += re.findall(r'\b' + re.escape(alias) + KEY, body)
        # A helper handed the map and a key (`isTrue(granted, QStringLiteral("two_factor_required"))`).
        keys += re.findall(r'\b\w+\(\s*' + re.escape(alias) + r'\s*,\s*(?:QLatin1String\(|QStringLiteral\()?"([A-Za-z_0-9]+)"', body)
    for inner, key in re.findall(r'QJsonObject\s+(\w+)\s*=\s*' + re.escape(var) + r'\.value\((?:QLatin1String\(|QStringLiteral\()?"'
                                 r'([A-Za-z_0-9]+)"\)+\.toObject\(\)\s*;', body):
        if any(n.startswith(key + '.') for n in listed):
            keys += [key + '.' + k for k in re.findall(r'\b' + re.escape(inner) + KEY, body)]
    # The map handed on to a function of the same file that takes one map
    # (`saveUserLoginResponseDetailsAndNavigateToHomeScreen(context, granted, 3000)`).
    for name in [var + r'\.map\(\)'] + [re.escape(a) for a in re.findall(
            r'QJsonObject\s+(\w+)\s*=\s*' + re.escape(var) + r'\.map\(\)\s*;', body)]:
        for function in re.findall(r'\b(\w+)\((?:[^;()]|\([^()]*\))*?\b' + name + r'\s*[,)]', body):
            keys += handed_reads(function, depth)
    return keys


FILE_TEXT = {}


def handed_reads(function, depth):
    """The keys a function of the file being read takes of the one map it is
    given, and of that map handed on once more."""
    text = FILE_TEXT.get('current', '')
    found = re.search(r'\b' + re.escape(function) + r'\(([^)]*)\)\s*\{', text)
    if not found or depth > 1:
        return []
    params = re.findall(r'QJsonObject\s*&?\s*(\w+)', found.group(1))
    if len(params) != 1:
        return []
    start, level, i = found.end(), 1, found.end()
    while level and i < len(text):
        level += {'{': 1, '}': -1}.get(text[i], 0)
        i += 1
    body, param = text[start:i], params[0]
    keys = re.findall(r'\b' + re.escape(param) + KEY, body)
    keys += re.findall(r'\b\w+\(\s*' + re.escape(param) + r'\s*,\s*(?:QLatin1String\(|QStringLiteral\()?"([A-Za-z_0-9]+)"', body)
    for inner in re.findall(r'\b(\w+)\((?:[^;()]|\([^()]*\))*?\b' + re.escape(param) + r'\s*[,)]', body):
        if inner != function:
            keys += handed_reads(inner, depth + 1)
    return keys



def listed_by(candidates):
    """The fields the rows a call may be allow a client to read."""
    listed = set(ALWAYS)
    for r in candidates:
        listed.update(t.split(':')[0] for t in reply_tokens(r[4]) if ':' in t)
    return listed


def rest_of_function(lines, i, var):
    """The function's lines after line i, up to the next reply held in the same name."""
    rest = []
    again = re.compile(r'(?:ApiReply|QJsonValue|QJsonObject|auto)\s+' + re.escape(var) + r'\s*[\(=]')
    for later in lines[i + 1:i + 200]:
        if later.startswith('}') or again.search(later):
            break
        rest.append(later)
    return '\n'.join(rest)

for path in sorted(glob.glob(os.path.join(root, 'app', '**', '*.cpp'), recursive=True)):
    lines = open(path, encoding='utf-8').read().split('\n')
    FILE_TEXT['current'] = '\n'.join(lines)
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
        listed = listed_by(candidates)
        read = call_site_reads(var, rest_of_function(lines, i, var), listed)
        for key in sorted(set(read) - listed):
            rel = os.path.relpath(path, root)
            problems.append(f'{rel}:{i + 1}: {method} {endpoint} reads "{key}", which its row does not list')
# A call on an address held in a variable (`const QString url =
# MusicEndpoints::song() + '/' + id;`, or one of a few endpoints chosen by a
# condition): each key read must be listed by one of the endpoints the
# address may be; a key held in a name of its own (`const QLatin1String
# key(visuals ? "visuals" : "songs")`) stands for each text it may be.
BY_NAME = re.compile(r'APIService::(get|post|put|delete)Request\(\s*([a-z]\w*)\s*[,)]')
for path in sorted(glob.glob(os.path.join(root, 'app', '**', '*.cpp'), recursive=True)):
    lines = open(path, encoding='utf-8').read().split('\n')
    FILE_TEXT['current'] = '\n'.join(lines)
    for i, line in enumerate(lines):
        call = BY_NAME.search(line)
        held = HELD.search(line) if call else None
        if not call or not held:
            continue
        method, name, var = call.group(1).upper(), call.group(2), held.group(1)
        before = '\n'.join(lines[max(0, i - 60):i])
        assigned = re.findall(r'\b(?:const\s+)?(?:QString|auto)\s+' + re.escape(name) + r'\s*=\s*([^;]+);', before)
        if not assigned:
            continue
        endpoints = [e for e in re.findall(r'[A-Za-z]+Endpoints::[A-Za-z_0-9]+\(\)', assigned[-1]) if e in rows]
        if not endpoints:
            continue
        candidates = []
        for endpoint in endpoints:
            candidates += [r for r in rows[endpoint] if r[0] == method] or rows[endpoint]
        if any(r[4] == '*' for r in candidates):
            continue
        listed = listed_by(candidates)
        body = rest_of_function(lines, i, var)
        read = call_site_reads(var, body, listed)
        for key_name in re.findall(re.escape(var) + r'\.(?:value|map\(\)\.value)\(\s*([a-z]\w*)\s*\)', body):
            named = re.findall(r'QLatin1String\s+' + re.escape(key_name) + r'\s*\(([^;]+)\);', before)
            if named:
                read += re.findall(r'"([A-Za-z_0-9]+)"', named[-1])
        for key in sorted(set(read) - listed):
            rel = os.path.relpath(path, root)
            problems.append(f'{rel}:{i + 1}: {method} {" or ".join(endpoints)} reads "{key}", which its rows do not list')
# A helper of the call site handed the address and the key it reads of the
# reply (`loadList(NFTEndpoints::getNFTVisuals(), QStringLiteral("visuals"), ...)`).
HANDED = re.compile(r'\b\w+\(\s*([A-Za-z]+Endpoints::[A-Za-z_0-9]+\(\))\s*,\s*(?:QStringLiteral|QLatin1String)\("([A-Za-z_0-9]+)"\)')
for path in sorted(glob.glob(os.path.join(root, 'app', '**', '*.cpp'), recursive=True)):
    for i, line in enumerate(open(path, encoding='utf-8').read().split('\n')):
        for endpoint, key in HANDED.findall(line):
            if endpoint not in rows or any(r[4] == '*' for r in rows[endpoint]):
                continue
            listed = set(ALWAYS)
            for r in rows[endpoint]:
                listed.update(t.split(':')[0] for t in reply_tokens(r[4]) if ':' in t)
            if key not in listed:
                rel = os.path.relpath(path, root)
                problems.append(f'{rel}:{i + 1}: {endpoint} is read for "{key}", which its rows do not list')
# The readers that take a reply whole, or an object inside one.
mapping = {}
mapfile = os.path.join(root, 'scripts', 'reply-readers.tsv')
for line in open(mapfile, encoding='utf-8'):
    if not line.strip() or line.startswith('#'):
        continue
    reader, target = line.rstrip('\n').split('\t')
    mapping[reader] = [t.strip() for t in target.split(';') if t.strip()]
byname = {}
for line in open(table, encoding='utf-8'):
    if line.strip() and not line.startswith('#') and not line.startswith('SHAPE'):
        r = line.rstrip('\n').split('\t')
        byname.setdefault(r[5], []).append(r)


def listed_of(row_name):
    """The reply fields a row lists ("a", "a.b"), or None when it is "*"."""
    names = set()
    for r in byname.get(row_name, []):
        if r[4] == '*':
            return None
        names.update(t.split(':')[0] for t in reply_tokens(r[4]) if ':' in t)
        if r[0] == 'WS<':
            names.update(t.split('@')[0] for t in r[3].split() if t.endswith(('@frame', '@frame!')))
    return names


def opened(parent, names):
    """Whether the table lists a field of the map `parent` itself."""
    return any(n.startswith(parent + '.') and '.' not in n[len(parent) + 1:] for n in names)


for reader, targets in mapping.items():
    for t in targets:
        if t in ('-', 'nested'):
            continue
        row_name, _, prefix = t.partition('@')
        names = listed_of(row_name) if row_name in byname else set()
        if row_name not in byname:
            problems.append(f'scripts/reply-readers.tsv: {reader} names "{row_name}", which the table has no row for')
        elif prefix and names is not None and not opened(prefix, names):
            problems.append(f'scripts/reply-readers.tsv: {reader} reads "{prefix}" of {row_name}, '
                            f'whose fields the table does not list')

LOCAL = re.compile(r'(?:const\s+)?(?:QJsonObject|QJsonValue|QJsonArray|auto|std::optional<QJsonObject>)\s*&?\s+(\w+)\s*[=(]\s*'
                   r'(?:(?:JsonFields|J)::object\()?(\w+)' + KEY)
# A key named once (`const QLatin1String entityKey("entity");`) and read
# through that name.
NAMED_KEY = re.compile(r'(?:QLatin1String|QString|auto)\s+(\w+)\s*(?:\(|=\s*(?:QLatin1String|QStringLiteral)\()\s*"([^"]+)"\s*\)')
# A lambda of the reader's own over the map (`const auto field = [&map](const
# char *key) { return map.value(QLatin1String(key)); };`), called with a key.
LAMBDA = re.compile(r'(?:const\s+)?auto\s+(\w+)\s*=\s*\[([^\]]*)\]\s*\(\s*(?:const\s+)?(?:char\s*\*|QString\s*&|QLatin1String|QStringView)\s*(\w+)\s*\)')


def with_named_keys(body):
    """The body with each key read through a name of its own written out."""
    for name, key in NAMED_KEY.findall(body):
        body = re.sub(r'(\.value\(|\.contains\(|->value\(|->contains\()\s*' + re.escape(name) + r'\s*\)',
                      lambda m, key=key: m.group(1) + '"' + key + '")', body)
    return body


def reads_of(body, var, depth=0):
    """The keys read from `var` in `body`, and from maps taken out of it
    into a local of their own ("view" then "view.is_page_admin")."""
    keys = re.findall(r'\b' + re.escape(var) + KEY, body)
    for lam in LAMBDA.finditer(body):
        name, capture, param = lam.groups()
        # The lambda reads the map by the key it is given.
        start = body.find('{', lam.end())
        inner = body[start:body.find('};', start)] if start >= 0 else ''
        if (re.search(r'\b' + re.escape(var) + r'\b', capture) or capture.strip() in ('&', '=')) and re.search(
                r'\b' + re.escape(var) + r'(?:\.|->)value\(\s*(?:QLatin1String\()?\s*' + re.escape(param) + r'\b', inner):
            keys += re.findall(r'\b' + re.escape(name) + r'\(\s*"([^"]+)"', body)
    # A chain into a map inside (`map.value("location").toObject().value("name")`).
    keys += ['.'.join(pair) for pair in re.findall(
        r'\b' + re.escape(var) + KEY[:-len('"([^"]+)"')] + r'"([^"]+)"\)+\.toObject\(\)' + KEY, body)]
    # A helper of the reader's own that takes the map and a key.
    keys += re.findall(r'\b\w+\(\s*' + re.escape(var) + r'\s*,\s*(?:QLatin1String\(|QStringLiteral\(|u)?"([^"]+)"', body)
    # The same map under another name (`const QJsonObject map = reply.toObject();`).
    # Or kept in a member of the value being made (`d.json = value.toObject();`).
    for alias in re.findall(r'(?:QJsonObject\s+(\w+)|\b(\w+\.\w+))\s*=\s*' + re.escape(var) + r'\.toObject\(\)', body):
        alias = alias[0] or alias[1]
        if alias != var:
            keys += reads_of(body, alias, depth)
    # A loop over a list inside the map (`for (const QJsonValue &value :
    # json.value("required_nfts").toArray())`): its elements' keys.
    loop = re.compile(r'for\s*\(\s*(?:const\s+)?(?:QJsonValue|auto)\s*&?\s*(\w+)\s*:\s*\b' + re.escape(var) + KEY
                      + r'\s*\)+\.toArray\(\)\s*\)')
    if depth < 3:
        for each in loop.finditer(body):
            element, key = each.groups()
            keys += [key + '.' + k for k in reads_of(body, element, depth + 1)]
        for local in LOCAL.finditer(body):
            if local.group(2) == var and local.group(1) != var:
                keys += [local.group(3) + '.' + k for k in reads_of(body, local.group(1), depth + 1)]
    return list(dict.fromkeys(keys))


SIG = re.compile(r'\b(\w+(?:::\w+)*)::(fromJson|[a-z]\w*FromJson)\(\s*const\s+(?:QJsonObject|QJsonValue)\s*&\s*(\w+)[^)]*\)\s*\{')
held = unheld = nested_reads = not_held_reads = 0
for path in sorted(glob.glob(os.path.join(root, 'app', '**', '*.cpp'), recursive=True)):
    text = open(path, encoding='utf-8').read()
    rel = os.path.relpath(path, root)
    for m in SIG.finditer(text):
        # A reader of a list or of search results is named with its own name
        # ("X::listFromJson").
        reader = m.group(1) if m.group(2) == 'fromJson' else m.group(1) + '::' + m.group(2)
        var = m.group(3)
        depth, i = 1, m.end()
        while depth and i < len(text):
            depth += {'{': 1, '}': -1}.get(text[i], 0)
            i += 1
        body = with_named_keys(text[m.end():i])
        line_no = text.count('\n', 0, m.start()) + 1
        if reader not in mapping:
            problems.append(f'{rel}:{line_no}: {reader}' + ('::fromJson' if m.group(2) == 'fromJson' else '') + ' is not named in scripts/reply-readers.tsv')
            continue
        targets = mapping[reader]
        if targets in (['-'], ['nested']):
            unheld += 1
            continue
        held += 1
        lists = []
        for t in targets:
            row_name, _, prefix = t.partition('@')
            names = listed_of(row_name)
            if names is None:
                break  # a reply the table does not check yet
            lists.append((prefix, names))
        else:
            for key in reads_of(body, var):
                full = [((prefix + '.' if prefix else '') + key, names) for prefix, names in lists]
                # A map inside the reply is held to the table once the table
                # lists any field of its own; until then only its name is.
                if '.' in key and not any(opened(f.rsplit('.', 1)[0], names) for f, names in full):
                    not_held_reads += 1
                    continue
                nested_reads += '.' in key
                if key in ALWAYS and not any(p for p, _ in lists):
                    continue
                if not any(f in names for f, names in full):
                    problems.append(f'{rel}:{line_no}: {reader} reads "{key}", which its rows '
                                    f'({" ".join(targets)}) do not list')
if os.environ.get('REPLY_READS_COUNTS'):
    print(f'{held} fromJson readers held to their rows ({nested_reads} reads of a nested map among them, '
          f'{not_held_reads} of maps the table does not open yet), {unheld} nested or not a reply',
          file=sys.stderr)
if problems:
    print('\n'.join(problems))
    print(f'{len(problems)} reply read(s) outside the platform table', file=sys.stderr)
    sys.exit(1)
PY
