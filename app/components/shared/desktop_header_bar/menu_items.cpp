/*
 * Lists the account menu's rows and carries out a chosen entry. Entries are matched by their
 * label, so a label changed in the lists must change in onChanged() as well. Most entries push a
 * page, the wallet switches the shell's page, and buying or selling and logout open sheets. A
 * light haptic impact is given only once it is settled that the entry will act.
 */
#include "components/shared/desktop_header_bar/menu_items.h"

#include "common/notifiers/app_state.h"
#include "common/notifiers/user_session.h"
#include "ff/window_metrics.h"
#include "common/utils/dropup_utils.h"
#include "components/buy_sell/buy_sell_options_model.h"
#include "components/shared/dropups/logout_dropup_model.h"
#include "ff/haptic_feedback.h"
#include "ff/nav/app_router.h"
#include "ff/nav/view_registry.h"

#include <QPointer>
#include <QVariantMap>

namespace {

// Opens a sheet; nobody waits for its result.
QCoro::Task<void> openSheet(QObject *context, DropupWidget widget, double heightFactor)
{
    // The factor is a share of the window's height: 0.9 of 800 pixels gives 720. The widget is
    // taken by value, so the suspended task keeps its own copy.
    co_await DropupUtils::showDropup(widget, context, heightFactor * WindowMetrics::instance().windowSize().height());
}

// Shared by the list, the filter in menuRows() and onChanged(), so the three compare the same
// text.
const QString kBuySell = QStringLiteral("Buy/sell PLIM");

// Token trading registers the buy/sell sheet at start; without it the entry
// would open nothing, so it is not offered.
bool buySellAvailable() { return ViewRegistry::instance().contains(BuySellOptionsDropupModel::view()); }

} // namespace

const QList<MenuItem> &MenuItems::firstItems()
{
    static const QList<MenuItem> items = {
        {QStringLiteral("View profile"), QStringLiteral("ri-user-3-line")},
        {QStringLiteral("Wallet"), QStringLiteral("ri-wallet-3-line")},
        {QStringLiteral("Fanmail"), QStringLiteral("ri-mail-line")},
        {kBuySell, QStringLiteral("ri-exchange-dollar-line")},
        {QStringLiteral("Security"), QStringLiteral("ri-shield-check-line")},
        {QStringLiteral("Pages"), QStringLiteral("ri-pages-line")},
        {QStringLiteral("Settings"), QStringLiteral("ri-settings-3-line")},
    };
    return items;
}

const QList<MenuItem> &MenuItems::secondItems()
{
    static const QList<MenuItem> items = {
        {QStringLiteral("Logout"), QStringLiteral("ri-logout-box-r-line")},
    };
    return items;
}

QList<MenuItem> MenuItems::menuRows()
{
    QList<MenuItem> rows;
    for (const MenuItem &item : firstItems()) {
        // Asked on every call, so the row appears once the sheet's view is registered.
        if (item.text == kBuySell && !buySellAvailable())
            continue;
        rows.append(item);
    }
    // The divider has an empty text, which matches no entry in onChanged().
    rows.append({QString(), QString(), true});
    rows.append(secondItems());
    return rows;
}

bool MenuItems::onChanged(QObject *context, const QString &text)
{
    AppState &app = AppState::instance();
    HapticFeedback &haptics = HapticFeedback::instance();

    if (text == QLatin1String("View profile")) {
        const SessionProfile &profile = UserSession::instance().profile();
        // Without a valid profile there is no keyword to open a page with, so nothing happens, not
        // even the haptic.
        if (!profile.isValid())
            return false;
        haptics.lightImpact();
        NavRequest::profile(profile.keyword).push();
        return true;
    }
    if (text == QLatin1String("Wallet")) {
        // When the wallet is already showing, the choice counts as having done nothing. With no
        // router the check is passed over and the navigation goes ahead.
        if (AppRouter *router = AppRouter::current(); router && router->shows(NavRequest::wallet()))
            return false;
        haptics.lightImpact();
        app.navigateToShelledPage(app.shellPageIndex(NavigationShellPages::wallet));
        return true;
    }
    if (text == QLatin1String("Fanmail")) {
        haptics.lightImpact();
        NavRequest::fanmail().push();
        return true;
    }
    if (text == kBuySell) {
        // Checked here too, because the text may come from a caller that did not go through
        // menuRows().
        if (!buySellAvailable())
            return false;
        haptics.lightImpact();
        openSheet(context,
                  DropupWidget::named(BuySellOptionsDropupModel::view(), {{QStringLiteral("showSellOptions"), true}}),
                  0.9);
        return true;
    }
    if (text == QLatin1String("Security")) {
        haptics.lightImpact();
        NavRequest::securitySettings().push();
        return true;
    }
    if (text == QLatin1String("Pages")) {
        haptics.lightImpact();
        NavRequest::pages().push();
        return true;
    }
    if (text == QLatin1String("Settings")) {
        haptics.lightImpact();
        NavRequest::settings().push();
        return true;
    }
    if (text == QLatin1String("Logout")) {
        haptics.lightImpact();
        openSheet(context, LogoutDropupModel::widget(), 0.5);
        return true;
    }
    // Reached by an unknown text and by the divider's empty one.
    return false;
}
