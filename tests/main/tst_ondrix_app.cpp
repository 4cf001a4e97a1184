// The root object against stand-in native services and the fake platform:
// route and window tracking, app links after the splash screen, the launch
// notification, the close confirmation, the work after the first frame and
// the connectivity watch with its toasts and offline listen uploads.

#include "support/test_registry.h"
#include "support/test_views.h"
#include "support/error_capture.h"
#include "common/firebase/error_log.h"
#include "common/notifiers/app_state.h"
#include "ff/window_metrics.h"
#include "common/platform/plugin_registry.h"
#include "common/player/player_actions.h"
#include "common/player/player_hooks.h"
#include "common/player/player_state_sync_websocket_service.h"
#include "common/player/windows_audio_player.h"
#include "common/services/endpoints.h"
#include "common/utils/deep_linking/app_link_handler.h"
#include "common/utils/session_utils.h"
#include "ff/frame_scheduler.h"
#include "common/utils/snack_bar_helper.h"
#include "common/utils/toast_presenter.h"
#include "ff/nav/app_router.h"
#include "main/app_timings.h"
#include "main/internet_connection_checker.h"
#include "main/ondrix_app.h"

#include "support/api_test_support.h"
#include "support/fake_native_plugins.h"
#include "support/fake_platform.h"
#include "support/fake_player_socket.h"

#include <QCoroSignal>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

#include <chrono>
#include <memory>
#include <stdexcept>

namespace {

bool toastShows(const QString &message)
{
    const ToastPresenter &toast = ToastPresenter::instance();
    return toast.isVisible() && toast.message() == message;
}

} // namespace

// The cases run in order: the first two before the splash screen has
// completed, the first one before the process's audio player exists.
class OndrixAppTest : public QObject {
    Q_OBJECT

private:
    FakePlatform m_platform;
    // Offline: the probe's connection closes without an answer.
    bool m_probeDropped = false;
    std::unique_ptr<PluginRegistry> m_registry;
    FakeNativePlugins m_plugins;
    QQuickWindow m_window;
    std::unique_ptr<OndrixApp> m_app;
    std::unique_ptr<FakePlayerSocket> m_playerSocket;
    // Asks for the audio output made at the player's start.
    int m_audioOutputsAsked = 0;

    OndrixApp *startApp()
    {
        m_app = std::make_unique<OndrixApp>(&m_window);
        return m_app.get();
    }

    static QString listenEndPath() { return QUrl(PlayerEndpoints::recordSongListenOrVideoPlayEnd()).path(); }
    // The platform's answer to an accepted listen: the balance left.
    static ScriptedReply acceptedListenEnd()
    {
        return ScriptedReply::json(QJsonObject{{"success", true}, {"balance", qint64(99900000000)}});
    }
    // A 40-second listen of the song, recorded while offline.
    static void storeOfflineListen(int songId)
    {
        const QJsonObject record =
            PlayerActions::buildListenEndRecord(songId, 40, QJsonValue::Null, std::chrono::system_clock::now());
        QVERIFY(ApiTestSupport::await(PlayerActions::recordListenEndToOfflineStorage(record)));
    }
    // The songs of the listens still stored offline, in order.
    static QList<int> offlineListens()
    {
        QList<int> songs;
        for (const QJsonValue &record : ApiTestSupport::await(PlayerActions::getListOfOfflineListens()))
            songs << record.toObject().value(QStringLiteral("song_id")).toInt();
        return songs;
    }

    void goOffline() { m_probeDropped = true; }
    void goOnline() { m_probeDropped = false; }

private slots:
    void initTestCase()
    {
        QVERIFY(ApiTestSupport::startPlatform(m_platform));
        m_platform.on("GET", "/", [this](const RecordedRequest &) {
            ScriptedReply reply = ScriptedReply::text("", 200);
            if (m_probeDropped)
                reply.dropped();
            return reply;
        });
        // A stored session: the player socket opens after each first frame.
        ApiTestSupport::storeTokens(ApiTestSupport::validJwt("access"), ApiTestSupport::validJwt());
        ApiTestSupport::store(QStringLiteral("userProfileKeyword"), QStringLiteral("mykw"));
        m_playerSocket = std::make_unique<FakePlayerSocket>(m_platform);
        // The machine has no audio device.
        PlayerHooks::instance().createAudioPlayerBackend = [this]() -> std::unique_ptr<AudioPlayerBackend> {
            ++m_audioOutputsAsked;
            throw std::runtime_error("no audio device");
        };
        QCOMPARE(OndrixAppTimings::closeConfirmationMs(), 12000);
        QCOMPARE(OndrixAppTimings::connectivityCheckIntervalMs(), 2000);
        QCOMPARE(OndrixAppTimings::connectivityProbeTimeoutMs(), 10000);
        QCOMPARE(OndrixAppTimings::resumeGracePeriodMs(), 10000);
        OndrixAppTimings::setCloseConfirmationMs(150);
        OndrixAppTimings::setConnectivityCheckIntervalMs(20);
        OndrixAppTimings::setResumeGracePeriodMs(150);
        AppLinkTimings::setRetryIntervalMs(10);
        m_window.resize(1300, 800);
        QVERIFY(!AppState::instance().splashScreenLoadCompleted());
    }

