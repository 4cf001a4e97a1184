// The player-state socket against the local platform: the last song is
// restored paused at its position, progress goes out only while a listen
// plays and every 3 whole seconds of movement, the connection comes back
// 3 s after an error, one connection carries everything, and the access
// token travels in the address but never into a log.

#include "support/test_registry.h"
#include "support/error_capture.h"
#include "common/firebase/error_log.h"
#include "common/player/player_state_sync_websocket_service.h"
#include "common/services/endpoints.h"
#include "common/utils/session_utils.h"
#include "support/fake_player_socket.h"
#include "support/player_test_support.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace ApiTestSupport;
using PlayerTestSupport::PlayerFixture;

namespace {

// Every message of the process while it lives.
struct MessageCapture {
    // A Qt message handler is a plain function pointer and cannot capture anything, so it finds
    // the list and the earlier handler through these statics. That allows one live capture at a
    // time.
    static inline QStringList *messages = nullptr;
    static inline QtMessageHandler previous = nullptr;
    QStringList captured;
    MessageCapture()
    {
        messages = &captured;
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
            if (messages)
                messages->append(text);
            // Passing the message on keeps the normal test output while it is being recorded.
            if (previous)
                previous(type, context, text);
        });
    }
    ~MessageCapture()
    {
        // The old handler goes back in before the pointer is cleared, so new messages no longer
        // reach the list when it is destroyed with this object.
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

    PlayerFixture m_fx;
    // Made anew in each init, so counts of connection tokens, requests and progress frames start
    // from zero in every test and every row.
    std::unique_ptr<FakePlayerSocket> m_socket;

    static QString songPlayDataPath() { return PlayerTestPlatform::path(PlayerEndpoints::getSongPlayData()); }
    // Reads the storage on each call, so the result changes after a refresh or a sign-in. A test
    // that needs the earlier token must keep a copy. Without a stored token the result is empty.
    static QString accessToken() { return stored(QStringLiteral("jwtAccessToken")).value_or(QString()); }
    ScriptedAudioPlayerBackend *player() const { return m_fx.backend(); }
    // Song-play-data requests of one song (the player's own checks of other songs may come too).
    int playDataRequestsFor(qint64 songId) const
    {
        int count = 0;
        // The query value is text, so the id is compared in its decimal form.
        for (const RecordedRequest &r : m_fx.platform.requests(songPlayDataPath()))
            count += r.queryValue("songid") == QString::number(songId) ? 1 : 0;
        return count;
    }

    // Connects and waits for the last-state reply to be dealt with.
    bool openAndRestore(bool expectRestored)
    {
        // The spy is attached before the connection opens; a reply handled while the open is still
        // being awaited would otherwise be missed.
        QSignalSpy handled(&service(), &PlayerStateSyncWebSocketService::lastPlayerStateHandled);
        await(service().openWebSocketConnection());
        if (!service().isConnected()) {
            qWarning("not connected");
            return false;
        }
        // The signal may already have come during the open. Waiting for another one then would run
        // into the timeout, so the spy is looked at first.
        if (handled.isEmpty() && !handled.wait(5000)) {
            qWarning("nothing handled; %d last-state requests", m_socket->lastStateRequests());
            return false;
        }
        // The signal's argument tells whether a song was restored. It is emitted in the other case
        // too, so expecting false still demands that the reply was handled.
        return handled.first().first().toBool() == expectRestored;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_fx.start());
        PlayerTestSupport::scriptedBackend();
    }

    void init()
    {
        m_fx.begin();
        // Frames recorded during an earlier test are dropped before the new fake socket starts to
        // look at them.
        m_fx.platform.clearFrames();
        m_socket = std::make_unique<FakePlayerSocket>(m_fx.platform);
        m_fx.data.addSongs({702, 703});
        // Long enough for the positions the tests report.
        player()->defaultDurationMs = 180000;
        // A socket of the test before may still be closing on the platform's side. Waiting until
        // none is left keeps the connection counts of this test its own.
        QTRY_VERIFY(m_fx.platform.sockets(FakePlayerSocket::kPath).isEmpty());
    }

    void cleanup()
    {
        // The player's work still under way may report progress, which
        // opens the socket: the player settles and stops first, then the socket.
        m_fx.end();
        await(service().closeWebSocketConnection());
    }

    // ---- the last state ----

    // The socket may write the song's id in any of its forms: one song.
    void restoresTheLastSongPausedAtItsPosition_data()
    {
        QTest::addColumn<QJsonValue>("songId");
        QTest::newRow("a number") << QJsonValue(702);
        QTest::newRow("with a fraction part") << QJsonValue(702.0);
        QTest::newRow("text") << QJsonValue(QStringLiteral("702"));
    }
    void restoresTheLastSongPausedAtItsPosition()
    {
        QFETCH(QJsonValue, songId);
        // The same song and position are sent in each row and only the JSON form of the id
        // differs, so the checks below can expect the text 702 throughout.
        m_socket->setLastState(FakePlayerSocket::lastStateReply(songId, 42));
        QVERIFY(openAndRestore(true));

        QCOMPARE(m_socket->lastStateRequests(), 1);
        QCOMPARE(state().currentSongId(), QStringLiteral("702"));
        QVERIFY(!state().isPlaying());
        QCOMPARE(player()->source(), m_fx.data.songs.value(702).value("path").toString());
        // Opening the source and seeking can finish after the signal, so the position is retried,
        // while the source was already checked directly.
        QTRY_COMPARE(player()->positionMs(), qint64(42000));
        QVERIFY(player()->playbackState() != AudioPlayerBackend::PlaybackState::Playing);

        // The song's data comes from a request of its own, which must carry the id in plain
        // decimal form and the stored access token as a bearer header.
        const RecordedRequest playData = m_fx.platform.requests(songPlayDataPath()).first();
        QCOMPARE(playData.queryValue("songid"), QStringLiteral("702"));
        QCOMPARE(playData.header("Authorization"), "Bearer " + accessToken().toUtf8());

        // Play goes on from there.
        await(SharedPlayerFunctions::play());
        QCOMPARE(player()->playbackState(), AudioPlayerBackend::PlaybackState::Playing);
        player()->advance(1000);
        // The restored 42 s plus the 1 s advanced give 43, so playing continues from the restored
        // place instead of starting over.
        QCOMPARE(PlayerTime::wholeSeconds(state().lastPlayerPosition()), 43);
    }

    // The first three replies are turned down from their content alone, so no song data is
    // requested. The refused song is a valid state, so it costs one request before the refusal
    // ends the restore.
    void lastStatesThatLoadNothing_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("playDataRequests");
        QTest::newRow("no position") << FakePlayerSocket::lastStateReply(703, QJsonValue::Null) << false << 0;
        QTest::newRow("an album") << FakePlayerSocket::lastStateReply(703, 10, "album") << false << 0;
        QTest::newRow("no state") << QJsonObject{{"is_player_state_message", true}, {"success", false}} << false << 0;
        QTest::newRow("song refused") << FakePlayerSocket::lastStateReply(703, 10) << true << 1;
    }
    void lastStatesThatLoadNothing()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(bool, refused);
        QFETCH(int, playDataRequests);
        m_socket->setLastState(reply);
        if (refused)
            m_fx.data.refusedSongs.insert(703, QStringLiteral("Not available."));
        // A reply that leads to nothing is still reported as handled, with false.
        QVERIFY(openAndRestore(false));
        QVERIFY(!state().hasCurrentSong());
        QVERIFY(!player()->hasSource());
        QCOMPARE(playDataRequestsFor(703), playDataRequests);
    }

    void framesOfOtherKindsChangeNothing()
    {
        QVERIFY(openAndRestore(false)); // no state
        // Made after the first reply was handled, so this spy counts only what the frames below
        // cause.
        QSignalSpy handled(&service(), &PlayerStateSyncWebSocketService::lastPlayerStateHandled);
        m_fx.platform.sendFrame(FakePlayerSocket::kPath, "not json", FakePlatform::Frame::OffContract);
        // This frame names a song but lacks the player-state marker, so the marker decides and not
        // the presence of listen data.
        m_fx.platform.sendFrame(FakePlayerSocket::kPath,
                                "{\"listen_data\":{\"entity_type\":\"song\",\"entity_id\":703}}",
                                FakePlatform::Frame::OffContract);
        m_fx.platform.sendFrame(FakePlayerSocket::kPath, "[1,2]", FakePlatform::Frame::OffContract);
        // A player-state message sent after them is the first one dealt with.
        m_fx.platform.sendFrame(FakePlayerSocket::kPath,
                                QJsonDocument(FakePlayerSocket::lastStateReply(703, QJsonValue::Null)).toJson());
        // Frames on one connection arrive in order. Once the last one is handled, the three before
        // it have been passed over, and a count of 1 shows that none of them raised the signal.
        QVERIFY(handled.wait(testsupport::kWaitTimeoutMs));
        QCOMPARE(handled.size(), 1);
        QVERIFY(!state().hasCurrentSong());
        QCOMPARE(playDataRequestsFor(703), 0);
    }

    void aSongStartedMeanwhileStays()
    {
        m_socket->setLastState(FakePlayerSocket::lastStateReply(702, 42));
        // The reply is held back, which stretches the moment between the request for the restored
        // song's data and its arrival so that another song can start in it.
        m_fx.platform.on("GET", songPlayDataPath(),
                         ScriptedReply::json(QJsonObject{{"success", true}, {"song", m_fx.data.songs.value(702)}})
                             .held());
        QSignalSpy handled(&service(), &PlayerStateSyncWebSocketService::lastPlayerStateHandled);
        await(service().openWebSocketConnection());
        // Song 703 may only be set once the request has reached the platform; set earlier, it
        // would test the case of a song already loaded before the request.
        QVERIFY(m_fx.platform.waitForHeld(1));
        state().setCurrentSong(m_fx.data.songs.value(703));
        m_fx.platform.releaseHeld();
        QVERIFY(handled.wait(testsupport::kWaitTimeoutMs));
        QCOMPARE(handled.first().first().toBool(), false);
        QCOMPARE(state().currentSongId(), QStringLiteral("703"));
        // Setting the current song changes the state alone and opens nothing, so a source here
        // could only come from the restore going on with song 702.
        QVERIFY(!player()->hasSource());
    }

    void noLastStateRequestWithASongLoaded()
    {
        // The song is set before the connection opens, because the need for the last state depends
        // on whether a song is loaded.
        state().setCurrentSong(m_fx.data.songs.value(703));
        await(service().openWebSocketConnection());
        QVERIFY(service().isConnected());
        // The close goes after anything sent before it on the same connection.
        await(service().closeWebSocketConnection());
        QTRY_VERIFY(m_fx.platform.sockets(FakePlayerSocket::kPath).isEmpty());
        // The platform has seen the connection end by now, so a request sent earlier would have
        // been counted.
        QCOMPARE(m_socket->lastStateRequests(), 0);
        QVERIFY(m_fx.platform.receivedFrames(FakePlayerSocket::kPath).isEmpty());
    }

    // ---- progress ----

    void progressOnlyWhilePlayingEveryThreeSeconds()
    {
        m_socket->setLastState(FakePlayerSocket::lastStateReply(702, 42));
        QVERIFY(openAndRestore(true));
        QTRY_COMPARE(player()->positionMs(), qint64(42000));
        // The listen id comes from the server after the restore, and progress frames carry it, so
        // the test cannot go on without it.
        QTRY_VERIFY(!state().listenId().isEmpty());
        const QJsonValue listenId = state().listenId().asSent;
        QVERIFY(m_socket->progressFrames().isEmpty()); // the listen start while paused sends nothing

        // Paused: nothing is sent and the last sent position stays.
        player()->reportPosition(50000);
        // A report while paused must not move this mark. Had it moved to 50 s, the report at 51 s
        // below would be only 1 s on and would not be sent.
        QCOMPARE(state().lastWebSocketSentPosition(), PlayerDuration(0));

        await(SharedPlayerFunctions::play());
        // Whether the resumption itself sends a frame is left open. Counting from here makes the
        // later checks hold either way.
        const int atPlay = m_socket->progressFrames().size(); // a resumption may report at once
        QList<qint64> expected;
        auto reportAt = [&](qint64 ms, bool due) {
            player()->reportPosition(ms);
            // Frames carry the time listened, not the position, so the expected value is read from
            // the state right after the report that should send it.
            if (due)
                expected.append(PlayerTime::wholeSeconds(state().listenedDuration()));
        };
        reportAt(51000, true);  // 51 s against 0 s last sent
        // Both sides are taken in whole seconds: 53.9 counts as 53, and 53 - 51 = 2 is below the
        // limit of 3. The next report gives 54 - 51 = 3 and is sent.
        reportAt(53900, false); // 2 whole seconds on
        reportAt(54000, true);  // 3
        // Of the three reports, those at 51 s and 54 s were due, which makes two frames beyond the
        // ones counted at play.
        QTRY_COMPARE(m_socket->progressFrames().size(), atPlay + 2);
        QCOMPARE(state().lastWebSocketSentPosition(), PlayerTime::fromSeconds(54));

        await(SharedPlayerFunctions::pause());
        reportAt(60000, false);
        const int atPause = m_socket->progressFrames().size();
        await(SharedPlayerFunctions::play());
        const int atResume = m_socket->progressFrames().size();
        // Without a frame at the resumption, the last sent position is still 54 s, and 61 - 54 = 7
        // is due. If the resumption reported 60 s, only 1 s has passed and nothing may follow.
        reportAt(61000, atResume == atPause); // 7 s on, unless the resumption just reported
        QTRY_COMPARE(m_socket->progressFrames().size(), atResume + (atResume == atPause ? 1 : 0));

        const QList<QJsonObject> frames = m_socket->progressFrames();
        QList<qint64> sentByReports;
        // Frames before index atPlay belong to the resumption, so the two from there on are those
        // of the reports at 51 s and 54 s.
        sentByReports << frames.at(atPlay).value("current_play_seconds").toInteger()
                      << frames.at(atPlay + 1).value("current_play_seconds").toInteger();
        if (atResume == atPause)
            sentByReports << frames.last().value("current_play_seconds").toInteger();
        QCOMPARE(sentByReports, expected);
        for (const QJsonObject &frame : frames) {
            QCOMPARE(frame.value("listen_id"), listenId);
            const QJsonValue seconds = frame.value("current_play_seconds");
            QVERIFY(seconds.isDouble());
            // JSON numbers are doubles, so comparing with the integer form shows that the seconds
            // were sent without a fraction.
            QCOMPARE(seconds.toDouble(), double(seconds.toInteger()));
            // QJsonObject returns its keys sorted, so this comparison also rules out further
            // fields in the frame.
            QCOMPARE(frame.keys(), (QStringList{"current_play_seconds", "listen_id"}));
        }
    }

    void progressDueWhileDisconnectedOpensTheConnection()
    {
        m_socket->setLastState(FakePlayerSocket::lastStateReply(702, 42));
        QVERIFY(openAndRestore(true));
        QTRY_VERIFY(!state().listenId().isEmpty());
        await(SharedPlayerFunctions::play());
        // The connection goes while the song keeps playing, so the next report is due but has
        // nothing to travel on.
        await(service().closeWebSocketConnection());
        QTRY_VERIFY(m_fx.platform.sockets(FakePlayerSocket::kPath).isEmpty());
        QVERIFY(!service().isConnected());
        const int sent = m_socket->progressFrames().size();

        player()->reportPosition(50000);
        // The report that opens the connection is not dropped: its frame goes out once the socket
        // is up.
        QTRY_COMPARE(m_socket->progressFrames().size(), sent + 1);
        // One token is recorded for each connection, so two means the first one plus a single new
        // one.
        QCOMPARE(m_socket->connectionTokens().size(), 2);
        QVERIFY(service().isConnected());
    }

    // ---- the connection ----

    void reconnectsThreeSecondsAfterAnError()
    {
        QVERIFY(openAndRestore(false));
        QElapsedTimer sinceClose;
        // Started before the sockets are closed, so the measured time includes the whole delay and
        // cannot come out shorter than it.
        sinceClose.start();
        m_fx.platform.closeSockets(FakePlayerSocket::kPath, QWebSocketProtocol::CloseCodeGoingAway);
        QTRY_VERIFY(!service().isConnected());
        // Back on its own, asking again for the last state since nothing is loaded.
        QTRY_VERIFY_WITH_TIMEOUT(m_socket->lastStateRequests() == 2, 10000);
        QVERIFY2(sinceClose.elapsed() >= PlayerStateSyncWebSocketService::kReconnectDelayMs,
                 qPrintable(QString::number(sinceClose.elapsed())));
        QVERIFY(service().isConnected());
        QCOMPARE(m_fx.platform.sockets(FakePlayerSocket::kPath).size(), 1);
    }

    void oneConnectionAtATime()
    {
        int done = 0;
        auto open = [&done]() -> QCoro::Task<void> {
            co_await service().openWebSocketConnection();
            ++done;
        };
        std::vector<QCoro::Task<void>> running;
        // The opens are started without awaiting each other, so the later ones can arrive while
        // the first is still connecting.
        for (int i = 0; i < 3; ++i)
            running.push_back(open());
        running.push_back([&done]() -> QCoro::Task<void> {
            co_await service().sendPlayerStateDataToServerViaWebSocket();
            ++done;
        }());
        // Three opens and one send make four. Each caller must come back, including those that
        // found a connection already being made.
        QTRY_COMPARE(done, 4);
        QVERIFY(service().isConnected());
        await(service().openWebSocketConnection());
        // Another open on a live connection adds nothing either: a single token was used for all
        // five calls.
        QCOMPARE(m_socket->connectionTokens().size(), 1);
        QCOMPARE(m_fx.platform.sockets(FakePlayerSocket::kPath).size(), 1);
        QTRY_COMPARE(m_socket->lastStateRequests(), 1);
    }

    void noTokenNoConnection()
    {
        // Clearing the storage removes the tokens. Both the open and the send must then return
        // normally without attempting a connection.
        await(SecureStorageService::clearAllData());
        await(service().openWebSocketConnection());
        await(service().sendPlayerStateDataToServerViaWebSocket());
        QVERIFY(!service().isConnected());
        QVERIFY(m_socket->connectionTokens().isEmpty());
    }

    void tokenInTheAddressNeverInALog()
    {
        const QString token = makeJwt(3600, "player-socket-secret");
        storeTokens(token, validJwt("r"));
        // Both captures start before the first connection, so messages from opening, closing and
        // retrying are all examined.
        MessageCapture capture;
        ErrorCapture errors;
        QCOMPARE(PlayerStateSyncWebSocketService::socketAddress(token),
                 m_fx.platform.wsOrigin() + "/ws/player/?access_token=" + token);
        QVERIFY(openAndRestore(false));
        // A refused token: closed by the platform, and tried again 3 s later.
        m_socket->setAcceptedTokens({QStringLiteral("someone-else")});
        m_fx.platform.closeSockets(FakePlayerSocket::kPath, QWebSocketProtocol::CloseCodeAbnormalDisconnection);
        // The first connection is accepted. After the close, the second attempt is refused and
        // leads to a third, so two delays of 3 s pass, about 6 s in all, within the limit of 15 s.
        QTRY_VERIFY_WITH_TIMEOUT(m_socket->connectionTokens().size() == 3, 15000);
        // The token remains refused, so retries would go on. Closing stops them before the exact
        // list of three is compared.
        await(service().closeWebSocketConnection());

        QCOMPARE(m_socket->connectionTokens(), (QStringList{token, token, token}));
        for (const QString &message : std::as_const(capture.captured))
            QVERIFY2(!message.contains(token), qPrintable(message));
        QVERIFY(!errors.text().contains(token.toUtf8()));
    }

    void reopensWithARefreshedToken()
    {
        QVERIFY(openAndRestore(false));
        const QString first = accessToken();
        MessageCapture capture;
        // Two refreshes in a row: the socket follows the last token, one open at a time.
        const QString second = makeJwt(3600, "refreshed-once");
        const QString third = makeJwt(3600, "refreshed-twice");
        // Each refresh request takes the next token from this list, so the two refreshes hand out
        // different tokens in a known order.
        QStringList issued{second, third};
        m_fx.platform.on("POST", PlayerTestPlatform::path(AuthEndpoints::refreshJWTToken()),
                         [&issued](const RecordedRequest &) {
                             const QString next = issued.isEmpty() ? QString() : issued.takeFirst();
                             return ScriptedReply::json(QJsonObject{{"access", next}, {"refresh", validJwt("rotated")}});
                         });
        QCOMPARE(await(APIService::refreshJWTTokens()), std::optional<QString>(second));
        QCOMPARE(await(APIService::refreshJWTTokens()), std::optional<QString>(third));
        // The list's last entry must be the third token, since the last refresh decides which
        // token the socket ends up with.
        QTRY_VERIFY_WITH_TIMEOUT(m_socket->connectionTokens().endsWith(third), 10000);
        QTRY_VERIFY(service().isConnected());
        QTRY_COMPARE(m_fx.platform.sockets(FakePlayerSocket::kPath).size(), 1);
        // The old token's socket is gone and only one opened with each later token.
        const QStringList tokens = m_socket->connectionTokens();
        QCOMPARE(tokens.first(), first);
        // The second token may have been used for a connection or passed over when the third came
        // quickly, so the list holds two or three entries.
        QVERIFY(tokens.size() <= 3);
        // Once the refreshes are through, no attempt may fall back to the old token.
        QVERIFY(!tokens.mid(1).contains(first));
        QVERIFY(PlayerFixture::settle());
        // Checked again after settling, because a reopening started by the first refresh could
        // otherwise finish late and leave a second socket.
        QCOMPARE(m_fx.platform.sockets(FakePlayerSocket::kPath).size(), 1);
        QCOMPARE(m_socket->connectionTokens().last(), third);
        for (const QString &message : std::as_const(capture.captured)) {
            for (const QString &token : {first, second, third})
                QVERIFY2(!message.contains(token), qPrintable(message));
        }
    }

    void aRefreshWithNothingOpenOpensNothing()
    {
        const QString next = makeJwt(3600, "refreshed-closed");
        m_fx.platform.on("POST", PlayerTestPlatform::path(AuthEndpoints::refreshJWTToken()),
                         ScriptedReply::json(QJsonObject{{"access", next}, {"refresh", validJwt("r2")}}));
        // The refresh itself succeeds, so the missing connection below is due to nothing having
        // been open and not to a failed refresh.
        QCOMPARE(await(APIService::refreshJWTTokens()), std::optional<QString>(next));
        QVERIFY(PlayerFixture::settle());
        QVERIFY(m_socket->connectionTokens().isEmpty());
        QVERIFY(!service().isConnected());
    }

    void letGoWhenTheSessionChanges()
    {
        QVERIFY(openAndRestore(false));
        const QString first = accessToken();
        // A new sign-in: the socket of the old token goes.
        const QString next = makeJwt(3600, "next-user");
        // Storing tokens directly stands for a sign-in. Unlike a refresh, it closes the socket
        // without opening a new one; the next connection comes from the explicit open below.
        await(APIService::storeJWTTokens(next, validJwt("next-user")));
        QTRY_VERIFY(m_fx.platform.sockets(FakePlayerSocket::kPath).isEmpty());
        QVERIFY(!service().isConnected());
        await(service().openWebSocketConnection());
        QVERIFY(service().isConnected());
        // Exactly two entries show that the socket did not reopen by itself between the sign-in
        // and the explicit open.
        QCOMPARE(m_socket->connectionTokens(), (QStringList{first, next}));

        // Logout: closed, and nothing opens again without a session.
        await(Utils::logoutUser());
        QTRY_VERIFY(m_fx.platform.sockets(FakePlayerSocket::kPath).isEmpty());
        QVERIFY(!service().isConnected());
        await(service().openWebSocketConnection());
        // The count stays at 2, so the open after the logout returned without trying to connect.
        QCOMPARE(m_socket->connectionTokens().size(), 2);
    }
};

ONDRIX_TEST_MAIN(TestPlayerStateSyncWebSocketService)
#include "tst_player_state_sync_websocket_service.moc"
