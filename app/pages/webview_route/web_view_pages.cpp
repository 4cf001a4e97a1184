/*
 * Registers the screen by type name and module URI instead of by a C++ type, and attaches
 * WebViewModule::prepareGraphics to the same URI.
 */
#include "pages/webview_route/web_view_pages.h"

#include "common/platform/web_view_module.h"
#include "ff/nav/route_names.h"
#include "ff/nav/view_registry.h"

namespace WebViewPages {

void install()
{
    ViewRegistry &views = ViewRegistry::instance();
    views.registerView(RouteNames::webView(), kScreenType, QString::fromLatin1(WebViewModule::kUri));
    views.prepareModuleWith(QString::fromLatin1(WebViewModule::kUri), &WebViewModule::prepareGraphics);
}

} // namespace WebViewPages
