/*
 * Keeps the marked item in step with the router and hands taps on. Notices from the router and
 * from AppState both lead to one read of the location after the frame, and selectionChanged then
 * has the views ask again for the selection, which is worked out from the stored route and the
 * router's current branch. A tap sets no selection itself; the mark moves when the router's new
 * location is read.
 */
#include "components/shared/nav/bottom_nav_bar_model.h"

#include "common/notifiers/app_state.h"
#include "common/notifiers/music_play_state.h"
#include "ff/frame_scheduler.h"
#include "components/shared/nav/navigation_entries.h"
#include "ff/haptic_feedback.h"
#include "ff/nav/app_router.h"

BottomNavBarModel::BottomNavBarModel(QObject *parent) : FFModel(parent) {}

BottomNavBarModel::~BottomNavBarModel()
{
    // Also fine for a model that never started or was disposed before, since disconnecting an
    // empty or already cut connection does nothing.
    disposeState();
}

QList<NavigationEntryRow> BottomNavBarModel::entries() const
{
    return NavigationEntries::rows();
}

void BottomNavBarModel::initState(QObject *)
{
    AppState &app = AppState::instance();
    if (AppRouter *router = AppRouter::current())
        m_routeSubscription = connect(router, &AppRouter::navigationChanged, this, &BottomNavBarModel::getCurrentRoute);
    // The library item also depends on the shell's branch: a new location
    // reads the route again.
    m_appStateSubscription = connect(&app, &AppState::currentRouterLocationChanged, this, &BottomNavBarModel::getCurrentRoute);
    // The connections above report later changes only, so the location already in place is asked
    // for here.
    getCurrentRoute();
}

void BottomNavBarModel::disposeState()
{
    disconnect(m_routeSubscription);
    disconnect(m_appStateSubscription);
}

void BottomNavBarModel::getCurrentRoute()
{
    FrameScheduler::afterFrame([this] {
        // The model can be disposed between the request and the end of the frame, so this is
        // tested when the callback runs.
        if (!isDisposed())
            setCurrentRoute(NavigationEntries::currentLocation());
    }, this);
}

void BottomNavBarModel::setCurrentRoute(const QString &route)
{
    // The shell's branch may have changed under the same route.
    m_currentRoute = route;
    Q_EMIT selectionChanged();
}

bool BottomNavBarModel::isItemSelected(int index) const
{
    const QList<NavigationEntry> &entries = NavigationEntries::mainEntries();
    if (index < 0 || index >= entries.size())
        return false;
    const NavigationEntry &entry = entries.at(index);
    if (m_currentRoute != entry.route)
        return false;
    if (entry.page != NavigationShellPages::library)
        return true;
    // The library's first page also opens outside its branch.
    const AppRouter *router = AppRouter::current();
    // Without a router, or before the shell is built, no branch can be compared and the item stays
    // unmarked.
    return router && router->shellBuilt() && router->currentBranchIndex() == NavigationEntries::branchIndexOf(entry);
}

int BottomNavBarModel::selectedIndex() const
{
    for (int i = 0; i < NavigationEntries::mainEntries().size(); ++i) {
        if (isItemSelected(i))
            return i;
    }
    return -1;
}

void BottomNavBarModel::runItemAction(int index)
{
    const QList<NavigationEntry> &entries = NavigationEntries::mainEntries();
    if (index < 0 || index >= entries.size())
        return;
    NavigationEntries::switchTo(entries.at(index));
}

void BottomNavBarItemModel::beforeTap()
{
    HapticFeedback::instance().lightImpact();
}

void BottomNavBarItemModel::afterTap()
{
    MusicPlayState &player = MusicPlayState::instance();
    if (player.mobileBottomPlayerDismissedFromView() && player.mobileBottomPlayerDismissedDuringNavigation())
        player.setMobileMobileBottomPlayerDismissedFromView(false, false);
}
