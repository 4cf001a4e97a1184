// The player-state socket against the local platform: the last song is
// restored paused at its position, progress goes out only while a listen
// plays and every 3 whole seconds of movement, the connection comes back
// 3 s after an error, one connection carries everything, and the access
// token travels in the address but never into a log.

#include "support/test_registry.h"
#include "common/firebase/error_log.h"
#include "common/notifiers/music_play_state.h"
#include "common/player/audio_player_backend.h"
#include "common/player/player_actions.h"
#include "common/player/player_hooks.h"
#include "common/player/player_state_sync_websocket_service.h"
#include "common/player/shared_player_functions.h"
#include "common/services/api_service.h"
#include "common/services/session_state.h"
#include "common/utils/session_utils.h"
#include "ff/frame_scheduler.h"
#include "support/api_test_support.h"
#include "support/fake_player_socket.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <optional>

using namespace ApiTestSupport;

namespace {

// An audio output on the test's clock: a source loads on the next event-loop
// turn (a seek asked for meanwhile is held until then), and the position
// moves only when the test says so.
class ClockedAudioBackend : public AudioPlayerBackend {
public:
    static inline ClockedAudioBackend *current = nullptr;
    ClockedAudioBackend() { current = this; }
    ~ClockedAudioBackend() override { current = nullptr; }

    void open(const QString &source) override
    {
        close();
        m_source = source;
        setLoading(true);
        QTimer::singleShot(0, this, [this, source] {
            if (m_source == source && m_loading)
                finishLoad();
        });
    }
    void play() override
    {
        if (m_source.isEmpty())
            return;
        if (m_loading)
            m_playWhenLoaded = true;
        else
            setState(PlaybackState::Playing);
    }
    void pause() override
    {
        m_playWhenLoaded = false;
        if (!m_source.isEmpty())
            setState(PlaybackState::Paused);
    }
    void seekTo(qint64 ms) override
    {
        if (m_source.isEmpty())
            return;
        if (m_loading)
            m_heldSeek = ms;
        else
            moveTo(ms);
    }
    void close() override
    {
        const bool had = m_hasInfo;
        m_source.clear();
        m_hasInfo = false;
        m_position = 0;
        m_heldSeek.reset();
        m_playWhenLoaded = false;
        setLoading(false);
        if (had)
            Q_EMIT mediaInfoChanged();
        setState(PlaybackState::Closed);
    }
    void setVolume(double volume) override
    {
        m_volume = qBound(0.0, volume, 1.0);
        Q_EMIT volumeChanged(m_volume);
    }
    bool hasMediaInfo() const override { return m_hasInfo; }
    qint64 durationMs() const override { return m_hasInfo ? kDurationMs : 0; }
    qint64 positionMs() const override { return m_hasInfo ? m_position : 0; }
    PlaybackState playbackState() const override { return m_state; }
    bool isLoading() const override { return m_loading; }
    double volume() const override { return m_volume; }

    QString source() const { return m_source; }
    // The clock: the loaded source reports `ms`.
    void moveTo(qint64 ms)
    {
        if (!m_hasInfo)
            return;
        m_position = qBound<qint64>(0, ms, kDurationMs);
        Q_EMIT positionChanged(m_position);
    }

    static constexpr qint64 kDurationMs = 180000;

private:
    void finishLoad()
    {
        m_hasInfo = true;
        setLoading(false);
        Q_EMIT mediaInfoChanged();
        if (m_heldSeek)
            moveTo(*m_heldSeek);
        m_heldSeek.reset();
        if (m_playWhenLoaded)
            setState(PlaybackState::Playing);
    }
    void setLoading(bool loading)
    {
        if (m_loading == loading)
            return;
        m_loading = loading;
        Q_EMIT loadingChanged(loading);
    }
    void setState(PlaybackState state)
    {
        if (m_state == state)
            return;
        m_state = state;
        Q_EMIT playbackStateChanged(state);
    }

