/*
 * Ties the window, router, plugins and connectivity watch together. The constructor fills in the
 * window metrics, installs the views, makes the router and hooks up notifications, app links and
 * the close guard; the player and the connectivity watch start after the first frame. From then on
 * signals drive it: route changes go to AppState and the logs, close requests pass a two-press
 * guard, and probe results update AppState and the toasts. The lifecycle handler sets the two
 * flags that hold connectivity toasts back.
 */
#include "main/ondrix_app.h"

#include "common/firebase/fcm/fcm_service.h"
#include "common/firebase/firebase_utils.h"
#include "common/notifiers/app_state.h"
#include "ff/window_metrics.h"
#include "common/platform/native_plugins.h"
#include "common/platform/plugin_registry.h"
#include "common/player/player_actions.h"
#include "common/utils/deep_linking/app_link_handler.h"
#include "ff/frame_scheduler.h"
#include "common/utils/snack_bar_helper.h"
#include "components/nfts/view_drop/collectible_market_views.h"
#include "common/upload/qml_file_dialog.h"
#include "components/profile/upload_dropups/upload_dropup_models.h"
#include "components/settings/pages/artist_page_views.h"
#include "components/shared/dropups/dropup_views.h"
#include "components/shared/dropups/media_action_dropups/media_action_views.h"
#include "components/discover/quick_view_dropups/quick_view_dropups.h"
#include "components/shared/nav/shell_views.h"
#include "components/shared/player/player_views.h"
#include "pages/play_queue_screen/play_queue_pages.h"
#include "pages/video_player_screen/video_player_pages.h"
#include "pages/visualizer_screen/visualizer_pages.h"
#include "ff/nav/app_router.h"
#include "ff/nav/navigation.h"
#include "ff/theme_controller.h"
#include "main/app_timings.h"
#include "main/diagnostics_log.h"
#include "main/frame_marker.h"
#include "main/internet_connection_checker.h"
#include "main/player_start.h"
#include "components/home/home_map_section/home_map_section_views.h"
#include "pages/discover/vector_map_screen/vector_map_pages.h"
#include "pages/webview_route/web_view_pages.h"
#include "pages/home/home_pages.h"
#include "pages/wallet/wallet_pages.h"
#include "pages/fan_mail/fan_mail_pages.h"
#include "pages/buy_sell/buy_sell_pages.h"
#include "pages/profile/profile_pages.h"
#include "pages/settings/settings_pages.h"
#include "pages/discover/discover_pages.h"
#include "pages/library/library_pages.h"
#include "pages/nfts/nft_pages.h"
#include "components/nfts/view_drop/view_drop_views.h"
#include "pages/onboarding/onboarding_pages.h"
#include "pages/shared/reviews_screen/reviews_screen_pages.h"
#include "pages/shared/gallery_viewers/gallery_viewer_pages.h"
#include "pages/shared/song/song_pages.h"
#include "components/profile/other_dropups/artist_agreement_dropup/artist_agreement_dropup_model.h"
#include "components/profile/other_dropups/song_collaborations_dropup/song_collaborations_dropup_model.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QUrl>

namespace {

// Gives null while no registry is set; the callers below all treat their plugin as optional.
template<typename T>
T *registeredPlugin(const char *name)
{
    PluginRegistry *registry = PluginRegistry::instance();
    return registry ? registry->get<T>(QString::fromLatin1(name)) : nullptr;
}

// Anything unlisted counts as Inactive, which didChangeAppLifecycleState() ignores just as it does
// Hidden: neither sets nor clears the pause flag.
OndrixApp::LifecycleState lifecycleOf(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive:
        return OndrixApp::LifecycleState::Resumed;
    case Qt::ApplicationSuspended:
        return OndrixApp::LifecycleState::Paused;
    case Qt::ApplicationHidden:
        return OndrixApp::LifecycleState::Hidden;
    case Qt::ApplicationInactive:
    default:
        return OndrixApp::LifecycleState::Inactive;
    }
}

} // namespace

