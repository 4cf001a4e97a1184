#include "common/actions/discover/discover_actions.h"

#include "common/notifiers/app_state.h"
#include "common/notifiers/desktop_header_bar_state.h"
#include "common/utils/ui_timing.h"
#include "ff/haptic_feedback.h"
#include "ff/nav/app_router.h"

DiscoverActions &DiscoverActions::instance()
{
    static DiscoverActions *s = new DiscoverActions;
    return *s;
}

DiscoverActions::DiscoverActions()
{
    m_debounce.setSingleShot(true);
    m_settle.setSingleShot(true);
    connect(&m_debounce, &QTimer::timeout, this, &DiscoverActions::runSearch);
    connect(&m_settle, &QTimer::timeout, this, [this] { Q_EMIT searchRequested(searchText()); });
}

void DiscoverActions::runDiscoverSearch(QObject *, bool immediate)
{
    m_debounce.stop();
    m_debounce.start(immediate ? 0 : UiTiming::ms(kSearchDebounceMs));
}

void DiscoverActions::runSearch()
{
    AppState &app = AppState::instance();
    if (GoRouterLocation::location(AppRouter::current()) != QLatin1String("/DiscoverScreen")) {
        HapticFeedback::instance().lightImpact();
        app.navigateToShelledPage(app.shellPageIndex(NavigationShellPages::discover));
        m_settle.start(UiTiming::ms(kBranchSwitchSettleMs));
        return;
    }
    Q_EMIT searchRequested(searchText());
}

QString DiscoverActions::searchText(const QString &discoverScreenSearchText)
{
    const QString header = DesktopHeaderBarState::instance().searchText().trimmed();
    return header.isEmpty() ? discoverScreenSearchText : header;
}
