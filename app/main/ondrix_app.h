#pragma once
// The root of the running application: keeps the router and, in AppState,
// the current route and the window's size; routes app links once the splash
// screen has completed; turns the close button into a two-step confirmation;
// starts the players after the first frame; and watches the internet
// connection, with a toast on each change and the upload of offline listen
// records when it returns.
//
// One instance lives as long as the application's view; tests make their own
// with their own plugins in the PluginRegistry.

#include "ff/ff_theme.h"
#include "main/internet_connection_checker.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTimer>

class AppLinkHandler;
class AppRouter;
class QQuickWindow;
class WindowManagerPlugin;
// The router property needs the whole type where moc compiles it.
Q_MOC_INCLUDE("ff/nav/app_router.h")

class OndrixApp : public QObject {
    Q_OBJECT
    Q_PROPERTY(AppRouter *router READ router CONSTANT)
    Q_PROPERTY(bool closeConfirmationArmed READ closeConfirmationArmed NOTIFY closeConfirmationArmedChanged)

public:
    enum class LifecycleState { Resumed, Inactive, Hidden, Paused, Detached };
    Q_ENUM(LifecycleState)

    static constexpr const char *kQuitTitle = "Quit app";
    static constexpr const char *kQuitMessage = "To completely quit app, please click close button again";
    static constexpr int kQuitToastMs = 12000;
    static constexpr const char *kConnectedMessage = "Connection established";
    static constexpr int kConnectedToastMs = 3000;
    static constexpr const char *kOfflineMessage = "No internet connection";
    // Stays until the next change clears it.
    static constexpr int kOfflineToastMs = 6000000;

    // `window` is the window the views draw into; its size goes into AppState.
    explicit OndrixApp(QQuickWindow *window, QObject *parent = nullptr);
    ~OndrixApp() override;

    // Registers the pages, the shell and the sheets of every part in the
    // ViewRegistry; the constructor does it before it makes the router.
    static void installViews();

    AppRouter *router() const { return m_router; }
    ThemeMode themeMode() const { return m_themeMode; }
    bool closeConfirmationArmed() const { return m_closeConfirmationArmed; }
    bool isAppPaused() const { return m_isAppPaused; }
    bool resumeGracePeriodActive() const { return m_resumeGracePeriodActive; }
    // Made after the first frame.
    InternetConnectionChecker *connectionChecker() const { return m_connectionChecker; }
    bool offlineListenUploadRunning() const { return m_uploadRunning; }
    AppLinkHandler *appLinks() const { return m_appLinks; }

    // The window asked to close (close button or system).
    void onWindowClose();
    // The application's lifecycle, as the toolkit reports it.
    void didChangeAppLifecycleState(LifecycleState state);
    // The window's size or pixel ratio changed.
    void didChangeMetrics();

Q_SIGNALS:
    void closeConfirmationArmedChanged();
    // The steps after the first frame have all been started.
    void firstFrameWorkStarted();
    // A report of the connection watch has been probed again, whether or not
    // the status it acts on changed; a changed one is handled first.
    void connectionStatusChecked(bool connected);
    // A connectivity change has been handled (after its toast, if any).
    void connectionStatusHandled(bool connected);
    void offlineListenUploadStarted();

private:
    void routeChangeListener();
    void checkIfANotificationTriggeredAppLaunch();
    void initAppLinking();
    void initDesktopWindowHandler();
    void removeDesktopWindowHandler();
    void initDesktopWindowCloseCountdownTimer();
    void afterFirstFrame();
    void initAudioAndVideoPlayer();
    void initInternetConnectionListener();
    QCoro::Task<void> updateInternetConnectionStatus();
    void startOfflineListenUpload();
    QCoro::Task<void> uploadOfflineListens();
    void setWindowSize();
    void setCloseConfirmationArmed(bool armed);

    ThemeMode m_themeMode;
    QPointer<QQuickWindow> m_window;
    AppRouter *m_router = nullptr;
    QPointer<WindowManagerPlugin> m_windowManager;
    AppLinkHandler *m_appLinks = nullptr;
    QPointer<InternetConnectionChecker> m_connectionChecker;
    QMetaObject::Connection m_lifecycleConnection;
    bool m_isAppPaused = false;
    bool m_resumeGracePeriodActive = false;
    QTimer m_resumeGraceTimer;
    bool m_closeConfirmationArmed = false;
    QTimer m_closeConfirmationTimer;
    bool m_uploadRunning = false;
    bool m_handledConnectionStatus = true;
};
