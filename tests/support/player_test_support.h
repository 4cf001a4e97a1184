#pragma once
// Shared set-up of the player tests: the local platform with the player's
// routes (PlayerTestPlatform), a signed-in session, the scripted audio output
// with its own clock, and a player state back at its start between tests.

#include "support/test_registry.h"
#include "common/notifiers/app_state.h"
#include "common/notifiers/wallet_state.h"
#include "ff/window_metrics.h"
#include "common/notifiers/music_play_state.h"
#include "common/player/player_actions.h"
#include "common/player/player_hooks.h"
#include "common/player/player_state_sync_websocket_service.h"
#include "common/player/shared_player_functions.h"
#include "common/player/windows_audio_player.h"
#include "common/services/api_requests_under_way.h"
#include "common/services/api_service.h"
#include "common/services/session_state.h"
#include "ff/frame_scheduler.h"
#include "common/utils/snack_bar_helper.h"
#include "common/utils/toast_presenter.h"
#include "support/api_test_support.h"
#include "support/fake_player_socket.h"
#include "support/player_test_platform.h"
#include "support/scripted_audio_player_backend.h"
#include "support/test_views.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>

#include <memory>

namespace PlayerTestSupport {

// The scripted output of the process's one audio player (made on first use).
inline ScriptedAudioPlayerBackend *scriptedBackend()
{
    WindowsAudioPlayer &player = WindowsAudioPlayer::instance();
    if (!player.initialized()) {
        PlayerHooks::instance().createAudioPlayerBackend = [] {
            return std::unique_ptr<AudioPlayerBackend>(new ScriptedAudioPlayerBackend);
        };
        QCoro::waitFor(SharedPlayerFunctions::initAudioPlayer());
    }
    return qobject_cast<ScriptedAudioPlayerBackend *>(player.player());
}

// The player as a new process has it, with the scripted output closed.
inline void resetPlayer()
{
    ScriptedAudioPlayerBackend *backend = scriptedBackend();
    backend->close();
    backend->clearLog();
    backend->autoLoad = true;
    backend->durations.clear();
    backend->failingSources.clear();
    backend->defaultDurationMs = 30000;
    backend->reportIntervalMs = 250;
    backend->setVolume(1.0);

    PlayerActions::clearPlayQueuesAndQueueStates();
    PlayerActions::resetPlayStates();
    MusicPlayState &s = MusicPlayState::instance();
    s.setUserPlayQueue(PlayerQueue());
    s.clearCurrentSong();
    s.setShowBottomPlayer(false);
    s.setIsPlaying(false);
    s.setIsLoading(false);
    s.setIsPlayCompleted(false);
    s.setIsPlayItemFnProcessing(false);
    s.setIsMusicPlayEndedFnProcessing(false);
    s.setIsSkippingToNextSong(false);
    s.setDeleteSongFromUserPlayQueueAfterPlay(false);
    s.setPlayEntityId(QString());
    s.setPlayEntityType(std::nullopt);
    s.setOriginalPlayEntityId(QString());
    s.setOriginalPlayEntityType(std::nullopt);
    s.setLoadMoreMusicForPlayPageFn(nullptr);
    s.setSongPlayabilityCallReturnedError(false);
    s.setSongPlayabilityCallErrorMessage(QString());
    s.setNextSongOnQueuePreloaded(false);
    s.setCurrentSongDuration(PlayerDuration(0));
    s.setLastPlayerPositionWithoutNotice(PlayerDuration(0));
    s.setPlayerBgColorSongId(std::nullopt);
    s.setPlayerBackgroundPrimaryColor(MusicPlayState::defaultPlayerBackgroundColor());
    s.setCurrentVolume(1.0);
    AppState::instance().setSongPlayabilityCheckInProgress(false);
}

// Platform, session and player for one test class.
class PlayerFixture {
public:
    FakePlatform platform;
    PlayerTestPlatform data{platform};
    // The platform's player socket, which the player's progress reports open.
    std::unique_ptr<FakePlayerSocket> playerSocket;

    // In initTestCase.
    bool start()
    {
        if (!ApiTestSupport::startPlatform(platform))
            return false;
        ToastPresenter::setTimeScale(1.0);
        return true;
    }

