#!/usr/bin/env python3
"""Keeps the per-area build lists and the QML module imports of the Ondrix
client in step with the files on disk.

    python3 regen.py [--check] [--verbose] [REPO]      (REPO: default the current folder)

What it does, in this order (every step is idempotent):

 1. File lists.  Every area's CMakeLists.txt lists its files:
      app/ff                -> ondrix_kit          Ondrix.Kit
      app/common            -> ondrix_common       Ondrix.Common
      app/components        -> ondrix_components   Ondrix.Components
      app/pages/<x>         -> ondrix_pages_<x>    Ondrix.Pages.<X>   (a module only when it holds QML)
      app/pages/webview     -> ondrix_webview      Ondrix.WebView     (the plugin loaded on demand)
      app/main              -> ondrix_main         Ondrix.Main
    and so do tests/ (ondrix_add_tests(<area> ...) per test program and the
    testsupport library), host/, demo/ and bench/.  Only the file entries under
    a SOURCES / QML_FILES keyword, an ondrix_add_tests(<area> call and the
    set(HOST_CORE_SOURCES / DEMO_SOURCES / BENCH_SOURCES) and
    add_library(testsupport STATIC blocks are rewritten; every other line is kept.
    A new folder under app/pages gets a CMakeLists.txt of its own, an
    add_subdirectory() line in app/CMakeLists.txt and a place in ondrix_main's
    BELOW (and IMPORTS, when it has a module).  A new test area gets an
    ondrix_add_tests() call.

 2. Module names in C++.  app/ff/qml_module.h gets a constant (QmlModule::kX)
    for every area module.  A ViewRegistry::registerView(name, type) call that
    names no module gets the constant of the module whose QML file or C++ type
    `type` is, when `type` is a string literal; any other such call is reported.

 3. QML imports.  Every QML file of app/ imports the application modules it
    uses: its own and the lower ones (the module of each type name it
    mentions).  A bare `import Ondrix` is replaced; imports that are missing are
    added; none is removed, but an import of a module above the file's own is
    reported.  Inline QML in tests/ (C++ string literals) that says
    `import Ondrix` gets the modules the file's literals mention instead.

--check changes nothing and exits 1 when something would change.
"""

import os
import re
import sys

CHECK = '--check' in sys.argv
VERBOSE = '--verbose' in sys.argv
args = [a for a in sys.argv[1:] if not a.startswith('--')]
ROOT = os.path.abspath(args[0] if args else os.getcwd())

changed_files = []
warnings = []


def rel(path):
    return os.path.relpath(path, ROOT)


def read(path):
    with open(path, encoding='utf-8') as f:
        return f.read()


def write(path, text):
    old = read(path) if os.path.exists(path) else None
    if old == text:
        return False
    changed_files.append(rel(path))
    if not CHECK:
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'w', encoding='utf-8') as f:
            f.write(text)
    return True


def warn(message):
    warnings.append(message)


# ---------------------------------------------------------------------------
# Areas
# ---------------------------------------------------------------------------

SOURCE_EXT = ('.cpp', '.h')
QML_EXT = ('.qml', '.js', '.mjs')
RANK = {'kit': 0, 'common': 1, 'components': 2, 'pages': 3, 'main': 4}


def camel(name):
    return ''.join(p[:1].upper() + p[1:] for p in name.split('_') if p)


def const_of(uri):
    # Ondrix.Pages.Onboarding -> kPagesOnboarding
    return 'k' + ''.join(uri.split('.')[1:])