    void init()
    {
        m_registry = std::make_unique<PluginRegistry>();
        m_plugins = FakeNativePlugins::install(m_registry.get());
        TestViews::setRootNavigatorShown(true);
        TestViews::setToastHostShown(true);
        AppState::instance().setDeviceHasInternetConnection(true);
        goOnline();
        FrameScheduler::flush();
    }

    void cleanup()
    {
        m_app.reset();
        FrameScheduler::flush();
        ToastPresenter::instance().dismiss();
        PluginRegistry::setInstance(nullptr);
        m_registry.reset();
    }

    void cleanupTestCase()
    {
        QCoro::waitFor(PlayerStateSyncWebSocketService::instance().closeWebSocketConnection());
        QCoro::waitFor(SecureStorageService::clearAllData());
    }

    // The player starts after the first frame, once; a failing start is
    // recorded and changes nothing else.
    void playersStartAfterTheFirstFrame()
    {
        ErrorCapture errors;
        QVERIFY(!WindowsAudioPlayer::instance().initialized());

        OndrixApp *app = startApp();
        QSignalSpy started(app, &OndrixApp::firstFrameWorkStarted);
        QCOMPARE(m_audioOutputsAsked, 0);
        QVERIFY(!app->connectionChecker());
        FrameScheduler::flush();
        QCOMPARE(started.count(), 1);
        QCOMPARE(m_audioOutputsAsked, 1);
        QVERIFY(WindowsAudioPlayer::instance().initialized());
        QVERIFY(app->connectionChecker());
        QCOMPARE(AppState::instance().connectionChecker(), app->connectionChecker());
        QVERIFY(app->connectionChecker()->isWatching());

        QVERIFY(errors.text().contains("player start: no audio device"));

        FrameScheduler::flush();
        QCOMPARE(m_audioOutputsAsked, 1);
    }

    void appLinksWaitForTheSplashScreen()
    {
        OndrixApp *app = startApp();
        FrameScheduler::flush();
        QCOMPARE(app->router()->location(), QStringLiteral("/SplashScreen"));

        m_plugins.appLinks->hand(URLLinks::baseUrl() + QStringLiteral("/@artistkw"));
        FrameScheduler::flush();
        QCOMPARE(app->appLinks()->waitingCount(), 1);
        QCOMPARE(app->router()->location(), QStringLiteral("/SplashScreen"));

        AppState::instance().setSplashScreenLoadCompleted();
        QTRY_COMPARE_WITH_TIMEOUT(app->router()->location(), QStringLiteral("/ProfileScreen"), testsupport::kWaitTimeoutMs);
        QCOMPARE(app->router()->topPage()->queryParameters,
                 QueryParams({{QStringLiteral("profileKeyword"), QStringLiteral("artistkw")}}));
        QTRY_COMPARE(AppState::instance().currentRouterLocation(), QStringLiteral("/ProfileScreen"));

        // Once the splash screen has completed, a link is routed after the next frame.
        m_plugins.appLinks->hand(URLLinks::baseUrl() + QStringLiteral("/@otherkw"));
        QCOMPARE(app->router()->topPage()->queryParameters.value(0).second, QStringLiteral("artistkw"));
        QTRY_COMPARE_WITH_TIMEOUT(app->router()->topPage()->queryParameters.value(0).second,
                                  QStringLiteral("otherkw"), 5000);
    }

