#!/usr/bin/env bash
# Navigation goes through the router layer's requests (NavRequest in C++,
# NavIntents in QML): outside app/ff/nav no code navigates by route name or
# turns route parameters into text. Route names still written outside it (a
# page's own name, location checks) are counted per file against
# scripts/nav-route-names-baseline.txt, which may only shrink.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

status=0
outside() { grep -v -e '^app/ff/nav/' || true; }

calls='(^|[^A-Za-z0-9_])(pushNamed|goNamed|replaceNamed|pushReplacementNamed|pushNamedForResult|pushRoute|goRoute|replaceRoute|serializeParam|withoutNulls)[[:space:]]*\('
hits=$(grep -rnE "$calls" app host --include='*.cpp' --include='*.h' --include='*.qml' | outside)
if [[ -n "$hits" ]]; then
    echo "Navigation by route name or parameters made by hand outside app/ff/nav (ask with a NavRequest):"
    echo "$hits"
    status=1
fi

names=$(grep -oE 'route\("[A-Za-z][A-Za-z0-9_]*"' app/ff/nav/route_table.cpp | sed -E 's/route\("(.*)"/\1/' | sort -u | paste -sd'|')
literal="\"/?(${names})[\"?/]"
# Comments and view registrations (a view is registered under its route's
# name) do not count.
named() {
    grep -rnE "$literal" app host --include='*.cpp' --include='*.h' --include='*.qml' | outside \
        | grep -vE '^[^:]+:[0-9]+:[[:space:]]*(//|\*)' | grep -vE 'registerView|register[A-Za-z]*View' || true
}
counts=$(named | cut -d: -f1 | sort | uniq -c | awk '{print $2":"$1}')

baseline=scripts/nav-route-names-baseline.txt
while IFS=: read -r file count; do
    [[ -z "$file" ]] && continue
    allowed=$(awk -v f="$file" '$1 == f {print $2}' "$baseline")
    if ((count > ${allowed:-0})); then
        echo "$file: $count lines name a route (baseline ${allowed:-0}); ask the router layer instead (NavRequest, AppRouter::shows)"
        named | grep -F "$file:" | sed 's/^/  /'
        status=1
    fi
done <<< "$counts"
exit $status
