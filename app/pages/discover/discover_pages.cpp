#include "pages/discover/discover_pages.h"

#include "common/actions/discover/discover_actions.h"
#include "common/firebase/firebase_utils.h"
#include "components/home/session_bootstrap_hooks.h"
#include "ff/nav/view_registry.h"

namespace DiscoverPages {

void install()
{
    ViewRegistry &views = ViewRegistry::instance();
    views.registerView(QStringLiteral("DiscoverScreen"), QStringLiteral("DiscoverScreenWidget"),
                       QmlModule::kPagesDiscover);
    views.registerView(QStringLiteral("DiscoverFiltersDropupWidget"), QStringLiteral("DiscoverFiltersDropupWidget"),
                       QmlModule::kComponents);

    // The session's start fills discover: the default filters, then its first
    // page, songs and filter lists, from the network (and stored) when online,
    // else from what was stored.
    SessionBootstrapHooks::instance().preloadDiscover = [](bool online) {
        DiscoverActions &discover = DiscoverActions::instance();
        discover.setDefaultFilters();
        FirebaseUtils::runDetached(discover.getDiscoverListingsData(nullptr, !online, true, online),
                                   "discover preload");
        FirebaseUtils::runDetached(discover.getPlayableDiscoverSongs(nullptr, !online, online), "discover songs preload");
        FirebaseUtils::runDetached(discover.getDiscoverFilters(!online, online), "discover filters preload");
    };
}

} // namespace DiscoverPages