    QString m_source;
    bool m_loading = false;
    bool m_hasInfo = false;
    bool m_playWhenLoaded = false;
    qint64 m_position = 0;
    std::optional<qint64> m_heldSeek;
    PlaybackState m_state = PlaybackState::Closed;
    double m_volume = 1.0;
};

QJsonObject lastSong()
{
    return QJsonObject{{"id", 702},
                       {"title", "Night Drive"},
                       {"artistName", "Nova Lumen"},
                       {"path", "/media/last.wav"},
                       {"gate_denied", false},
                       {"first_stream_options", "free"}};
}

// Every message of the process while it lives.
struct MessageCapture {
    static inline QStringList *messages = nullptr;
    static inline QtMessageHandler previous = nullptr;
    QStringList captured;
    MessageCapture()
    {
        messages = &captured;
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
            if (messages)
                messages->append(text);
            if (previous)
                previous(type, context, text);
        });
    }
    ~MessageCapture()
    {
        qInstallMessageHandler(previous);
        messages = nullptr;
    }
};

PlayerStateSyncWebSocketService &service()
{
    return PlayerStateSyncWebSocketService::instance();
}

MusicPlayState &state()
{
    return MusicPlayState::instance();
}

} // namespace

class TestPlayerStateSyncWebSocketService : public QObject {
    Q_OBJECT

    FakePlatform m_platform;
    std::unique_ptr<FakePlayerSocket> m_socket;
    QString m_token;
    QString m_refreshToken;

    void servePlayer()
    {
        m_platform.on("GET", "/api/v1/music/player/song-play-data",
                      ScriptedReply::json(QJsonObject{{"success", true}, {"song", lastSong()}}));
        m_platform.on("POST", "/api/v1/music/player/initiate-listen-record",
                      ScriptedReply::json(QJsonObject{{"success", true}, {"listen_id", 5001}}));
        m_platform.on("GET", "/media/last.wav", ScriptedReply::text("RIFF", 200, "audio/wav"));
    }