    // In init: a signed-in user with a balance and rate known, on a page.
    // The session's tokens are never cleared between tests: work of the last
    // test that reads them late must not find them gone and log out.
    void begin()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!SessionState::isLoggingOut(), 10000);
        ApiTestSupport::storeTokens(ApiTestSupport::validJwt("a"), ApiTestSupport::validJwt("r"));
        ApiTestSupport::store(QStringLiteral("userProfileKeyword"), QStringLiteral("listener"));
        AppState::instance().setDeviceHasInternetConnection(true);
        platform.clearRoutes();
        platform.on("GET", QStringLiteral("/logout"), ScriptedReply::json(QJsonObject{{"success", true}}));
        data.clear();
        data.install();
        playerSocket = std::make_unique<FakePlayerSocket>(platform);
        TestViews::setRootNavigatorShown(true);
        TestViews::setToastHostShown(true);
        WindowMetrics::instance().setWindowSize(QSizeF(1280, 800));
        setAmounts(data.balanceUnits, data.unpaidUnits, data.plimPerMinute);
        FrameScheduler::flush();
        ToastPresenter::instance().dismiss();
        resetPlayer();
        platform.clearRequests();
    }

    // In cleanup: what the last test started in the background has finished
    // before the next one begins.
    void end()
    {
        QVERIFY(settle());
        resetPlayer();
        ToastPresenter::instance().dismiss();
        // A progress report left waiting on an open would send into the next
        // test's listen; each test opens its own connection, if any.
        QVERIFY(settle());
        QCoro::waitFor(PlayerStateSyncWebSocketService::instance().closeWebSocketConnection());
    }

    // AppState's balance, unpaid amount and rate, as the platform's loaders leave them.
    static void setAmounts(qint64 balanceUnits, qint64 unpaidUnits, double perMinute)
    {
        WalletState::instance().setPLIMBalance(QJsonValue(double(balanceUnits)));
        WalletState::instance().setUnpaidPLIMAmount(QJsonValue(double(unpaidUnits)));
        WalletState::instance().setPlimPerMinuteRate(perMinute);
    }

    ScriptedAudioPlayerBackend *backend() const { return scriptedBackend(); }

    // Until the client has no request in flight (work chained on a reply
    // sends its next request from inside the reply's end, so this waits
    // through chains too), a request still reading the session's tokens
    // counted. Work that awaits something else before it calls the client
    // can still start after: the client must be seen idle on several polls in
    // a row, and a test that asserts what such work does waits for it
    // (QTRY_*, or the request it sends) before it settles.
    static bool settle(int timeoutMs = testsupport::kWaitTimeoutMs)
    {
        int idlePolls = 0;
        const bool idle = QTest::qWaitFor([&idlePolls] {
            FrameScheduler::flush();
            QCoreApplication::processEvents();
            idlePolls = clientIdle() ? idlePolls + 1 : 0;
            return idlePolls >= 3;
        }, timeoutMs);
        FrameScheduler::flush();
        return idle;
    }
    static bool clientIdle()
    {
        return PlayerStateSyncWebSocketService::instance().progressReportsUnderWay() == 0
            && ApiTestSupport::clientIdle();
    }

    int requests(const QString &endpoint) const { return platform.requestCount(PlayerTestPlatform::path(endpoint)); }
    RecordedRequest lastRequest(const QString &endpoint) const
    {
        return platform.lastRequest(PlayerTestPlatform::path(endpoint));
    }
    bool waitForRequest(const QString &endpoint, int count = 1)
    {
        return platform.waitForRequest(PlayerTestPlatform::path(endpoint), count);
    }
};

// Ids of the songs of a queue, in order.
inline QList<qint64> songIds(const QJsonArray &queue)
{
    QList<qint64> ids;
    for (const QJsonValue &item : queue)
        ids << item.toObject().value("entity").toObject().value("id").toInteger(-1);
    return ids;
}

inline QList<qint64> songIds(const PlayerQueue &queue)
{
    QList<qint64> ids;
    for (const PlayerQueueItem &item : queue) {
        bool ok = false;
        const qint64 id = item.id().toLongLong(&ok);
        ids << (ok ? id : -1);
    }
    return ids;
}

inline qint64 currentSongId()
{
    bool ok = false;
    const qint64 id = MusicPlayState::instance().currentSongId().toLongLong(&ok);
    return ok ? id : -1;
}

// Until song `id` is loaded and its source plays (MusicPlayState's flag
// alone stays set across the load of a next song).
inline bool waitUntilPlaying(qint64 id)
{
    return QTest::qWaitFor([id] {
        ScriptedAudioPlayerBackend *out = scriptedBackend();
        return currentSongId() == id && out->hasMediaInfo()
            && out->playbackState() == AudioPlayerBackend::PlaybackState::Playing;
    }, testsupport::kWaitTimeoutMs);
}

} // namespace PlayerTestSupport
