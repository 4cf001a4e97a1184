#pragma once
// Names the page of the web view route. The screen lives in the web view
// module; the registry makes it by importing that module, so the module and
// the web engine are loaded when the route is first shown.

#include <QString>

namespace WebViewPages {
// The QML type of the screen, in the web view module.
inline const QString kScreenType = QStringLiteral("WebViewScreenWidget");
// The web view route shows the web view module's screen from now on.
void install();
} // namespace WebViewPages