class Area:
    def __init__(self, folder, target, uri, layer, about, kind='area'):
        self.folder = folder          # from the repository root
        self.target = target
        self.uri = uri                # None: no QML module (yet)
        self.layer = layer
        self.rank = RANK[layer]
        # Pages shared by several page areas sit below the other pages.
        if folder == 'app/pages/shared':
            self.rank = RANK['pages'] - 0.5
        self.about = about
        self.kind = kind              # 'area' (ondrix_add_area) or 'plugin' (hand-written module)
        self.sources, self.qml = self.files()
        if self.uri is None and self.qml:
            self.uri = 'Ondrix.Pages.' + camel(os.path.basename(folder))

    @property
    def path(self):
        return os.path.join(ROOT, self.folder)

    @property
    def cmake(self):
        return os.path.join(self.path, 'CMakeLists.txt')

    def files(self):
        sources, qml = [], []
        for top, dirs, names in os.walk(self.path):
            dirs[:] = sorted(d for d in dirs
                             if not os.path.exists(os.path.join(top, d, 'CMakeLists.txt')))
            for n in sorted(names):
                r = os.path.relpath(os.path.join(top, n), self.path).replace(os.sep, '/')
                if n.endswith(SOURCE_EXT):
                    sources.append(r)
                elif n.endswith(QML_EXT):
                    qml.append(r)
        return sources, qml


def discover_areas():
    areas = [
        Area('app/ff', 'ondrix_kit', 'Ondrix.Kit', 'kit',
             'The interface kit: theme, widgets, page models, window metrics and the router.'),
        Area('app/common', 'ondrix_common', 'Ondrix.Common', 'common',
             'Services, notifiers, actions, utilities and the shared views (toasts, sheets, page scaffold).'),
        Area('app/components', 'ondrix_components', 'Ondrix.Components', 'components',
             'Shared components: app bars, sheets, buttons, placeholders, the navigation shell, onboarding parts.'),
    ]
    pages = os.path.join(ROOT, 'app/pages')
    for name in sorted(os.listdir(pages)):
        folder = os.path.join(pages, name)
        if not os.path.isdir(folder):
            continue
        if not any(n.endswith(SOURCE_EXT + QML_EXT) for _, _, ns in os.walk(folder) for n in ns):
            continue
        if name == 'webview':
            areas.append(Area('app/pages/webview', 'ondrix_webview', 'Ondrix.WebView', 'pages',
                              'The web views, loaded on demand.', kind='plugin'))
        else:
            areas.append(Area('app/pages/' + name, 'ondrix_pages_' + name, None, 'pages',
                              'The %s pages.' % name.replace('_', ' ')))
    areas.append(Area('app/main', 'ondrix_main', 'Ondrix.Main', 'main',
                      'The entry, the root object and its views.'))
    return areas


AREAS = discover_areas()
BY_URI = {a.uri: a for a in AREAS if a.uri}
PAGE_AREAS = [a for a in AREAS if a.layer == 'pages' and a.kind == 'area']


def lower_uris(area):
    """Modules an area's views may import besides its own, lowest first."""
    if area.layer == 'main':
        below = [a for a in AREAS if a.rank < area.rank and a.kind == 'area']
    else:
        below = [a for a in AREAS if a.rank < area.rank]
    return [a.uri for a in below if a.uri]


def imports_line(area):
    # Declared highest first, as the layers are written down.
    return ' '.join(reversed(lower_uris(area)))


# ---------------------------------------------------------------------------
# CMake list blocks
# ---------------------------------------------------------------------------

ENTRY = re.compile(r'^(\s+)([^\s()#"$]+\.(?:cpp|h|qml|js|mjs))\s*(\)?)\s*$')


def replace_block(text, start, entries, where, warn_empty=True):
    """Rewrites the file entries that follow the first line matching `start`.
    Returns the new text, or None when there is no such line."""
    lines = text.split('\n')
    for i, line in enumerate(lines):
        if re.match(start, line):
            break
    else:
        return None
    indent = re.match(r'^(\s*)', lines[i]).group(1) + '  '
    j = i + 1
    closed = False
    while j < len(lines):
        m = ENTRY.match(lines[j])
        if not m:
            break
        indent = m.group(1)
        j += 1
        if m.group(3):
            closed = True
            break
    if not entries and warn_empty:
        warn('%s: no files left for %r' % (where, lines[i].strip()))
    new = [indent + e for e in entries]
    if closed:
        if new:
            new[-1] += ')'
        else:
            lines[i] += ')'
    lines[i + 1:j] = new
    return '\n'.join(lines)