    // Connects and waits for the last-state reply to be dealt with.
    bool openAndRestore(bool expectRestored)
    {
        QSignalSpy handled(&service(), &PlayerStateSyncWebSocketService::lastPlayerStateHandled);
        await(service().openWebSocketConnection());
        if (!service().isConnected()) {
            qWarning("not connected");
            return false;
        }
        if (handled.isEmpty() && !handled.wait(5000)) {
            qWarning("nothing handled; %d last-state requests", m_socket->lastStateRequests());
            return false;
        }
        return handled.first().first().toBool() == expectRestored;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startPlatform(m_platform));
        resetSession(m_platform);
        m_token = makeJwt(3600, "player-socket-user");
        m_refreshToken = validJwt();
        PlayerHooks::instance().createAudioPlayerBackend = [] { return std::make_unique<ClockedAudioBackend>(); };
        PlayerStateSyncWebSocketService::install();
        await(SharedPlayerFunctions::initAudioPlayer());
        QVERIFY(ClockedAudioBackend::current);
    }

    void init()
    {
        await(service().closeWebSocketConnection());
        // No song first: the stop then records no listen end that would
        // still be asking for a token while the stores are cleared.
        state().setCurrentSong(QJsonValue::Null);
        await(SharedPlayerFunctions::stop());
        PlayerActions::resetPlayStates();
        PlayerActions::clearPlayQueuesAndQueueStates();
        state().setUserPlayQueue(QJsonArray());
        state().setIsPlaying(false);
        // The stores keep the session: requests the player started in the
        // background would otherwise find no token and log out.
        QTRY_VERIFY_WITH_TIMEOUT(!SessionState::isLoggingOut(), 10000);
        m_platform.clearRoutes();
        m_platform.clearRequests();
        m_platform.clearFrames();
        m_platform.on("GET", QStringLiteral("/logout"), ScriptedReply::json(QJsonObject{{"success", true}}));
        m_socket = std::make_unique<FakePlayerSocket>(m_platform);
        storeTokens(m_token, m_refreshToken);
        servePlayer();
        QTRY_VERIFY(m_platform.sockets(FakePlayerSocket::kPath).isEmpty());
    }

    void cleanupTestCase() { await(service().closeWebSocketConnection()); }

    // ---- the last state ----

    void restoresTheLastSongPausedAtItsPosition()
    {
        m_socket->setLastState(FakePlayerSocket::lastStateReply(702, 42));
        QVERIFY(openAndRestore(true));

        QCOMPARE(m_socket->lastStateRequests(), 1);
        QCOMPARE(state().currentSongId(), QJsonValue(702));
        QVERIFY(!state().isPlaying());
        ClockedAudioBackend *player = ClockedAudioBackend::current;
        QVERIFY(player->source().endsWith("/media/last.wav"));
        QTRY_COMPARE(player->positionMs(), qint64(42000));
        QVERIFY(player->playbackState() != AudioPlayerBackend::PlaybackState::Playing);

        const RecordedRequest playData = m_platform.lastRequest("/api/v1/music/player/song-play-data");
        QCOMPARE(playData.queryValue("songid"), QStringLiteral("702"));
        QCOMPARE(playData.header("Authorization"), "Bearer " + m_token.toUtf8());

        // Play goes on from there.
        await(SharedPlayerFunctions::play());
        QCOMPARE(player->playbackState(), AudioPlayerBackend::PlaybackState::Playing);
        player->moveTo(43000);
        QCOMPARE(state().lastPlayerPosition(), PlayerTime::fromSeconds(43));
    }

    void lastStatesThatLoadNothing_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<bool>("refusePlayData");
        QTest::addColumn<int>("playDataRequests");
        QTest::newRow("no position") << FakePlayerSocket::lastStateReply(703, QJsonValue::Null) << false << 0;
        QTest::newRow("an album") << FakePlayerSocket::lastStateReply(703, 10, "album") << false << 0;
        QTest::newRow("no state") << QJsonObject{{"is_player_state_message", true}, {"success", false}} << false << 0;
        QTest::newRow("song refused") << FakePlayerSocket::lastStateReply(703, 10) << true << 1;
    }
    void lastStatesThatLoadNothing()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(bool, refusePlayData);
        QFETCH(int, playDataRequests);
        m_socket->setLastState(reply);
        if (refusePlayData) {
            m_platform.on("GET", "/api/v1/music/player/song-play-data",
                          ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Not available."}}, 400));
        }
        QVERIFY(openAndRestore(false));
        QVERIFY(!state().hasCurrentSong());
        int asked = 0; // the player's own checks of earlier songs may still be under way
        for (const RecordedRequest &r : m_platform.requests("/api/v1/music/player/song-play-data"))
            asked += r.queryValue("songid") == QLatin1String("703") ? 1 : 0;
        QCOMPARE(asked, playDataRequests);
    }

    void framesOfOtherKindsChangeNothing()
    {
        QVERIFY(openAndRestore(false)); // no state
        QSignalSpy handled(&service(), &PlayerStateSyncWebSocketService::lastPlayerStateHandled);
        m_platform.sendFrame(FakePlayerSocket::kPath, "not json");
        m_platform.sendFrame(FakePlayerSocket::kPath, "{\"listen_data\":{\"entity_type\":\"song\",\"entity_id\":704}}");
        m_platform.sendFrame(FakePlayerSocket::kPath, "[1,2]");
        // A player-state message sent after them is the first one dealt with.
        m_platform.sendFrame(FakePlayerSocket::kPath,
                             QJsonDocument(FakePlayerSocket::lastStateReply(704, QJsonValue::Null)).toJson());
        QVERIFY(handled.wait(5000));
        QCOMPARE(handled.size(), 1);
        QVERIFY(!state().hasCurrentSong());
        for (const RecordedRequest &r : m_platform.requests("/api/v1/music/player/song-play-data"))
            QVERIFY(r.queryValue("songid") != QLatin1String("704"));
    }

    void aSongStartedMeanwhileStays()
    {
        m_socket->setLastState(FakePlayerSocket::lastStateReply(702, 42));
        m_platform.on("GET", "/api/v1/music/player/song-play-data",
                      ScriptedReply::json(QJsonObject{{"success", true}, {"song", lastSong()}}).held());
        QSignalSpy handled(&service(), &PlayerStateSyncWebSocketService::lastPlayerStateHandled);
        await(service().openWebSocketConnection());
        QVERIFY(m_platform.waitForHeld(1));
        const QJsonObject chosen{{"id", 9}, {"title", "Chosen"}, {"path", "/media/chosen.wav"}};
        state().setCurrentSong(chosen);
        m_platform.releaseHeld();
        QVERIFY(handled.wait(5000));
        QCOMPARE(handled.first().first().toBool(), false);
        QCOMPARE(state().currentSongId(), QJsonValue(9));
    }

    void noLastStateRequestWithASongLoaded()
    {
        state().setCurrentSong(lastSong());
        await(service().openWebSocketConnection());
        QVERIFY(service().isConnected());
        // The close goes after anything sent before it on the same connection.
        await(service().closeWebSocketConnection());
        QTRY_VERIFY(m_platform.sockets(FakePlayerSocket::kPath).isEmpty());
        QCOMPARE(m_socket->lastStateRequests(), 0);
        QVERIFY(m_platform.receivedFrames(FakePlayerSocket::kPath).isEmpty());
    }

    // ---- progress ----

    void progressOnlyWhilePlayingEveryThreeSeconds()
    {
        m_socket->setLastState(FakePlayerSocket::lastStateReply(702, 42));
        QVERIFY(openAndRestore(true));
        ClockedAudioBackend *player = ClockedAudioBackend::current;
        QTRY_COMPARE(player->positionMs(), qint64(42000));
        QTRY_COMPARE(state().listenId(), QJsonValue(5001));
        QVERIFY(m_socket->progressFrames().isEmpty()); // the listen start while paused sends nothing

        // Paused: nothing is sent and the last sent position stays.
        player->moveTo(50000);
        QCOMPARE(state().lastWebSocketSentPosition(), PlayerDuration(0));

        await(SharedPlayerFunctions::play());
        QList<qint64> expected;
        auto reportAt = [&](qint64 ms, bool due) {
            player->moveTo(ms);
            if (due)
                expected.append(PlayerTime::wholeSeconds(state().listenedDuration()));
        };
        reportAt(51000, true);  // 51 s against 0 s last sent
        reportAt(53900, false); // 2 whole seconds on
        reportAt(54000, true);  // 3
        QTRY_COMPARE(m_socket->progressFrames().size(), 2);
        QCOMPARE(state().lastWebSocketSentPosition(), PlayerTime::fromSeconds(54));

        await(SharedPlayerFunctions::pause());
        reportAt(60000, false);
        await(SharedPlayerFunctions::play());
        reportAt(61000, true);
        QTRY_COMPARE(m_socket->progressFrames().size(), 3);

        const QList<QJsonObject> frames = m_socket->progressFrames();
        for (int i = 0; i < frames.size(); ++i) {
            QCOMPARE(frames.at(i).value("listen_id"), QJsonValue(5001));
            const QJsonValue seconds = frames.at(i).value("current_play_seconds");
            QVERIFY(seconds.isDouble());
            QCOMPARE(seconds.toDouble(), double(seconds.toInteger()));
            QCOMPARE(seconds.toInteger(), expected.at(i));
            QCOMPARE(frames.at(i).keys(), (QStringList{"current_play_seconds", "listen_id"}));
        }
    }

    void progressDueWhileDisconnectedOpensTheConnection()
    {
        m_socket->setLastState(FakePlayerSocket::lastStateReply(702, 42));
        QVERIFY(openAndRestore(true));
        QTRY_COMPARE(state().listenId(), QJsonValue(5001));
        await(SharedPlayerFunctions::play());
        await(service().closeWebSocketConnection());
        QTRY_VERIFY(m_platform.sockets(FakePlayerSocket::kPath).isEmpty());
        QVERIFY(!service().isConnected());
        const int sent = m_socket->progressFrames().size();

        ClockedAudioBackend::current->moveTo(50000);
        QTRY_COMPARE(m_socket->progressFrames().size(), sent + 1);
        QCOMPARE(m_socket->connectionTokens().size(), 2);
        QVERIFY(service().isConnected());
    }

    // ---- the connection ----

    void reconnectsThreeSecondsAfterAnError()
    {
        QVERIFY(openAndRestore(false));
        QElapsedTimer sinceClose;
        sinceClose.start();
        m_platform.closeSockets(FakePlayerSocket::kPath, QWebSocketProtocol::CloseCodeGoingAway);
        QTRY_VERIFY(!service().isConnected());
        // Back on its own, asking again for the last state since nothing is loaded.
        QTRY_VERIFY_WITH_TIMEOUT(m_socket->lastStateRequests() == 2, 10000);
        QVERIFY2(sinceClose.elapsed() >= PlayerStateSyncWebSocketService::kReconnectDelayMs - 100,
                 qPrintable(QString::number(sinceClose.elapsed())));
        QVERIFY(service().isConnected());
        QCOMPARE(m_platform.sockets(FakePlayerSocket::kPath).size(), 1);
    }

    void oneConnectionAtATime()
    {
        int done = 0;
        auto open = [&done]() -> QCoro::Task<void> {
            co_await service().openWebSocketConnection();
            ++done;
        };
        std::vector<QCoro::Task<void>> running;
        for (int i = 0; i < 3; ++i)
            running.push_back(open());
        running.push_back([&done]() -> QCoro::Task<void> {
            co_await service().sendPlayerStateDataToServerViaWebSocket();
            ++done;
        }());
        QTRY_COMPARE(done, 4);
        QVERIFY(service().isConnected());
        await(service().openWebSocketConnection());
        QCOMPARE(m_socket->connectionTokens().size(), 1);
        QCOMPARE(m_platform.sockets(FakePlayerSocket::kPath).size(), 1);
        QTRY_COMPARE(m_socket->lastStateRequests(), 1);
    }

    void noTokenNoConnection()
    {
        await(SecureStorageService::clearAllData());
        await(service().openWebSocketConnection());
        await(service().sendPlayerStateDataToServerViaWebSocket());
        QVERIFY(!service().isConnected());
        QVERIFY(m_socket->connectionTokens().isEmpty());
    }

    void tokenInTheAddressNeverInALog()
    {
        MessageCapture capture;
        QCOMPARE(PlayerStateSyncWebSocketService::socketAddress(m_token),
                 m_platform.wsOrigin() + "/ws/player/?access_token=" + m_token);
        QVERIFY(openAndRestore(false));
        // A refused token: closed by the platform, and tried again 3 s later.
        m_socket->setAcceptedTokens({QStringLiteral("someone-else")});
        m_platform.closeSockets(FakePlayerSocket::kPath, QWebSocketProtocol::CloseCodeAbnormalDisconnection);
        QTRY_VERIFY_WITH_TIMEOUT(m_socket->connectionTokens().size() == 3, 15000);
        await(service().closeWebSocketConnection());

        QCOMPARE(m_socket->connectionTokens(), (QStringList{m_token, m_token, m_token}));
        for (const QString &message : std::as_const(capture.captured))
            QVERIFY2(!message.contains(m_token), qPrintable(message));
        QFile log(ErrorLog::filePath());
        if (log.open(QIODevice::ReadOnly))
            QVERIFY(!log.readAll().contains(m_token.toUtf8()));
    }

    void letGoWhenTheSessionChanges()
    {
        QVERIFY(openAndRestore(false));
        // A new sign-in: the socket of the old token goes.
        const QString next = makeJwt(3600, "next-user");
        await(APIService::storeJWTTokens(next, validJwt("next-user")));
        QTRY_VERIFY(m_platform.sockets(FakePlayerSocket::kPath).isEmpty());
        QVERIFY(!service().isConnected());
        await(service().openWebSocketConnection());
        QVERIFY(service().isConnected());
        QCOMPARE(m_socket->connectionTokens(), (QStringList{m_token, next}));

        // Logout: closed, and nothing opens again without a session.
        await(Utils::logoutUser());
        QTRY_VERIFY(m_platform.sockets(FakePlayerSocket::kPath).isEmpty());
        QVERIFY(!service().isConnected());
        await(service().openWebSocketConnection());
        QCOMPARE(m_socket->connectionTokens().size(), 2);
    }
};

ONDRIX_TEST_MAIN(TestPlayerStateSyncWebSocketService)
#include "tst_player_state_sync_websocket_service.moc"
