#pragma once
// Separate top-level windows that each show one web page (outside links,
// legal pages, provider pages). A window is the page's view under a title bar
// that the application draws itself: opening a window runs the title-bar
// application for it, the same run that the application's entry starts when
// its arguments are "web_view_title_bar" and a window id (common/platform/web_view_title_bar.h).

#include "common/platform/native_plugins.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQuickWebEngineProfile>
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
    // The browser profile kept in the window's profile folder.
    Q_PROPERTY(QQuickWebEngineProfile *profile READ profile CONSTANT)
    // The theme's colours and title style, as the window's views show them.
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
                            QQuickWebEngineProfile *profile, QObject *parent = nullptr);

    int windowId() const { return m_windowId; }
    QString title() const { return m_title; }
    QUrl initialUrl() const { return m_initialUrl; }
    int titleBarHeight() const { return m_titleBarHeight; }
    int titleBarTopPadding() const { return m_titleBarTopPadding; }
    void setTitleBarTopPadding(int padding);
    QQuickWebEngineProfile *profile() const { return m_profile; }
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
    QPointer<QQuickWebEngineProfile> m_profile;
    QString m_pageTitle;
    QUrl m_currentUrl;
    bool m_canGoBack = false;
    bool m_canGoForward = false;
    bool m_isLoading = false;
};

class DesktopWebViewWindows : public DesktopWebViewWindowPlugin {
    Q_OBJECT
    // Made by the host's service on first use (OnDemandWebViewWindows).
    QML_ELEMENT

public:
    explicit DesktopWebViewWindows(QObject *parent = nullptr);
    ~DesktopWebViewWindows() override;

    // The web engine is there (it comes with this module).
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

    // The entry arguments of the title-bar run of window `windowId`.
    static QStringList titleBarArguments(int windowId, int topPadding);
    // The title-bar run for a window of this service, with entry arguments
    // as WebViewTitleBar::parseArguments reads them: false for arguments of
    // no title-bar run; true otherwise, also for a window id this service does
    // not know (nothing is drawn then).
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