def area_template(area):
    out = ['# %s' % area.about,
           '# Its files are listed here, one a line.',
           'ondrix_add_area(%s' % area.target]
    if area.uri:
        out.append('  URI %s' % area.uri)
    shared = next((a for a in AREAS if a.folder == 'app/pages/shared'), None)
    below = shared.target if shared and area.rank > shared.rank else 'ondrix_components'
    out.append('  BELOW %s' % below)
    if area.uri:
        out.append('  IMPORTS %s' % imports_line(area))
    out.append('  SOURCES')
    if area.qml:
        out.append('  QML_FILES')
    out.append(')')
    return '\n'.join(out) + '\n'


def regen_area(area):
    where = rel(area.cmake)
    if not os.path.exists(area.cmake):
        if area.kind != 'area':
            warn('%s is missing; write it by hand' % where)
            return
        text = area_template(area)
    else:
        text = read(area.cmake)
    if area.kind == 'area':
        call = re.search(r'ondrix_add_area\(%s\b' % re.escape(area.target), text)
        if not call:
            warn('%s: no ondrix_add_area(%s ...) call' % (where, area.target))
            return
        if area.uri and not re.search(r'^\s*URI\s', text, re.M):
            text = re.sub(r'(ondrix_add_area\(%s)\n' % re.escape(area.target),
                          r'\1\n  URI %s\n' % area.uri, text, count=1)
        if area.uri and imports_line(area) and not re.search(r'^\s*IMPORTS\b', text, re.M):
            text = re.sub(r'(\n\s*SOURCES\s*\n)', '\n  IMPORTS %s\\1' % imports_line(area), text, count=1)
    if area.qml and not re.search(r'^\s*QML_FILES\s*$', text, re.M):
        # Before the line that closes the call the SOURCES belong to.
        lines = text.split('\n')
        k = next(i for i, l in enumerate(lines) if re.match(r'^\s*SOURCES\s*$', l))
        while k + 1 < len(lines) and ENTRY.match(lines[k + 1]):
            k += 1
        if lines[k].rstrip().endswith(')'):
            lines[k] = lines[k].rstrip()[:-1]
            lines.insert(k + 1, '  QML_FILES)')
        else:
            lines.insert(k + 1, '  QML_FILES')
        text = '\n'.join(lines)
    new = replace_block(text, r'^\s*SOURCES\s*$', area.sources, where, warn_empty=not area.qml)
    if new is None:
        warn('%s: no SOURCES block' % where)
        return
    text = new
    if area.qml or re.search(r'^\s*QML_FILES\s*$', text, re.M):
        text = replace_block(text, r'^\s*QML_FILES\s*$', area.qml, where)
    write(area.cmake, text)


def regen_app_cmake():
    path = os.path.join(ROOT, 'app/CMakeLists.txt')
    text = read(path)
    lines = text.split('\n')
    have = {m.group(1) for l in lines for m in [re.match(r'^\s*add_subdirectory\((pages/\w+)\)', l)] if m}
    for area in PAGE_AREAS:
        sub = area.folder[len('app/'):]
        if sub in have:
            continue
        k = next(i for i, l in enumerate(lines) if re.match(r'^\s*add_subdirectory\(main\)', l))
        lines.insert(k, 'add_subdirectory(%s)' % sub)
    write(path, '\n'.join(lines))

    main = next(a for a in AREAS if a.layer == 'main')
    text = read(main.cmake)
    m = re.search(r'^(\s*BELOW)([^\n]*)$', text, re.M)
    if not m:
        warn('%s: no BELOW line; add the page areas by hand' % rel(main.cmake))
        return
    links = m.group(2).split()
    for area in PAGE_AREAS:
        if area.target not in links:
            links.append(area.target)
    text = text[:m.start()] + m.group(1) + ' ' + ' '.join(links) + text[m.end():]
    m = re.search(r'^(\s*IMPORTS)([^\n]*)$', text, re.M)
    if not m:
        warn('%s: no IMPORTS line; add the page modules by hand' % rel(main.cmake))
        write(main.cmake, text)
        return
    imports = m.group(2).split()
    for uri in reversed(lower_uris(main)):
        if uri not in imports:
            # Page modules go before the components, as the layers are written down.
            k = next((i for i, u in enumerate(imports) if BY_URI[u].rank < RANK['pages']), len(imports))
            imports.insert(k, uri)
    text = text[:m.start()] + m.group(1) + ' ' + ' '.join(imports) + text[m.end():]
    write(main.cmake, text)


