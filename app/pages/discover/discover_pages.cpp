/*
 * Puts two names into the shared ViewRegistry, each with its QML component and module; the
 * discover screen opens the filters sheet by the second name.
 */
#include "pages/discover/discover_pages.h"

#include "ff/nav/view_registry.h"

namespace DiscoverPages {

void install()
{
    ViewRegistry &views = ViewRegistry::instance();
    views.registerView(QStringLiteral("DiscoverScreen"), QStringLiteral("DiscoverScreenWidget"),
                       QmlModule::kPagesDiscover);
    views.registerView(QStringLiteral("DiscoverFiltersDropupWidget"), QStringLiteral("DiscoverFiltersDropupWidget"),
                       QmlModule::kComponents);
}

} // namespace DiscoverPages
