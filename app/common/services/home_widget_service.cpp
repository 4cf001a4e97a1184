/*
 * Passes the host of a widget link on to IsolatesDataSyncService; the setup and refresh calls
 * finish at once.
 */
#include "common/services/home_widget_service.h"

#include "common/services/isolates_data_sync_service.h"

HomeWidgetService &HomeWidgetService::instance()
{
    static HomeWidgetService *service = new HomeWidgetService;
    return *service;
}

QCoro::Task<void> HomeWidgetService::init()
{
    co_return;
}

QCoro::Task<void> HomeWidgetService::setLatestPlayDataOnHomeScreenWidget(std::optional<bool> isLoggedOut)
{
    Q_UNUSED(isLoggedOut);
    co_return;
}

QCoro::Task<void> HomeWidgetService::homeWidgetActionsCallback(std::optional<QUrl> link)
{
    // Stays null only without a link; a link that has no host gives an empty string, which is
    // stored as text.
    std::optional<QString> host;
    if (link)
        host = link->host().toLower();
    co_await IsolatesDataSyncService::sendDataToMainIsolate(host);
}

// The lambda takes the link by value, so the running task does not depend on the caller's
// reference.
void HomeWidgetService::homeWidgetActionsUriHandler(const QUrl &link)
{
    // Started and left to run: the task keeps itself alive until it ends.
    [](QUrl l) -> QCoro::Task<void> { co_await instance().homeWidgetActionsCallback(l); }(link);
}