def test_area(relpath):
    # The program a test file belongs to: its first folder under tests/, with
    # common/services, common/utils and pages/webview on their own.
    parts = relpath.split('/')
    area = parts[0]
    if len(parts) > 2:
        if area == 'common' and parts[1] in ('services', 'utils'):
            area = 'common_' + parts[1]
        elif area == 'pages' and parts[1] == 'webview':
            area = 'pages_webview'
    return area


def walk_files(base, pred):
    out = []
    for top, dirs, names in os.walk(base):
        dirs.sort()
        for n in sorted(names):
            r = os.path.relpath(os.path.join(top, n), base).replace(os.sep, '/')
            if pred(r, n):
                out.append(r)
    return out


def regen_tests():
    base = os.path.join(ROOT, 'tests')
    path = os.path.join(base, 'CMakeLists.txt')
    text = read(path)
    support = ['support/' + f for f in walk_files(os.path.join(base, 'support'),
               lambda r, n: n.endswith(SOURCE_EXT) and not n.startswith('tst_') and n != 'test_main.cpp')]
    new = replace_block(text, r'^\s*add_library\(testsupport STATIC\s*$', support, rel(path))
    if new is None:
        warn('tests/CMakeLists.txt: no add_library(testsupport STATIC block')
    else:
        text = new
    by_area = {}
    for f in walk_files(base, lambda r, n: n.startswith('tst_') and n.endswith('.cpp')):
        by_area.setdefault(test_area(f), []).append(f)
    for area, files in sorted(by_area.items()):
        start = r'^\s*ondrix_add_tests\(%s\s*$' % re.escape(area)
        new = replace_block(text, start, files, rel(path))
        if new is None:
            block = 'ondrix_add_tests(%s\n%s)\n' % (area, '\n'.join('  ' + f for f in files))
            marker = re.search(r'^# A test file that no list names', text, re.M)
            at = marker.start() if marker else len(text)
            # After the last ondrix_add_tests call, else before the check.
            calls = list(re.finditer(r'^ondrix_add_tests\(\w+\n(?:\s+\S+\n)*?\s+\S+\)\n', text, re.M))
            if calls:
                at = calls[-1].end()
            text = text[:at] + block + text[at:]
        else:
            text = new
    for m in list(re.finditer(r'^ondrix_add_tests\((\w+)\s*$', text, re.M)):
        if m.group(1) not in by_area:
            warn('tests/CMakeLists.txt: ondrix_add_tests(%s) has no test files left; remove it' % m.group(1))
    write(path, text)


def regen_simple(folder, var, pred):
    path = os.path.join(ROOT, folder, 'CMakeLists.txt')
    text = read(path)
    files = walk_files(os.path.join(ROOT, folder), pred)
    new = replace_block(text, r'^\s*set\(%s\s*$' % var, files, rel(path))
    if new is None:
        warn('%s: no set(%s block' % (rel(path), var))
        return
    write(path, new)


# ---------------------------------------------------------------------------
# QML type names by module
# ---------------------------------------------------------------------------

def strip_cpp_comments(text):
    text = re.sub(r'/\*.*?\*/', ' ', text, flags=re.S)
    return re.sub(r'//[^\n]*', ' ', text)


QML_MACRO = re.compile(r'\bQML_(ELEMENT|SINGLETON|NAMED_ELEMENT|VALUE_TYPE)\b(?:\s*\(\s*(\w+)\s*\))?')
DECL = re.compile(r'\b(?:class|struct|namespace)\s+(?:[A-Z][A-Z0-9_]*_EXPORT\s+)?(\w+)\s*(?:final\s*)?[:{]')


