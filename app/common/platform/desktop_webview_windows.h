#pragma once
// Separate top-level windows that each show one web page (outside links,
// legal pages, provider pages). A window is the page's view under a title bar
// that the application draws itself: opening a window runs the title-bar
// application for it, the same run that the application's entry starts when
// its arguments are "web_view_title_bar" and a window id.

#include "common/platform/native_plugins.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class QQmlEngine;
class QQuickItem;
class QQuickWindow;

// One web-view window as its page view and its title bar see it.
class WebViewWindowController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by DesktopWebViewWindows")
    Q_PROPERTY(int windowId READ windowId CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QUrl initialUrl READ initialUrl CONSTANT)
    Q_PROPERTY(int titleBarHeight READ titleBarHeight CONSTANT)
    Q_PROPERTY(int titleBarTopPadding READ titleBarTopPadding NOTIFY titleBarTopPaddingChanged)
    // A QQuickWebEngineProfile kept in the window's profile folder.
    Q_PROPERTY(QObject *profile READ profile CONSTANT)
    // The theme's colours and title style. The window's views run in an engine
    // of their own, which the application's shared singletons do not serve.
    Q_PROPERTY(QColor backgroundColor READ backgroundColor CONSTANT)
    Q_PROPERTY(QColor textColor READ textColor CONSTANT)
    Q_PROPERTY(QFont titleFont READ titleFont CONSTANT)
    // Reported by the page view.
    Q_PROPERTY(QString pageTitle READ pageTitle WRITE setPageTitle NOTIFY pageChanged)
    Q_PROPERTY(QUrl currentUrl READ currentUrl WRITE setCurrentUrl NOTIFY pageChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack WRITE setCanGoBack NOTIFY pageChanged)
    Q_PROPERTY(bool canGoForward READ canGoForward WRITE setCanGoForward NOTIFY pageChanged)
    Q_PROPERTY(bool isLoading READ isLoading WRITE setIsLoading NOTIFY pageChanged)

public:
    WebViewWindowController(int windowId, const QUrl &url, const WebViewWindowConfiguration &configuration,
                            QObject *profile, QObject *parent = nullptr);

    int windowId() const { return m_windowId; }
    QString title() const { return m_title; }
    QUrl initialUrl() const { return m_initialUrl; }
    int titleBarHeight() const { return m_titleBarHeight; }
    int titleBarTopPadding() const { return m_titleBarTopPadding; }
    void setTitleBarTopPadding(int padding);
    QObject *profile() const { return m_profile; }
    QColor backgroundColor() const;
    QColor textColor() const;
    QFont titleFont() const;

    QString pageTitle() const { return m_pageTitle; }
    void setPageTitle(const QString &title);
    QUrl currentUrl() const { return m_currentUrl; }
    void setCurrentUrl(const QUrl &url);
    bool canGoBack() const { return m_canGoBack; }
    void setCanGoBack(bool can);
    bool canGoForward() const { return m_canGoForward; }
    void setCanGoForward(bool can);
    bool isLoading() const { return m_isLoading; }
    void setIsLoading(bool loading);

    // Asked by the page view.
    Q_INVOKABLE bool acceptNavigation(const QUrl &url, bool isMainFrame);
    Q_INVOKABLE bool permissionGranted(const QUrl &securityOrigin) const;

    // Title-bar actions, carried out by the page view.
    Q_INVOKABLE void goBack() { emit backRequested(); }
    Q_INVOKABLE void goForward() { emit forwardRequested(); }
    Q_INVOKABLE void reload() { emit reloadRequested(); }
    Q_INVOKABLE void stop() { emit stopRequested(); }
    Q_INVOKABLE void close() { emit closeRequested(); }

Q_SIGNALS:
    void titleBarTopPaddingChanged();
    void pageChanged();
    void backRequested();
    void forwardRequested();
    void reloadRequested();
    void stopRequested();
    void closeRequested();
    void navigationRefused(const QUrl &url);

private:
    int m_windowId;
    QString m_title;
    QUrl m_initialUrl;
    int m_titleBarHeight;
    int m_titleBarTopPadding;
    QPointer<QObject> m_profile;
    QString m_pageTitle;
    QUrl m_currentUrl;
    bool m_canGoBack = false;
    bool m_canGoForward = false;
    bool m_isLoading = false;
};

class DesktopWebViewWindows : public DesktopWebViewWindowPlugin {
    Q_OBJECT

public:
    struct TitleBarArguments {
        int windowId = 0;
        int topPadding = 0;
    };

    static constexpr const char *kTitleBarMarker = "web_view_title_bar";

    explicit DesktopWebViewWindows(QObject *parent = nullptr);
    ~DesktopWebViewWindows() override;

    // The web engine is there (the program initialised it before its
    // application object).
    bool isWebviewAvailable() const override;
    // Only web addresses open; the window shows at once.
    bool open(const QUrl &url, const WebViewWindowConfiguration &configuration) override;

    QList<int> windowIds() const;
    QQuickWindow *window(int windowId) const;
    WebViewWindowController *controller(int windowId) const;
    // The title bar drawn in the window, once its run has taken place.
    QQuickItem *titleBar(int windowId) const;
    void closeWindow(int windowId);
    void closeAll();

    // "web_view_title_bar", an integer window id and optionally an integer
    // top padding (0 when missing); none for anything else.
    static std::optional<TitleBarArguments> parseTitleBarArguments(const QStringList &entryArguments);
    // The application's entry hands its arguments here first. True when they
    // are title-bar arguments: the title bar of that window (of the registered
    // windows service) is then drawn, and the entry does nothing else.
    static bool runTitleBarApplication(const QStringList &entryArguments);
    static QStringList titleBarArguments(int windowId, int topPadding);
    // The same run for a window of this service.
    bool runTitleBarIn(const QStringList &entryArguments);

Q_SIGNALS:
    void windowOpened(int windowId);
    void windowClosed(int windowId);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Window;
    QQmlEngine *engine();
    bool drawTitleBar(int windowId, int topPadding);
    void destroyWindow(int windowId);

    std::unique_ptr<QQmlEngine> m_engine;
    QHash<int, Window *> m_windows;
    int m_nextId = 1;
};
