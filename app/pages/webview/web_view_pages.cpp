#include "pages/webview/web_view_pages.h"

#include "ff/nav/app_router.h"
#include "pages/webview/web_view_screen_model.h"

namespace WebViewPages {

void install(AppRouter *router)
{
    if (router)
        router->setPageUrl(QStringLiteral("WebViewScreen"), WebViewScreenModel::pageUrl());
}

} // namespace WebViewPages