def cpp_types(area):
    names = set()
    for f in area.sources:
        if not f.endswith('.h'):
            continue
        text = strip_cpp_comments(read(os.path.join(area.path, f)))
        for m in QML_MACRO.finditer(text):
            if m.group(1) in ('NAMED_ELEMENT', 'VALUE_TYPE'):
                if m.group(2):
                    names.add(m.group(2))
                continue
            decls = list(DECL.finditer(text, 0, m.start()))
            if decls:
                names.add(decls[-1].group(1))
    return names


def module_types():
    types = {}
    for a in AREAS:
        if not a.uri:
            continue
        qml_names = {os.path.splitext(os.path.basename(q))[0] for q in a.qml if q.endswith('.qml')}
        types[a.uri] = qml_names | cpp_types(a)
    return types


TYPES = module_types()
OWNER = {}
for uri, names in TYPES.items():
    for n in names:
        if n in OWNER and OWNER[n] != uri:
            warn('type %s is in both %s and %s' % (n, OWNER[n], uri))
        OWNER.setdefault(n, uri)


def qml_identifiers(text):
    """Identifiers of QML/JS code outside comments and string literals."""
    out = []
    i, n = 0, len(text)
    word = re.compile(r'[A-Za-z_]\w*')
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            i = n if j < 0 else j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            i = n if j < 0 else j + 2
        elif c in '"\'`':
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == '\\' else 1
            i = j + 1
        else:
            m = word.match(text, i)
            if m:
                out.append(m.group(0))
                i = m.end()
            else:
                i += 1
    return set(out)


def cpp_string_literals(text):
    """Contents of the string literals of C++ source `text` (raw ones too)."""
    out = []
    i, n = 0, len(text)
    while i < n:
        if text.startswith('//', i):
            j = text.find('\n', i)
            i = n if j < 0 else j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            i = n if j < 0 else j + 2
        elif text[i] == '"' and i > 0 and text[i - 1] == 'R' and (i < 2 or not (text[i - 2].isalnum() or text[i - 2] == '_') or text[i - 2] in 'uU8L'):
            k = text.find('(', i)
            delim = text[i + 1:k]
            end = text.find(')' + delim + '"', k)
            end = n if end < 0 else end
            out.append(text[k + 1:end])
            i = end + len(delim) + 2
        elif text[i] == '"':
            j = i + 1
            while j < n and text[j] != '"' and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            out.append(text[i + 1:j].replace('\\n', '\n'))
            i = j + 1
        elif text[i] == "'":
            j = i + 1
            while j < n and text[j] != "'" and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            i = j + 1
        else:
            i += 1
    return out


def area_of_path(path):
    r = rel(path).replace(os.sep, '/')
    best = None
    for a in AREAS:
        if r.startswith(a.folder + '/') and (best is None or len(a.folder) > len(best.folder)):
            best = a
    return best


ONDRIX_IMPORT = re.compile(r'^import\s+(Ondrix(?:\.[\w.]+)?)\s*(?:\d+(?:\.\d+)?)?\s*$')


def sort_uris(uris):
    return sorted(uris, key=lambda u: (BY_URI[u].rank, u))


def regen_qml_file(path):
    area = area_of_path(path)
    if not area or not area.uri:
        return
    text = read(path)
    own_name = os.path.splitext(os.path.basename(path))[0]
    used = qml_identifiers(text) - {own_name}
    allowed = set(lower_uris(area)) | {area.uri}
    needed = set()
    for name in used:
        uri = OWNER.get(name)
        if not uri:
            continue
        if uri in allowed:
            needed.add(uri)
        else:
            warn('%s uses %s of %s, a module it may not import' % (rel(path), name, uri))
    lines = text.split('\n')
    present, first = [], None
    for i, l in enumerate(lines):
        m = ONDRIX_IMPORT.match(l)
        if m:
            present.append(m.group(1))
            if first is None:
                first = i
    keep = set()
    for uri in present:
        if uri == 'Ondrix':
            continue
        if uri not in BY_URI:
            warn('%s imports %s, which is no module of the application' % (rel(path), uri))
            continue
        if uri not in allowed:
            warn('%s imports %s, a module above its own' % (rel(path), uri))
        keep.add(uri)
    wanted = sort_uris(keep | needed)
    if not wanted and not present:
        return
    if first is None:
        last_import = max((i for i, l in enumerate(lines) if l.startswith('import ')), default=-1)
        first = last_import + 1
    rest = [l for i, l in enumerate(lines) if not ONDRIX_IMPORT.match(l) or i < first]
    # `first` still indexes the right place: nothing before it was dropped.
    new = rest[:first] + ['import ' + u for u in wanted] + rest[first:]
    write(path, '\n'.join(new))


