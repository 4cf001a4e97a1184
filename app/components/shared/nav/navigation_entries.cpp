/*
 * Builds the table of main entries and derives from it the rows for views and the switch between
 * branches. The page is the key for both lookups: the route is taken from the route table once,
 * when the entries are built, while the branch index is asked of AppState at each use.
 */
#include "components/shared/nav/navigation_entries.h"

#include "common/notifiers/app_state.h"
#include "common/notifiers/library_state.h"
#include "ff/haptic_feedback.h"
#include "ff/nav/app_router.h"
#include "ff/nav/route_table.h"

#include <QVariantMap>

namespace NavigationEntries {

namespace {

// The first page of the branch that shows `page`.
QString branchPath(NavigationShellPages page)
{
    for (const ShellBranch &branch : RouteTable::shellBranches()) {
        if (branch.page == page)
            return RouteTable::fullPath(branch.root);
    }
    // A page that no shell branch shows gives a null string; the entry is still listed.
    return QString();
}

NavigationEntry entry(const char *label, NavigationShellPages page, const char *iconName)
{
    return {QString::fromLatin1(label), page, branchPath(page), QString::fromLatin1(iconName)};
}

} // namespace

const QList<NavigationEntry> &mainEntries()
{
    // Built at the first call, so the route table is not read during static initialisation.
    // Callers pick entries by position, so the order has to match kHome to kWallet, 0 to 3.
    static const QList<NavigationEntry> entries = {
        entry("Home", NavigationShellPages::home, "ri-home-5-line"),
        entry("Discover", NavigationShellPages::discover, "ri-search-line"),
        entry("Library", NavigationShellPages::library, "ri-album-line"),
        entry("Wallet", NavigationShellPages::wallet, "ri-wallet-3-line"),
    };
    return entries;
}

QList<NavigationEntryRow> rows()
{
    QList<NavigationEntryRow> list;
    for (const NavigationEntry &e : mainEntries())
        list.append({e.label, e.route, e.iconName, branchIndexOf(e)});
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
    // The reset comes before the navigation, so the section is already forgotten when the shell is
    // asked for the library.
    if (entry.page == NavigationShellPages::library)
        LibraryState::instance().resetAppLinkingData(false);
    AppState::instance().navigateToShelledPage(branchIndexOf(entry));
}

} // namespace NavigationEntries
