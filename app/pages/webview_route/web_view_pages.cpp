#include "pages/webview_route/web_view_pages.h"

#include "common/platform/web_view_module.h"
#include "ff/nav/view_registry.h"

namespace WebViewPages {

void install()
{
    ViewRegistry::instance().registerView(kScreenView, kScreenType, QString::fromLatin1(WebViewModule::kUri));
}

} // namespace WebViewPages