TEST_IMPORT_LINE = re.compile(r'^([ \t]*)import Ondrix[ \t]*$', re.M)
TEST_IMPORT_ESC = re.compile(r'import Ondrix\\n')


OLD_RESOURCE = re.compile(r'qrc:/Ondrix/(ff|common|components|main|pages/(\w+))/')


def new_resource(m):
    if m.group(1).startswith('pages/'):
        area = next((a for a in AREAS if a.folder == 'app/' + m.group(1) and a.uri), None)
        if not area:
            return m.group(0)
        return 'qrc:/' + area.uri.replace('.', '/') + '/'
    return 'qrc:/Ondrix/%s/' % {'ff': 'Kit', 'common': 'Common', 'components': 'Components', 'main': 'Main'}[m.group(1)]


def regen_test_file(path):
    text = read(path)
    # Files of the old single module lay under qrc:/Ondrix/<folder>/; each
    # module has a folder of its own now.
    moved = OLD_RESOURCE.sub(new_resource, text)
    if moved != text:
        write(path, moved)
        text = moved
    if 'app/qml/Ondrix/app.qmltypes' in text:
        warn('%s reads app/qml/Ondrix/app.qmltypes; each module has its own now, under <build>/qml/Ondrix/'
             % rel(path))
    if not (TEST_IMPORT_LINE.search(text) or TEST_IMPORT_ESC.search(text)):
        return
    used = set()
    for lit in cpp_string_literals(text):
        # QML, not a name or a message a test expects.
        if re.search(r'[{}:]|\bimport\b|\bproperty\b', lit):
            used |= qml_identifiers(lit)
    # The web view module is imported by name where a test means it.
    uris = sort_uris({OWNER[n] for n in used if n in OWNER and OWNER[n] != 'Ondrix.WebView'})
    if not uris:
        uris = sort_uris(u for u in BY_URI if u != 'Ondrix.WebView')
        warn('%s: its inline QML names no type of the application; it imports every module' % rel(path))
    text = TEST_IMPORT_LINE.sub(lambda m: '\n'.join(m.group(1) + 'import ' + u for u in uris), text)
    text = TEST_IMPORT_ESC.sub(lambda m: ''.join('import %s\\n' % u for u in uris), text)
    write(path, text)


# ---------------------------------------------------------------------------
# Module constants and view registrations
# ---------------------------------------------------------------------------

def regen_module_header():
    path = os.path.join(ROOT, 'app/ff/qml_module.h')
    text = read(path)
    for a in AREAS:
        if not a.uri or a.kind != 'area':
            continue
        const = const_of(a.uri)
        if re.search(r'\b%s\b' % const, text):
            continue
        # Beside the constants of its layer, else after the last module's.
        m = (list(re.finditer(r'^inline constexpr const char \*kPages\w+ = "[^"]*";\n', text, re.M))
             if a.layer == 'pages' else [])
        m = m or list(re.finditer(r'^inline constexpr const char \*k\w+ = "[^"]*";\n', text, re.M))
        at = m[-1].end() if m else text.index('} // namespace QmlModule')
        text = text[:at] + 'inline constexpr const char *%s = "%s";\n' % (const, a.uri) + text[at:]
    write(path, text)


def split_args(s):
    args, depth, cur, i = [], 0, '', 0
    while i < len(s):
        c = s[i]
        if c == '"':
            j = i + 1
            while j < len(s) and s[j] != '"':
                j += 2 if s[j] == '\\' else 1
            cur += s[i:j + 1]
            i = j + 1
            continue
        if c in '([{':
            depth += 1
        elif c in ')]}':
            depth -= 1
        if c == ',' and depth == 0:
            args.append(cur)
            cur = ''
        else:
            cur += c
        i += 1
    args.append(cur)
    return [a.strip() for a in args]


