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
    void blur() override;
    void setPreventClose(bool prevent) override;
    bool isPreventClose() const override { return m_preventClose; }
    void destroy() override;
    bool isReadyToShow() const override { return m_readyToShow; }
    bool isVisible() const override;
    bool isFullScreen() const override;
    void setFullScreen(bool fullScreen) override;
    bool isMaximized() const override;
    void unmaximize() override;
    bool isMinimized() const override;
    void restore() override;
    void setBackgroundColor(const QColor &color) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setState(Qt::WindowState state, bool on);

    QPointer<QQuickWindow> m_window;
    bool m_preventClose = false;
    // The host shows the window after the engine's first frame.
    bool m_readyToShow = false;
};

class HostScreenInfoPlugin : public ScreenInfoPlugin {
    Q_OBJECT
public:
    using ScreenInfoPlugin::ScreenInfoPlugin;
    QSize primaryDisplaySize() const override;
};

// Network changes as the system's network information backend reports them;
// without a backend nothing is reported. Given a window, the backend (on
// Linux a plugin that brings GIO and half a dozen more libraries) is loaded
// once the window's first frame is up rather than before it; the connection
// checker probes on its own timer meanwhile.
class HostConnectivityPlugin : public ConnectivityPlugin {
    Q_OBJECT
public:
    explicit HostConnectivityPlugin(QQuickWindow *firstFrameOf = nullptr, QObject *parent = nullptr);
    bool hasBackend() const { return m_hasBackend; }
    bool backendLoaded() const { return m_loaded; }

private:
    void loadBackend();

    bool m_loaded = false;
    bool m_hasBackend = false;
    QMetaObject::Connection m_waitForFrame;
};

class HostUrlLauncherPlugin : public UrlLauncherPlugin {
    Q_OBJECT
public:
    using UrlLauncherPlugin::UrlLauncherPlugin;
    bool launch(const QUrl &url) override;
    bool canLaunch(const QUrl &url) const override;
};

// The web engine of the web view module is the web-view runtime; asking for
// its version loads the module.
class HostInAppWebViewPlugin : public InAppWebViewPlugin {
    Q_OBJECT
public:
    using InAppWebViewPlugin::InAppWebViewPlugin;
    QString runtimeVersion() const override;
};

// Windows' share sheet for the window; where the desktop has none (or it
// cannot open), the text goes to the clipboard, ready to be pasted wherever
// the user shares it, and the caller says so.
class HostSharePlugin : public SharePlugin {
    Q_OBJECT
public:
    explicit HostSharePlugin(QQuickWindow *window = nullptr, QObject *parent = nullptr)
        : SharePlugin(parent), m_window(window)
    {
    }
    Outcome share(const QString &text, const QString &subject) override;

private:
    QPointer<QQuickWindow> m_window;
};

struct HostPlugins {
    HostAppLinksPlugin *appLinks = nullptr;
    HostWindowManagerPlugin *windowManager = nullptr;
};

// Registers all native services in their fixed order.
HostPlugins registerAllPlugins(PluginRegistry *registry, QQuickWindow *window, const QStringList &startArguments);