    void routerAndWindowKeptInAppState()
    {
        AppState &state = AppState::instance();
        OndrixApp *app = startApp();
        QCOMPARE(AppRouter::current(), app->router());
        FrameScheduler::flush();
        QCOMPARE(state.currentRouterLocation(), QStringLiteral("/SplashScreen"));
        QCOMPARE(WindowMetrics::instance().windowSize(), QSizeF(1300, 800));
        QCOMPARE(WindowMetrics::instance().deviceOrientation(), WindowMetrics::DeviceOrientation::Landscape);
        QCOMPARE(WindowMetrics::instance().deviceType(), WindowMetrics::DeviceType::Desktop);

        // A route change ends the narrow-window sheet state; the same route again does not.
        state.setShowingMobileDropup(true);
        app->router()->pushNamed(QStringLiteral("ProfileScreen"), {{QStringLiteral("profileKeyword"), QStringLiteral("a")}});
        QCOMPARE(state.currentRouterLocation(), QStringLiteral("/SplashScreen")); // after the frame
        FrameScheduler::flush();
        QCOMPARE(state.currentRouterLocation(), QStringLiteral("/ProfileScreen"));
        QVERIFY(!state.showingMobileDropup());
        state.setShowingMobileDropup(true);
        app->router()->pushNamed(QStringLiteral("ProfileScreen"), {{QStringLiteral("profileKeyword"), QStringLiteral("b")}});
        FrameScheduler::flush();
        QVERIFY(state.showingMobileDropup());
        state.setShowingMobileDropup(false);

        // Resizing: stored at once, told after the frame.
        QSignalSpy sized(&WindowMetrics::instance(), &WindowMetrics::windowSizeChanged);
        m_window.resize(700, 900);
        QCOMPARE(WindowMetrics::instance().windowSize(), QSizeF(700, 900));
        QCOMPARE(WindowMetrics::instance().deviceOrientation(), WindowMetrics::DeviceOrientation::Portrait);
        QCOMPARE(sized.count(), 0);
        FrameScheduler::flush();
        QVERIFY(sized.count() >= 1);
        m_window.resize(1300, 800);
        FrameScheduler::flush();
    }

    // The logout's check of the page on screen reads the application's own
    // router, and only while its root page stack is up.
    void logoutReadsTheAppsRouter()
    {
        OndrixApp *app = startApp();
        QCOMPARE(AppRouter::current(), app->router());
        QCOMPARE(app->router()->location(), QStringLiteral("/SplashScreen"));
        QVERIFY(Utils::isOnAnOnboardingPage());
        TestViews::setRootNavigatorShown(false);
        QVERIFY(!Utils::isOnAnOnboardingPage());
        TestViews::setRootNavigatorShown(true);
        QVERIFY(app->router()->goNamed(QStringLiteral("WalletScreen")));
        QVERIFY(!Utils::isOnAnOnboardingPage());
        QVERIFY(app->router()->goNamed(QStringLiteral("WelcomeScreen")));
        QVERIFY(Utils::isOnAnOnboardingPage());
        m_app.reset();
        QCOMPARE(AppRouter::current(), nullptr);
        QVERIFY(!Utils::isOnAnOnboardingPage());
    }

    void launchNotificationHandledOnce()
    {
        NotificationAction action;
        action.id = 4;
        action.payload = NotificationPayload{{QStringLiteral("type_of_message"), QStringLiteral("bought_token")},
                                             {QStringLiteral("data_payload"), QStringLiteral("{}")}};
        m_plugins.richNotifications->launchAction = action;
        OndrixApp *app = startApp();
        QCOMPARE(m_plugins.richNotifications->takeCount, 1);
        QTRY_COMPARE_WITH_TIMEOUT(app->router()->location(), QStringLiteral("/WalletScreen"), testsupport::kWaitTimeoutMs);
        QVERIFY(!m_plugins.richNotifications->launchAction);
    }

    void closeAsksFirstThenQuits()
    {
        OndrixApp *app = startApp();
        FakeWindowManagerPlugin *wm = m_plugins.windowManager;
        QVERIFY(wm->preventClose);

        wm->pressClose();
        QVERIFY(!app->closeConfirmationArmed()); // armed after the frame
        // The first close takes the focus from the window at once.
        QCOMPARE(wm->blurCount, 1);
        QCOMPARE(wm->calls.last(), QStringLiteral("blur"));
        FrameScheduler::flush();
        QVERIFY(app->closeConfirmationArmed());
        QCOMPARE(wm->destroyCount, 0);
        const ToastPresenter &toast = ToastPresenter::instance();
        QVERIFY(toast.isVisible());
        QCOMPARE(toast.title(), QStringLiteral("Quit app"));
        QCOMPARE(toast.message(), QStringLiteral("To completely quit app, please click close button again"));
        QCOMPARE(toast.durationMs(), 12000);
        QCOMPARE(toast.kind(), SnackBarType::typeInfo());

        // The arming runs out: the next press warns again.
        QTRY_VERIFY(!app->closeConfirmationArmed());
        ToastPresenter::instance().dismiss();
        wm->pressClose();
        FrameScheduler::flush();
        QVERIFY(app->closeConfirmationArmed());
        QVERIFY(toast.isVisible());
        QCOMPARE(wm->destroyCount, 0);

        QCOMPARE(wm->blurCount, 2);

        // A second press while armed quits.
        wm->pressClose();
        QCOMPARE(wm->destroyCount, 1);
        QCOMPARE(wm->blurCount, 2);

        // Without the interception the request is not ours to answer.
        wm->pressClose();
        FrameScheduler::flush();
        QCOMPARE(wm->destroyCount, 1);
    }

