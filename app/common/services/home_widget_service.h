#pragma once
// The play data of the system's home-screen widget. This client has no such
// widget: refreshing it does nothing. A widget's tap (a link) is handed to
// the application through the object database, as on the platforms that
// have one.

#include <QCoroTask>
#include <QUrl>

#include <optional>

class HomeWidgetService {
public:
    static HomeWidgetService &instance();

    // Nothing to set up without a widget.
    QCoro::Task<void> init();
    // Nothing to refresh without a widget.
    QCoro::Task<void> setLatestPlayDataOnHomeScreenWidget(std::optional<bool> isLoggedOut = std::nullopt);
    // Hands the link's host, lower-cased (none without a link), to the application.
    QCoro::Task<void> homeWidgetActionsCallback(std::optional<QUrl> link);
    // The same, not awaited.
    void homeWidgetActionsUriHandler(const QUrl &link);

private:
    HomeWidgetService() = default;
};
