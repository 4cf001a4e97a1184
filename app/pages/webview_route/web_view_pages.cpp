#include "pages/webview_route/web_view_pages.h"

#include "ff/nav/app_router.h"

namespace WebViewPages {

QUrl pageUrl()
{
    return QUrl(QStringLiteral("qrc:/Ondrix/pages/webview_route/WebViewScreenPage.qml"));
}

void install(AppRouter *router)
{
    if (router)
        router->setPageUrl(QStringLiteral("WebViewScreen"), pageUrl());
}

} // namespace WebViewPages