OndrixApp::OndrixApp(QQuickWindow *window, QObject *parent)
    : QObject(parent), m_themeMode(FFTheme::themeMode()), m_window(window)
{
    // The mode chosen before start-up stays until the next start.
    ThemeController::instance().setThemeMode(m_themeMode);

    // Lifecycle and window metrics.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        m_lifecycleConnection = connect(app, &QGuiApplication::applicationStateChanged, this,
                                        [this](Qt::ApplicationState s) { didChangeAppLifecycleState(lifecycleOf(s)); });
    }
    if (m_window) {
        connect(m_window, &QWindow::widthChanged, this, &OndrixApp::didChangeMetrics);
        connect(m_window, &QWindow::heightChanged, this, &OndrixApp::didChangeMetrics);
        connect(m_window, &QWindow::screenChanged, this, &OndrixApp::didChangeMetrics);
    }
    // The connections above report later changes only; this call supplies the metrics before the
    // views and the router are set up.
    didChangeMetrics();

    m_resumeGraceTimer.setSingleShot(true);
    connect(&m_resumeGraceTimer, &QTimer::timeout, this, [this] { m_resumeGracePeriodActive = false; });
    m_closeConfirmationTimer.setSingleShot(true);
    // A first close press that is not followed up expires here, and the next one starts over.
    connect(&m_closeConfirmationTimer, &QTimer::timeout, this, [this] { setCloseConfirmationArmed(false); });

    // The views are known before the first page is made.
    installViews();
    m_router = createRouter(this);
    // Made current before the steps below, because code such as AppKeys finds the router through
    // AppRouter::current().
    AppRouter::setCurrent(m_router);

    connect(m_router, &AppRouter::navigationChanged, this, &OndrixApp::routeChangeListener);
    // The router starts on its initial location; that is the first change.
    routeChangeListener();

    checkIfANotificationTriggeredAppLaunch();
    initAppLinking();
    initDesktopWindowHandler();

    FrameScheduler::afterFrame([this] { afterFirstFrame(); }, this);
}

// Runs before createRouter(), so a new group of views has to be added here to be known when the
// first page is made.
void OndrixApp::installViews()
{
    WebViewPages::install();
    OnboardingPages::install();
    ShellViews::install();
    DropupViews::install();
    UploadViews::install();
    UploadDropupViews::install();
    PlayerViews::install();
    PlayQueuePages::install();
    MediaActionViews::install();
    QuickViewDropups::install();
    ReviewsScreenPages::install();
    SongPages::install();
    GalleryViewerPages::install();
    ArtistAgreementDropupModel::install();
    SongCollaborationsDropupModel::install();
    LibraryPages::install();
    HomePages::install();
    WalletPages::install();
    FanMailPages::install();
    BuySellPages::install();
    ProfilePages::install();
    SettingsPages::install();
    HomeMapSectionViews::install();
    VectorMapPages::install();
    ViewDropViews::install();
    NFTPages::install();
    CollectibleMarketViews::install();
    VideoPlayerPages::install();
    VisualizerPages::install();
    DiscoverPages::install();
    ArtistPageViews::install();
}

OndrixApp::~OndrixApp()
{
    // Sources are cut off and the watch is stopped while this object is still whole. The checker
    // and the link handler are its children, deleted only later by the QObject destructor.
    disconnect(m_lifecycleConnection);
    if (m_router)
        disconnect(m_router, nullptr, this, nullptr);
    if (m_connectionChecker)
        m_connectionChecker->stop();
    if (m_appLinks)
        m_appLinks->listenTo(nullptr);
    removeDesktopWindowHandler();
}

// ---- router ----

void OndrixApp::routeChangeListener()
{
    // The location is read after the frame, not when the signal fires. If two changes come before
    // one frame, both callbacks see the last location: the first records it, the second returns at
    // the comparison.
    FrameScheduler::afterFrame([this] {
        const QString location = GoRouterLocation::location(m_router);
        AppState &appState = AppState::instance();
        if (location == appState.currentRouterLocation())
            return;
        appState.setCurrentRouterLocation(location);
        // A route change ends the narrow-window sheet state.
        appState.setShowingMobileDropup(false);
        DiagnosticsLog::routeChanged(location);
        FrameMarker::settle(QUrl(location).path());
    }, this);
}

// ---- notifications and app links ----

void OndrixApp::checkIfANotificationTriggeredAppLaunch()
{
    // Taken out of the pending events, so it is handled once.
    if (auto *source = registeredPlugin<RichNotificationsPlugin>(NativePluginNames::kRichNotifications))
        FCMService::processInitialAction(source);
}

void OndrixApp::initAppLinking()
{
    m_appLinks = new AppLinkHandler(this);
    // Both log calls write a fixed word; the link itself is not passed to the log.
    connect(m_appLinks, &AppLinkHandler::linkRouted, this, [] { DiagnosticsLog::event("app-link routed"); });
    if (auto *links = registeredPlugin<AppLinksPlugin>(NativePluginNames::kAppLinks)) {
        connect(links, &AppLinksPlugin::linkReceived, this, [] { DiagnosticsLog::event("app-link received"); });
        m_appLinks->listenTo(links);
    }
}

