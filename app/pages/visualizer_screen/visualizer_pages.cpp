/*
 * Fills the shared view registry at start-up: the screen and the web view each get a lookup name,
 * a QML type and a module.
 */
#include "pages/visualizer_screen/visualizer_pages.h"

#include "common/platform/web_view_module.h"
#include "ff/nav/view_registry.h"

namespace VisualizerPages {

void install()
{
    ViewRegistry &views = ViewRegistry::instance();
    views.registerView(QStringLiteral("MobileVisualizerScreen"), QStringLiteral("MobileVisualizerScreenWidget"),
                       QmlModule::kPagesVisualizerScreen);
    views.registerView(QStringLiteral("FFWebView"), QStringLiteral("FFWebView"), QString::fromLatin1(WebViewModule::kUri));
    // Tied to the module's URI rather than to one view.
    views.prepareModuleWith(QString::fromLatin1(WebViewModule::kUri), &WebViewModule::prepareGraphics);
}

} // namespace VisualizerPages
