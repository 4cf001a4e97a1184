// What the application's start puts in the player's hooks: the media cache
// answers the player's lookups, and the player-state socket opens once the
// audio player has started when a session is stored, and after each sign-in.

#include "support/test_registry.h"
#include "common/caching/player_caching/media_caching_service.h"
#include "common/player/player_hooks.h"
#include "common/player/player_state_sync_websocket_service.h"
#include "common/services/api_service.h"
#include "main/player_start_hooks.h"
#include "support/api_test_support.h"
#include "support/fake_player_socket.h"

#include <QtTest>

using namespace ApiTestSupport;

class TestPlayerStartHooks : public QObject {
    Q_OBJECT

    FakePlatform m_platform;
    std::unique_ptr<FakePlayerSocket> m_socket;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startPlatform(m_platform));
        resetSession(m_platform);
        m_socket = std::make_unique<FakePlayerSocket>(m_platform);
        installPlayerHooks();
    }
    void cleanupTestCase() { await(PlayerStateSyncWebSocketService::instance().closeWebSocketConnection()); }

    void mediaCacheAnswersThePlayer()
    {
        const auto &lookup = PlayerHooks::instance().cachedSongFile;
        QVERIFY(lookup);
        const QString address = m_platform.origin() + "/media/kept.mp3";
        QCOMPARE(await(lookup(address)), QString());
        await(MediaCachingService::putFile(address, "ID3-bytes"));
        const QString file = await(lookup(address));
        QVERIFY(file.endsWith(".mp3"));
        QVERIFY(QFile::exists(file));
    }

    void socketOpensAtStartWithAStoredSession()
    {
        const QString token = makeJwt(3600, "stored-session");
        storeTokens(token, validJwt());
        await(PlayerStartHooks::instance().initAudioAndVideoPlayer());
        QVERIFY(m_platform.waitForSocket(FakePlayerSocket::kPath));
        QCOMPARE(m_socket->connectionTokens(), QStringList{token});
        QTRY_COMPARE(m_socket->lastStateRequests(), 1);
    }

    void socketFollowsEachSignIn()
    {
        // A sign-in replaces the connection of the session before with one of its own.
        const QString token = makeJwt(3600, "signed-in");
        await(APIService::storeJWTTokens(token, validJwt("signed-in")));
        QTRY_COMPARE(m_socket->connectionTokens().size(), 2);
        QCOMPARE(m_socket->connectionTokens().last(), token);
        QTRY_COMPARE(m_platform.sockets(FakePlayerSocket::kPath).size(), 1);
        QVERIFY(PlayerStateSyncWebSocketService::instance().isConnected());
    }
};

ONDRIX_TEST_MAIN(TestPlayerStartHooks)
#include "tst_player_start_hooks.moc"