// ---- close guard ----

void OndrixApp::initDesktopWindowHandler()
{
    m_windowManager = registeredPlugin<WindowManagerPlugin>(NativePluginNames::kWindowManager);
    // Without the plugin there is no guard: onWindowClose() is not connected and closing is left
    // as it was.
    if (!m_windowManager)
        return;
    connect(m_windowManager, &WindowManagerPlugin::closeRequested, this, &OndrixApp::onWindowClose);
    // The close button now reports the request instead of closing.
    m_windowManager->setPreventClose(true);
}

void OndrixApp::removeDesktopWindowHandler()
{
    if (m_windowManager)
        disconnect(m_windowManager, nullptr, this, nullptr);
}

// Closing takes two requests: the first arms the guard and shows a toast, the second destroys the
// window. With the default 12000 ms, a press at 0 s arms, a press at 5 s quits, but a press at 13
// s instead of 5 s only arms again.
void OndrixApp::onWindowClose()
{
    if (!m_windowManager || !m_windowManager->isPreventClose())
        return;
    if (m_closeConfirmationArmed) {
        m_windowManager->destroy();
        return;
    }
    initDesktopWindowCloseCountdownTimer();
    m_windowManager->blur();
}

void OndrixApp::initDesktopWindowCloseCountdownTimer()
{
    // The flag, the toast and the timer start together after the frame, so the countdown runs from
    // when the user is told. Until then the guard is unarmed, and a further request takes the
    // first-press path again.
    FrameScheduler::afterFrame([this] {
        setCloseConfirmationArmed(true);
        DiagnosticsLog::event("close-armed");
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeInfo(), QString::fromLatin1(kQuitTitle),
                                              QString::fromLatin1(kQuitMessage), kQuitToastMs);
        m_closeConfirmationTimer.start(OndrixAppTimings::closeConfirmationMs());
    }, this);
}

void OndrixApp::setCloseConfirmationArmed(bool armed)
{
    // The signal is sent for real changes only; arming an armed guard is silent, though its caller
    // still restarts the countdown.
    if (m_closeConfirmationArmed == armed)
        return;
    m_closeConfirmationArmed = armed;
    Q_EMIT closeConfirmationArmedChanged();
}

// ---- after the first frame ----

void OndrixApp::afterFirstFrame()
{
    // The player start runs detached, so the steps after it do not wait for it to finish.
    initAudioAndVideoPlayer();
    setWindowSize();
    initInternetConnectionListener();
    Q_EMIT firstFrameWorkStarted();
}

void OndrixApp::initAudioAndVideoPlayer()
{
    FirebaseUtils::runDetached(PlayerStart::initAudioAndVideoPlayer(), "player start");
}

// ---- window metrics ----

void OndrixApp::didChangeMetrics()
{
    // The size is stored first because the orientation is worked out from the stored value.
    // Landscape needs a width strictly greater than the height: 1728x972 is Landscape, 800x800 is
    // Portrait.
    setWindowSize();
    const QSizeF size = WindowMetrics::instance().windowSize();
    WindowMetrics::instance().setDeviceOrientationWithoutNotice(size.width() > size.height() ? WindowMetrics::DeviceOrientation::Landscape
                                                                            : WindowMetrics::DeviceOrientation::Portrait);
    WindowMetrics::instance().setDeviceType(WindowMetrics::DeviceType::Desktop);
}

void OndrixApp::setWindowSize()
{
    // With no window the size stored last stays in force, and didChangeMetrics() goes on with
    // that.
    if (!m_window)
        return;
    // Logical pixels: the toolkit already divides by the pixel ratio.
    WindowMetrics::instance().setWindowSize(QSizeF(m_window->size()));
}

// ---- connectivity ----

void OndrixApp::initInternetConnectionListener()
{
    // The starting point for comparison is what AppState already holds, so the first report counts
    // as a change only if it differs from that.
    m_handledConnectionStatus = AppState::instance().deviceHasInternetConnection();
    auto *checker = new InternetConnectionChecker(this);
    m_connectionChecker = checker;
    // Has to come before start(): the status handler checks through the checker held in AppState,
    // and that check answers false while none is set.
    AppState::instance().setConnectionCheckerInstance(checker);
    // The reported bool is dropped on purpose of the check that follows: the handler probes again
    // and acts on the newer answer. Connecting before start() keeps the first report from being
    // missed.
    connect(checker, &InternetConnectionChecker::statusChanged, this,
            [this] { FirebaseUtils::runDetached(updateInternetConnectionStatus(), "connectivity change"); });
    // A null plugin is fine here; the watch then runs on its timer alone.
    checker->start(registeredPlugin<ConnectivityPlugin>(NativePluginNames::kConnectivity));
}

