#pragma once
// Puts the web view screen's page in place of the route's placeholder. The
// screen lives in the web view module; its page here only imports it, so the
// module and the web engine are loaded when the route is first shown.

#include <QUrl>

class AppRouter;

namespace WebViewPages {
// The page the router shows for "WebViewScreen".
QUrl pageUrl();
// "WebViewScreen" shows that page from now on.
void install(AppRouter *router);
} // namespace WebViewPages
