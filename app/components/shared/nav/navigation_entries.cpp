#include "components/shared/nav/navigation_entries.h"

#include "common/notifiers/app_state.h"
#include "common/notifiers/library_state.h"
#include "ff/haptic_feedback.h"
#include "ff/nav/app_router.h"

#include <QVariantMap>

namespace NavigationEntries {

const QList<NavigationEntry> &mainEntries()
{
    static const QList<NavigationEntry> entries = {
        {QStringLiteral("Home"), NavigationShellPages::home, QStringLiteral("/HomeScreen"),
         QStringLiteral("ri-home-5-line")},
        {QStringLiteral("Discover"), NavigationShellPages::discover, QStringLiteral("/DiscoverScreen"),
         QStringLiteral("ri-search-line")},
        {QStringLiteral("Library"), NavigationShellPages::library, QStringLiteral("/BottomNavLibraryScreen"),
         QStringLiteral("ri-album-line")},
        {QStringLiteral("Wallet"), NavigationShellPages::wallet, QStringLiteral("/WalletScreen"),
         QStringLiteral("ri-wallet-3-line")},
    };
    return entries;
}

QVariantList asVariantList()
{
    QVariantList list;
    for (const NavigationEntry &e : mainEntries()) {
        list.append(QVariantMap{{QStringLiteral("label"), e.label},
                                {QStringLiteral("route"), e.route},
                                {QStringLiteral("iconName"), e.iconName},
                                {QStringLiteral("branchIndex"), branchIndexOf(e)}});
    }
    return list;
}

QString currentLocation()
{
    return GoRouterLocation::location(AppRouter::current());
}

int branchIndexOf(const NavigationEntry &entry)
{
    return AppState::instance().shellPageIndex(entry.page);
}

void switchTo(const NavigationEntry &entry)
{
    HapticFeedback::instance().lightImpact();
    if (entry.page == NavigationShellPages::library)
        LibraryState::instance().resetAppLinkingData(false);
    AppState::instance().navigateToShelledPage(branchIndexOf(entry));
}

} // namespace NavigationEntries