QCoro::Task<void> OndrixApp::updateInternetConnectionStatus()
{
    QPointer<OndrixApp> self(this);
    AppState &appState = AppState::instance();
    // Compared with the status this watch last acted on, not with AppState:
    // every other check writes AppState too, and one that saw the change
    // first would otherwise leave the offline toast up and the listens unsent.
    const bool now = co_await InternetConnectionChecker::isDeviceConnectedToInternet();
    // The object may have been destroyed during the probe, so nothing of it is used before this
    // test.
    if (!self)
        co_return;
    // A short drop ends here: if the watch reports offline but this second probe succeeds, the
    // status equals the one handled before, and no toast or upload follows.
    if (now == m_handledConnectionStatus) {
        Q_EMIT connectionStatusChecked(now);
        co_return;
    }
    // Recorded ahead of the effects below, so an overlapping run that finishes with the same
    // answer takes the early return above.
    m_handledConnectionStatus = now;
    appState.setDeviceHasInternetConnection(now);
    if (now)
        startOfflineListenUpload();
    // Old toasts go even when no new one may be shown, so an offline message does not stay up
    // after the connection is back.
    SnackBarHelper::clearSnackbars();
    // A toast needs all three: the application not paused, no grace period running and the toast
    // host shown. The status is recorded either way.
    if (!m_isAppPaused && !m_resumeGracePeriodActive && Navigation::instance().isShown(Navigation::kToastHost)) {
        if (now) {
            SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeGreen(), QVariant(),
                                                  QString::fromLatin1(kConnectedMessage), kConnectedToastMs);
        } else {
            SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeError(), QVariant(),
                                                  QString::fromLatin1(kOfflineMessage), kOfflineToastMs);
        }
    } else if (m_resumeGracePeriodActive && !now) {
        // Offline during the grace period brings another check instead of a toast. Its answer is
        // stored in AppState and does not come back through this method.
        FirebaseUtils::runDetached(InternetConnectionChecker::isDeviceConnectedToInternet(), "connectivity check");
    }
    Q_EMIT connectionStatusHandled(now);
    Q_EMIT connectionStatusChecked(now);
}

void OndrixApp::startOfflineListenUpload()
{
    // One upload at a time: a return of the connection during a running
    // upload starts no second one.
    if (m_uploadRunning)
        return;
    FirebaseUtils::runDetached(uploadOfflineListens(), "offline listen upload");
}

QCoro::Task<void> OndrixApp::uploadOfflineListens()
{
    QPointer<OndrixApp> self(this);
    // The task runs at once up to its first co_await, so the flag is up before
    // startOfflineListenUpload() returns and a second call sees it.
    m_uploadRunning = true;
    Q_EMIT offlineListenUploadStarted();
    // Its destructor lowers the flag when the coroutine ends, by an exception as well as normally;
    // otherwise one failed upload would block all later ones. The QPointer makes it do nothing
    // once the application object is gone.
    struct Done {
        QPointer<OndrixApp> app;
        ~Done()
        {
            if (app)
                app->m_uploadRunning = false;
        }
    } done{self};
    co_await PlayerActions::uploadOfflineListenRecordsToAPI();
}

// ---- lifecycle ----

void OndrixApp::didChangeAppLifecycleState(LifecycleState state)
{
    switch (state) {
    case LifecycleState::Paused:
        // Pausing holds back toasts only: the probes go on, and status changes are still recorded
        // and acted on.
        m_isAppPaused = true;
        break;
    case LifecycleState::Resumed:
        m_isAppPaused = false;
        // Raised before the check starts, so a status change handled while that check runs already
        // falls within the grace period.
        m_resumeGracePeriodActive = true;
        FirebaseUtils::runDetached(InternetConnectionChecker::isDeviceConnectedToInternet(), "connectivity check");
        // A further resume restarts the timer: with 10000 ms, resumes at 0 and 4 s keep toasts
        // back until 14 s.
        m_resumeGraceTimer.start(OndrixAppTimings::resumeGracePeriodMs());
        break;
    default:
        break;
    }
}
