#pragma once
// The host's implementations of the native services.

#include "common/platform/native_plugins.h"

#include <QPointer>

class PluginRegistry;
#include <QQuickWindow>

class HostAppLinksPlugin : public AppLinksPlugin {
    Q_OBJECT
public:
    explicit HostAppLinksPlugin(QStringList startArguments, QObject *parent = nullptr);
    QString initialLink() const override;
    // A later start's arguments: passed on as text, never acted on here.
    void deliver(const QStringList &arguments);

private:
    QStringList m_startArguments;
};

class HostWindowManagerPlugin : public WindowManagerPlugin {
    Q_OBJECT
public:
    explicit HostWindowManagerPlugin(QQuickWindow *window, QObject *parent = nullptr);
    void setSize(const QSize &logicalSize) override;
    void setMinimumSize(const QSize &logicalSize) override;
    void setMaximumSize(const QSize &logicalSize) override;
    void center() override;
    void setTitle(const QString &title) override;
    void show() override;
    void focus() override;
    void setPreventClose(bool prevent) override;
    bool isPreventClose() const override { return m_preventClose; }
    void destroy() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QQuickWindow> m_window;
    bool m_preventClose = false;
};

class HostScreenInfoPlugin : public ScreenInfoPlugin {
    Q_OBJECT
public:
    using ScreenInfoPlugin::ScreenInfoPlugin;
    QSize primaryDisplaySize() const override;
};

class HostUrlLauncherPlugin : public UrlLauncherPlugin {
    Q_OBJECT
public:
    using UrlLauncherPlugin::UrlLauncherPlugin;
    bool launch(const QUrl &url) override;
    bool canLaunch(const QUrl &url) const override;
};

// The web engine the program carries is the web-view runtime.
class HostInAppWebViewPlugin : public InAppWebViewPlugin {
    Q_OBJECT
public:
    using InAppWebViewPlugin::InAppWebViewPlugin;
    QString runtimeVersion() const override;
};

struct HostPlugins {
    HostAppLinksPlugin *appLinks = nullptr;
    HostWindowManagerPlugin *windowManager = nullptr;
};

// Registers all native services in their fixed order.
HostPlugins registerAllPlugins(PluginRegistry *registry, QQuickWindow *window, const QStringList &startArguments);
