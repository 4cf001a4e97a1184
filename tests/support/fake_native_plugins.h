#pragma once
// Stand-ins for the host's native services, for tests that run application
// code without the host: they record what the application asks of them and
// let the test report what the platform would.

#include "common/platform/native_plugins.h"

#include <QColor>
#include <QSize>
#include <QStringList>
#include <QUrl>

#include <optional>

class PluginRegistry;

class FakeAppLinksPlugin : public AppLinksPlugin {
    Q_OBJECT
public:
    using AppLinksPlugin::AppLinksPlugin;
    QString startLink;
    QString initialLink() const override { return startLink; }
    // A later start handed `link` over.
    void hand(const QString &link)
    {
        Q_EMIT argumentsReceived({link});
        Q_EMIT linkReceived(link);
    }
};

// Records the addresses handed to the system instead of opening them.
class FakeUrlLauncherPlugin : public UrlLauncherPlugin {
    Q_OBJECT
public:
    using UrlLauncherPlugin::UrlLauncherPlugin;
    QList<QUrl> launched; // in order
    bool answer = true;   // what launch() reports
    // The schemes a system handler is registered for; empty: none.
    QStringList handledSchemes;

    bool launch(const QUrl &url) override
    {
        launched.append(url);
        return answer;
    }
    bool canLaunch(const QUrl &url) const override { return handledSchemes.contains(url.scheme()); }
};

class FakeWindowManagerPlugin : public WindowManagerPlugin {
    Q_OBJECT
public:
    using WindowManagerPlugin::WindowManagerPlugin;

    // Every call, in order: "setSize 1728x972", "center", "show", ...
    QStringList calls;
    QSize size;
    QSize minimumSize;
    QSize maximumSize;
    QString title;
    QColor backgroundColor;
    bool visible = false;
    bool focused = false;
    bool fullScreen = false;
    bool maximized = false;
    bool minimized = false;
    bool preventClose = false;
    bool ready = false;
    int destroyCount = 0;
    int blurCount = 0;

    void setSize(const QSize &s) override { size = s; record(QStringLiteral("setSize"), s); }
    void setMinimumSize(const QSize &s) override { minimumSize = s; record(QStringLiteral("setMinimumSize"), s); }
    void setMaximumSize(const QSize &s) override { maximumSize = s; record(QStringLiteral("setMaximumSize"), s); }
    void center() override { calls << QStringLiteral("center"); }
    void setTitle(const QString &t) override { title = t; calls << QStringLiteral("setTitle ") + t; }
    void show() override { visible = true; calls << QStringLiteral("show"); }
    void focus() override { focused = true; calls << QStringLiteral("focus"); }
    void blur() override { focused = false; ++blurCount; calls << QStringLiteral("blur"); }
    void setPreventClose(bool p) override { preventClose = p; calls << QStringLiteral("setPreventClose %1").arg(p); }
    bool isPreventClose() const override { return preventClose; }
    void destroy() override { ++destroyCount; preventClose = false; calls << QStringLiteral("destroy"); }
    bool isReadyToShow() const override { return ready; }
    bool isVisible() const override { return visible; }
    bool isFullScreen() const override { return fullScreen; }
    void setFullScreen(bool f) override { fullScreen = f; calls << QStringLiteral("setFullScreen %1").arg(f); }
    bool isMaximized() const override { return maximized; }
    void unmaximize() override { maximized = false; calls << QStringLiteral("unmaximize"); }
    bool isMinimized() const override { return minimized; }
    void restore() override { minimized = false; calls << QStringLiteral("restore"); }
    void setBackgroundColor(const QColor &c) override { backgroundColor = c; calls << QStringLiteral("setBackgroundColor ") + c.name(QColor::HexArgb); }

    // The host's first frame is on screen.
    void becomeReady()
    {
        ready = true;
        Q_EMIT readyToShow();
    }
    // The user pressed the close button.
    void pressClose() { Q_EMIT closeRequested(); }

private:
    void record(const QString &name, const QSize &s) { calls << QStringLiteral("%1 %2x%3").arg(name).arg(s.width()).arg(s.height()); }
};

class FakeScreenInfoPlugin : public ScreenInfoPlugin {
    Q_OBJECT
public:
    using ScreenInfoPlugin::ScreenInfoPlugin;
    QSize display{1920, 1080};
    QSize primaryDisplaySize() const override { return display; }
};

class FakeConnectivityPlugin : public ConnectivityPlugin {
    Q_OBJECT
public:
    using ConnectivityPlugin::ConnectivityPlugin;
    void reportChange() { Q_EMIT connectivityChanged(); }
};

class FakeRichNotificationsPlugin : public RichNotificationsPlugin {
    Q_OBJECT
public:
    using RichNotificationsPlugin::RichNotificationsPlugin;
    std::optional<NotificationAction> launchAction;
    int takeCount = 0;
    std::optional<NotificationAction> takeInitialAction() override
    {
        ++takeCount;
        return std::exchange(launchAction, std::nullopt);
    }
};

// One of each, registered under their names in a registry the test owns.
struct FakeNativePlugins {
    FakeAppLinksPlugin *appLinks = nullptr;
    FakeWindowManagerPlugin *windowManager = nullptr;
    FakeScreenInfoPlugin *screenInfo = nullptr;
    FakeConnectivityPlugin *connectivity = nullptr;
    FakeRichNotificationsPlugin *richNotifications = nullptr;

    // Registers the fakes in `registry` (which owns them) and makes it the instance.
    static FakeNativePlugins install(PluginRegistry *registry);
};