    void connectionLossAndReturnShowToastsAndUpload()
    {
        // A listen recorded offline; the platform takes it only when the test says.
        storeOfflineListen(11);
        m_platform.on("POST", listenEndPath(), acceptedListenEnd().held());
        m_platform.clearRequests();
        const auto uploads = [this] { return m_platform.requestCount(listenEndPath()); };
        OndrixApp *app = startApp();
        QSignalSpy handled(app, &OndrixApp::connectionStatusHandled);
        QSignalSpy checked(app, &OndrixApp::connectionStatusChecked);
        FrameScheduler::flush();
        // Online at start: the first report changes nothing.
        QTRY_COMPARE(app->connectionChecker()->lastStatus(), std::optional<bool>(true));
        QTRY_COMPARE(checked.count(), 1);
        QCOMPARE(handled.count(), 0);
        QCOMPARE(m_platform.lastRequest(QStringLiteral("/")).method, QByteArray("HEAD"));

        goOffline();
        QTRY_COMPARE(handled.count(), 1);
        QVERIFY(!AppState::instance().deviceHasInternetConnection());
        QTRY_VERIFY(toastShows(QStringLiteral("No internet connection")));
        QCOMPARE(ToastPresenter::instance().durationMs(), 6000000);
        QVERIFY(!ToastPresenter::instance().hasTitle());
        QCOMPARE(ToastPresenter::instance().kind(), SnackBarType::typeError());
        QCOMPARE(uploads(), 0);

        goOnline();
        QTRY_COMPARE(handled.count(), 2);
        QVERIFY(AppState::instance().deviceHasInternetConnection());
        QTRY_VERIFY(toastShows(QStringLiteral("Connection established")));
        QCOMPARE(ToastPresenter::instance().durationMs(), 3000);
        QCOMPARE(ToastPresenter::instance().kind(), SnackBarType::typeGreen());
        QVERIFY(app->offlineListenUploadRunning());
        QVERIFY(m_platform.waitForHeld(1));
        QCOMPARE(uploads(), 1);
        QCOMPARE(m_platform.lastRequest(listenEndPath()).field("song_id"), QStringLiteral("11"));

        // The connection drops and returns while the upload still runs: no second one.
        goOffline();
        QTRY_COMPARE(handled.count(), 3);
        goOnline();
        QTRY_COMPARE(handled.count(), 4);
        QCOMPARE(uploads(), 1);

        m_platform.releaseHeld();
        QTRY_VERIFY(!app->offlineListenUploadRunning());
        QCOMPARE(offlineListens(), QList<int>());
        // A listen recorded offline later goes with the next return.
        storeOfflineListen(12);
        goOffline();
        QTRY_COMPARE(handled.count(), 5);
        goOnline();
        QTRY_COMPARE(handled.count(), 6);
        QVERIFY(m_platform.waitForHeld(1));
        QCOMPARE(uploads(), 2);
        QCOMPARE(m_platform.lastRequest(listenEndPath()).field("song_id"), QStringLiteral("12"));
        m_platform.releaseHeld();
        QTRY_VERIFY(!app->offlineListenUploadRunning());
        QCOMPARE(offlineListens(), QList<int>());
    }

