#!/usr/bin/env bash
# Navigation goes through the router layer (app/ff/nav): NavRequest in C++,
# NavIntents in QML to open a page, RouteNames (and RouteNames.path) for a
# page that names itself or a check of which page is on top. Outside it no
# code navigates by route name, turns route parameters into text, or writes a
# route's name or path as a literal. Comments and view registrations (a view
# is registered under its route's name) do not count.
#
# Usage: check-nav-intents.sh [ROOT]   (ROOT: the source tree, this one by default)
set -euo pipefail
root="${1:-$(dirname "${BASH_SOURCE[0]}")/..}"
cd "$root"

status=0
outside() { grep -v -e '^app/ff/nav/' || true; }
sources() { { grep -rnE "$1" app host --include='*.cpp' --include='*.h' --include='*.qml' --include='*.js' || true; } | outside; }

calls='(^|[^A-Za-z0-9_])(pushNamed|goNamed|replaceNamed|pushReplacementNamed|pushNamedForResult|pushRoute|goRoute|replaceRoute|serializeParam|withoutNulls)[[:space:]]*\('
hits=$(sources "$calls")
if [[ -n "$hits" ]]; then
    echo "Navigation by route name or parameters made by hand outside app/ff/nav (ask with a NavRequest):"
    echo "$hits"
    status=1
fi

# Every route's name is written once, in app/ff/nav/route_names.cpp.
names=$(grep -oE '^QString RouteNames::[A-Za-z0-9_]+\(\) \{ return QStringLiteral\("[A-Za-z_][A-Za-z0-9_]*"\)' \
    app/ff/nav/route_names.cpp | sed -E 's/.*QStringLiteral\("(.*)"\)/\1/' | sort -u | paste -sd'|')
if [[ -z "$names" ]]; then
    echo "No route names found in app/ff/nav/route_names.cpp"
    exit 1
fi
# A route's name, or its path, in either kind of quotes.
literal="[\"']/?(${names})[\"'?/]"
hits=$(sources "$literal" | grep -vE '^[^:]+:[0-9]+:[[:space:]]*(//|\*|/\*)' \
    | grep -vE 'registerView|register[A-Za-z]*View' || true)
if [[ -n "$hits" ]]; then
    echo "Route names written outside app/ff/nav (read them from RouteNames, or open the page with a NavRequest):"
    echo "$hits"
    status=1
fi
exit $status
