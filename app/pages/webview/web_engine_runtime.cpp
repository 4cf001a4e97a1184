/*
 * Reads the Chromium version from the web engine as text.
 */
#include "pages/webview/web_engine_runtime.h"

#include <QtWebEngineCore/qtwebenginecoreglobal.h>

QString WebEngineRuntime::version() const
{
    return QString::fromLatin1(qWebEngineChromiumVersion());
}
