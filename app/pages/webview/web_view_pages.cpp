/*
 * Registers the page view that WebViewScreenModel supplies under the fixed name "WebViewScreen".
 */
#include "pages/webview/web_view_pages.h"

#include "ff/nav/view_registry.h"
#include "pages/webview/web_view_screen_model.h"

namespace WebViewPages {

void install()
{
    ViewRegistry::instance().registerView(QStringLiteral("WebViewScreen"), WebViewScreenModel::pageView());
}

} // namespace WebViewPages