    void noToastsWhilePausedOrJustResumed()
    {
        OndrixApp *app = startApp();
        QSignalSpy handled(app, &OndrixApp::connectionStatusHandled);
        QSignalSpy checked(app, &OndrixApp::connectionStatusChecked);
        FrameScheduler::flush();
        QTRY_COMPARE(app->connectionChecker()->lastStatus(), std::optional<bool>(true));
        // The watch's first report is probed again too before the network changes.
        QTRY_COMPARE(checked.count(), 1);

        app->didChangeAppLifecycleState(OndrixApp::LifecycleState::Paused);
        QVERIFY(app->isAppPaused());
        goOffline();
        QTRY_COMPARE(handled.count(), 1);
        FrameScheduler::flush();
        QVERIFY(!ToastPresenter::instance().isVisible());
        QVERIFY(!AppState::instance().deviceHasInternetConnection());

        // Resumed: the grace period holds the toast back, and a loss is probed
        // once more. It lasts longer than any of the steps below can take.
        OndrixAppTimings::setResumeGracePeriodMs(600000);
        app->didChangeAppLifecycleState(OndrixApp::LifecycleState::Resumed);
        QVERIFY(!app->isAppPaused());
        QVERIFY(app->resumeGracePeriodActive());
        goOnline();
        QTRY_COMPARE(handled.count(), 2);
        goOffline();
        const int probesBefore = m_platform.requestCount(QStringLiteral("/"));
        QTRY_COMPARE(handled.count(), 3);
        FrameScheduler::flush();
        QVERIFY(!ToastPresenter::instance().isVisible());
        QVERIFY(m_platform.requestCount(QStringLiteral("/")) > probesBefore);

        // After the grace period the next change shows its toast. A resume
        // starts it again, here a short one.
        OndrixAppTimings::setResumeGracePeriodMs(150);
        app->didChangeAppLifecycleState(OndrixApp::LifecycleState::Resumed);
        QTRY_VERIFY(!app->resumeGracePeriodActive());
        goOnline();
        QTRY_VERIFY(toastShows(QStringLiteral("Connection established")));

        // Other lifecycle states change nothing.
        app->didChangeAppLifecycleState(OndrixApp::LifecycleState::Inactive);
        app->didChangeAppLifecycleState(OndrixApp::LifecycleState::Hidden);
        QVERIFY(!app->isAppPaused());
        QVERIFY(!app->resumeGracePeriodActive());
        OndrixAppTimings::setResumeGracePeriodMs(150);
    }

    // Another check (a resume, a screen asking) that sees the return first
    // must not swallow the watch's own handling of it.
    void returnSeenFirstByAnotherCheckStillHandled()
    {
        storeOfflineListen(13);
        m_platform.on("POST", listenEndPath(), acceptedListenEnd());
        m_platform.clearRequests();
        OndrixApp *app = startApp();
        QSignalSpy handled(app, &OndrixApp::connectionStatusHandled);
        QSignalSpy checked(app, &OndrixApp::connectionStatusChecked);
        FrameScheduler::flush();
        QTRY_COMPARE(app->connectionChecker()->lastStatus(), std::optional<bool>(true));
        // The watch's first report is probed again too before the network changes.
        QTRY_COMPARE(checked.count(), 1);
        goOffline();
        QTRY_VERIFY(toastShows(QStringLiteral("No internet connection")));
        QCOMPARE(handled.count(), 1);

        // Stop the watch, let another check see the return, then resume the watch.
        app->connectionChecker()->stop();
        goOnline();
        // A probe still closing from the offline spell may fail the first
        // check on a loaded machine; the check is asked until it sees the return.
        QTRY_VERIFY(ApiTestSupport::await(InternetConnectionChecker::isDeviceConnectedToInternet()));
        QVERIFY(AppState::instance().deviceHasInternetConnection());
        app->connectionChecker()->start();
        QTRY_COMPARE(handled.count(), 2);
        QTRY_VERIFY(toastShows(QStringLiteral("Connection established")));
        QTRY_COMPARE(offlineListens(), QList<int>());
        QCOMPARE(m_platform.requestCount(listenEndPath()), 1);
        QCOMPARE(m_platform.lastRequest(listenEndPath()).field("song_id"), QStringLiteral("13"));
    }

    void noConnectivityToastBeforeTheToastHostExists()
    {
        TestViews::setToastHostShown(false);
        OndrixApp *app = startApp();
        QSignalSpy handled(app, &OndrixApp::connectionStatusHandled);
        FrameScheduler::flush();
        goOffline();
        QTRY_COMPARE(handled.count(), 1);
        FrameScheduler::flush();
        QVERIFY(!ToastPresenter::instance().isVisible());
        QVERIFY(!AppState::instance().deviceHasInternetConnection());
    }
};

ONDRIX_TEST_MAIN(OndrixAppTest)
#include "tst_ondrix_app.moc"
