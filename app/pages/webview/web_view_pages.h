#pragma once
// Puts the web view screen's page in place of the route's placeholder.

class AppRouter;

namespace WebViewPages {
// "WebViewScreen" shows WebViewScreenWidget from now on.
void install(AppRouter *router);
} // namespace WebViewPages
