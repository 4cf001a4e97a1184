#include "common/platform/on_demand_web_view_windows.h"

#include "common/platform/web_view_module.h"

#include <QGuiApplication>

DesktopWebViewWindowPlugin *OnDemandWebViewWindows::windows() const
{
    if (m_windows || m_loadTried)
        return m_windows;
    // Web views need a GUI; without one the module is not worth loading.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return nullptr;
    // One try: a module that failed to load fails the same way again.
    m_loadTried = true;
    QObject *service = WebViewModule::create("DesktopWebViewWindows");
    m_windows = qobject_cast<DesktopWebViewWindowPlugin *>(service);
    if (!m_windows) {
        delete service;
        return nullptr;
    }
    // Its windows close with this service.
    m_windows->setParent(const_cast<OnDemandWebViewWindows *>(this));
    return m_windows;
}

bool OnDemandWebViewWindows::isWebviewAvailable() const
{
    DesktopWebViewWindowPlugin *service = windows();
    return service && service->isWebviewAvailable();
}

bool OnDemandWebViewWindows::open(const QUrl &url, const WebViewWindowConfiguration &configuration)
{
    DesktopWebViewWindowPlugin *service = windows();
    return service && service->open(url, configuration);
}
