#pragma once
// A desktop web-view window may run the application code again as its own
// title bar: the entry arguments are then "web_view_title_bar", the window id
// and, optionally, the title bar's top padding. The web-view window component
// supplies the view of that title bar through the hook below.

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

struct WebViewTitleBarArguments {
    qint64 windowId = 0;
    int titleBarTopPadding = 0;
};

namespace WebViewTitleBar {
inline constexpr const char *kMarker = "web_view_title_bar";

// The title-bar run the arguments ask for: the marker first and an integer
// window id second (a third argument that is no integer counts as 0); none
// in every other case.
std::optional<WebViewTitleBarArguments> parseArguments(const QStringList &entryArguments);

// The view of a web-view window's title bar, made by the web-view window
// component; unset while that component does not draw one (the run then
// shows an empty view).
using ViewFactory = std::function<QUrl(const WebViewTitleBarArguments &)>;
void setViewFactory(ViewFactory factory);
QUrl viewFor(const WebViewTitleBarArguments &arguments);
} // namespace WebViewTitleBar
