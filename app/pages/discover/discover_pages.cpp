#include "pages/discover/discover_pages.h"

#include "ff/nav/view_registry.h"

namespace DiscoverPages {

void install()
{
    ViewRegistry &views = ViewRegistry::instance();
    views.registerView(QStringLiteral("DiscoverScreen"), QStringLiteral("DiscoverScreenWidget"));
    views.registerView(QStringLiteral("DiscoverFiltersDropupWidget"), QStringLiteral("DiscoverFiltersDropupWidget"));
}

} // namespace DiscoverPages