def regen_registrations(path):
    text = read(path)
    out, i, changed = [], 0, False
    for m in re.finditer(r'\bregisterView\(', text):
        start = m.end()
        depth, j = 1, start
        while j < len(text) and depth:
            if text[j] == '"':
                j += 1
                while text[j] != '"':
                    j += 2 if text[j] == '\\' else 1
            elif text[j] == '(':
                depth += 1
            elif text[j] == ')':
                depth -= 1
            j += 1
        inner = text[start:j - 1]
        if 'const QString &' in inner:
            continue  # the declaration or definition
        parts = split_args(inner)
        if len(parts) != 2:
            continue
        line = text.count('\n', 0, m.start()) + 1
        lit = re.fullmatch(r'(?:QStringLiteral|QLatin1String|QString::fromLatin1)?\(?\s*"(\w+)"\s*\)?', parts[1])
        uri = OWNER.get(lit.group(1)) if lit else None
        if not uri or BY_URI[uri].kind != 'area':
            warn('%s:%d: registerView(%s) names no module; add the module of its type'
                 % (rel(path), line, ', '.join(parts)))
            continue
        out.append(text[i:j - 1])
        arg = ', QmlModule::%s' % const_of(uri)
        line_start = text.rfind('\n', 0, j) + 1
        line_end = text.find('\n', j)
        line_end = len(text) if line_end < 0 else line_end
        if line_end - line_start + len(arg) > 120:
            # On a line of its own, under the first argument.
            column = start - (text.rfind('\n', 0, start) + 1)
            arg = ',\n' + ' ' * column + arg[2:]
        out.append(arg)
        i = j - 1
        changed = True
    if changed:
        out.append(text[i:])
        write(path, ''.join(out))


def report_kuri(path):
    text = read(path)
    for m in re.finditer(r'\bQmlModule::kUri\b', text):
        line = text.count('\n', 0, m.start()) + 1
        warn('%s:%d: QmlModule::kUri is gone; name the module (QmlModule::kKit, kCommon, ...)' % (rel(path), line))


# ---------------------------------------------------------------------------

def main():
    for area in AREAS:
        regen_area(area)
    regen_app_cmake()
    regen_tests()
    regen_simple('host', 'HOST_CORE_SOURCES',
                 lambda r, n: n.endswith(SOURCE_EXT) and r != 'main.cpp' and not r.startswith('platform/windows/'))
    regen_simple('demo', 'DEMO_SOURCES', lambda r, n: n.endswith(SOURCE_EXT) and r != 'main.cpp')
    regen_simple('bench', 'BENCH_SOURCES', lambda r, n: n.startswith('bench_') and n.endswith('.cpp'))

    regen_module_header()
    cpp = []
    for top in ('app', 'tests', 'demo', 'bench', 'host'):
        cpp += [os.path.join(ROOT, top, f) for f in walk_files(os.path.join(ROOT, top),
                lambda r, n: n.endswith(SOURCE_EXT))]
    for f in cpp:
        regen_registrations(f)
        report_kuri(f)

    for a in AREAS:
        for q in a.qml:
            if q.endswith('.qml'):
                regen_qml_file(os.path.join(a.path, q))
    for f in cpp:
        if not f.startswith(os.path.join(ROOT, 'app') + os.sep):
            regen_test_file(f)

    for w in warnings:
        print('warning:', w)
    verb = 'would change' if CHECK else 'changed'
    for f in changed_files:
        print(verb + ':', f)
    if VERBOSE:
        for a in AREAS:
            print('%-22s %-24s %3d sources %3d qml  imports: %s'
                  % (a.folder, a.uri or '-', len(a.sources), len(a.qml), imports_line(a) if a.uri else '-'))
    if not changed_files:
        print('up to date')
    sys.exit(1 if CHECK and changed_files else 0)


main()
