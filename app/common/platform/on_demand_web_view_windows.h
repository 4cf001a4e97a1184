#pragma once
// The web-view windows service as the host registers it. The windows
// themselves belong to the web view module (DesktopWebViewWindows): they are
// made on first use, and the module and the web engine are loaded then, not
// at start. Until then nothing of either is in the process.

#include "common/platform/native_plugins.h"

#include <QPointer>

class OnDemandWebViewWindows : public DesktopWebViewWindowPlugin {
    Q_OBJECT

public:
    using DesktopWebViewWindowPlugin::DesktopWebViewWindowPlugin;

    // Loads the module: the answer of its windows service.
    bool isWebviewAvailable() const override;
    bool open(const QUrl &url, const WebViewWindowConfiguration &configuration) override;

    // The module's windows service once it has been made; null before.
    DesktopWebViewWindowPlugin *loadedService() const { return m_windows; }

private:
    DesktopWebViewWindowPlugin *windows() const;

    mutable QPointer<DesktopWebViewWindowPlugin> m_windows;
    mutable bool m_loadTried = false;
};
