// How the application's start brings up the player: the audio player after
// the first frame, then the player-state socket when a session is stored,
// and the socket again after each sign-in.

#include "support/test_registry.h"
#include "common/player/player_hooks.h"
#include "common/player/player_state_sync_websocket_service.h"
#include "common/player/shared_player_functions.h"
#include "common/player/windows_audio_player.h"
#include "common/services/api_service.h"
#include "main/player_start.h"
#include "support/api_test_support.h"
#include "support/fake_player_socket.h"
#include "support/scripted_audio_player_backend.h"

#include <QtTest>

using namespace ApiTestSupport;

class TestPlayerStart : public QObject {
    Q_OBJECT

    FakePlatform m_platform;
    std::unique_ptr<FakePlayerSocket> m_socket;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startPlatform(m_platform));
        resetSession(m_platform);
        m_socket = std::make_unique<FakePlayerSocket>(m_platform);
        PlayerHooks::instance().createAudioPlayerBackend = [] {
            return std::unique_ptr<AudioPlayerBackend>(new ScriptedAudioPlayerBackend);
        };
        PlayerStart::install();
    }
    void cleanupTestCase() { await(PlayerStateSyncWebSocketService::instance().closeWebSocketConnection()); }

    void socketOpensAtStartWithAStoredSession()
    {
        const QString token = makeJwt(3600, "stored-session");
        storeTokens(token, validJwt());
        QVERIFY(!WindowsAudioPlayer::instance().initialized());
        await(PlayerStart::initAudioAndVideoPlayer());
        // The audio player exists before the socket restores a song into it.
        QVERIFY(WindowsAudioPlayer::instance().initialized());
        QCOMPARE(SharedPlayerFunctions::windowsAudioPlayer(), &WindowsAudioPlayer::instance());
        QVERIFY(qobject_cast<ScriptedAudioPlayerBackend *>(WindowsAudioPlayer::instance().player()));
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
        QTRY_VERIFY(PlayerStateSyncWebSocketService::instance().isConnected());
    }
};

ONDRIX_TEST_MAIN(TestPlayerStart)
#include "tst_player_start.moc"
