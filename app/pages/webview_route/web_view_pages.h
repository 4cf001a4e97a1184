#pragma once
// Names the page of the route "WebViewScreen". The screen lives in the web
// view module; the registry makes it by importing that module, so the module
// and the web engine are loaded when the route is first shown.

#include <QString>

namespace WebViewPages {
// The view name and QML type of the screen, in the web view module.
inline const QString kScreenView = QStringLiteral("WebViewScreen");
inline const QString kScreenType = QStringLiteral("WebViewScreenWidget");
// "WebViewScreen" shows the web view module's screen from now on.
void install();
} // namespace WebViewPages
