// The player against the demo platform, with the scripted audio output: a
// demo listener's play queue, an album in front of it, the listen charged by
// the second, and the listener with too little PLIM whose paid song stops.
#include "support/test_registry.h"
#include "common/actions/api/global_api_actions.h"
#include "common/player/playlist_functions.h"
#include "common/services/endpoints.h"
#include "demo/demo_data.h"
#include "demo/demo_routes.h"
#include "support/player_test_support.h"

#include <QJsonArray>
#include <QtTest>

using namespace ApiTestSupport;
using namespace PlayerTestSupport;

class TestDemoPlayer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup() { QVERIFY(PlayerFixture::settle()); resetPlayer(); }

    void listenerPlaysTheQueueAndIsCharged();
    void albumPlaysBeforeTheQueue();
    void tooLittlePlimStopsAPaidSong();

private:
    void signIn(const QString &email, const QString &password);
    QJsonObject song(qint64 id) const
    {
        for (const QJsonValue &s : m_data.array("songs")) {
            if (s.toObject().value("id").toInteger() == id)
                return s.toObject();
        }
        return {};
    }
    qint64 walletBalance(const QString &keyword) const
    {
        return m_data.object("wallets").value(keyword).toObject().value("plim_balance").toInteger();
    }

    DemoData m_data;
    FakePlatform m_platform;
};

void TestDemoPlayer::initTestCase()
{
    const QString source = qEnvironmentVariable("ONDRIX_SOURCE_DIR");
    QVERIFY(!source.isEmpty());
    QString error;
    QVERIFY2(m_data.load(source + "/demo/data", &error), qPrintable(error));
    QVERIFY(startPlatform(m_platform));
    registerAllDemoRoutes(m_platform, m_data);
    QVERIFY(demoRouteAreas().contains("player"));
    ToastPresenter::setTimeScale(1.0);
    scriptedBackend();
}

void TestDemoPlayer::init()
{
    QTRY_VERIFY_WITH_TIMEOUT(!SessionState::isLoggingOut(), 10000);
    SessionHooks::instance() = SessionHooks{};
    SessionHooks::instance().currentLocation = [] { return std::optional<QString>("/HomeScreen"); };
    PlayerSession::installHooks();
    TestViews::setRootNavigatorShown(true);
    TestViews::setToastHostShown(true);
    AppState::instance().setWindowSize(QSizeF(1280, 800));
    FrameScheduler::flush();
    ToastPresenter::instance().dismiss();
    resetPlayer();
}

void TestDemoPlayer::signIn(const QString &email, const QString &password)
{
    ApiMap form{{"email", email}, {"password", password}};
    const QJsonObject reply =
        await(APIService::postRequest(m_platform.origin() + "/api/v1/auth/login", false, std::move(form))).toObject();
    QVERIFY2(reply.value("success").toBool(), qPrintable(reply.value("message").toString()));
    await(APIService::storeJWTTokens(reply.value("access_token").toString(), reply.value("refresh_token").toString()));
    store("userProfileKeyword", reply.value("profile_keyword").toString());
    await(GlobalAPIActions::getPLIMBalance());
    await(GlobalAPIActions::getPLIMRate());
    FrameScheduler::flush();
}

// Play without a song plays the seeded queue; a listen of 20 s of a paid
// song costs 20 s at 0.05 PLIM a minute.
void TestDemoPlayer::listenerPlaysTheQueueAndIsCharged()
{
    signIn("sam@ondrix.test", "RiversDemo#1");
    await(PlaylistFunctions::refreshUserPlayQueue());
    QCOMPARE(songIds(MusicPlayState::instance().userPlayQueue()), (QList<qint64>{701, 704}));
    const qint64 before = walletBalance("sam-rivers");

    await(PlayerActions::playOrPauseSong());
    QVERIFY(waitUntilPlaying(701));
    QCOMPARE(scriptedBackend()->source(), m_platform.origin() + "/media/demo/first-light.wav");
    QTRY_VERIFY(!MusicPlayState::instance().listenId().isNull());
    scriptedBackend()->advance(20000);
    await(PlayerActions::skip(SkipDirection::Next));
    QVERIFY(waitUntilPlaying(704));
    QVERIFY(PlayerFixture::settle());
    // 20 s at 5,000,000 units a minute.
    QCOMPARE(walletBalance("sam-rivers"), before - 1666667);
    QCOMPARE(AppState::instance().plimBalance().toInteger(), before - 1666667);
    // The played song left the server's queue.
    QCOMPARE(songIds(MusicPlayState::instance().userPlayQueue()), QList<qint64>{704});
}

void TestDemoPlayer::albumPlaysBeforeTheQueue()
{
    signIn("sam@ondrix.test", "RiversDemo#1");
    await(PlaylistFunctions::refreshUserPlayQueue());
    const QList<qint64> queued = songIds(MusicPlayState::instance().userPlayQueue());
    await(PlayerActions::playItem(801, QJsonObject{{"id", 801}}, "album"));
    QVERIFY(waitUntilPlaying(701));
    // Played at once from the local queue, then read back from the server,
    // which holds the album in front of what was queued.
    QVERIFY(PlayerFixture::settle());
    MusicPlayState &state = MusicPlayState::instance();
    QCOMPARE(songIds(state.userPlayQueue()), (QList<qint64>{701, 702, 705} + queued));
    QCOMPARE(songIds(state.activePlayerQueue()), songIds(state.userPlayQueue()));
    QCOMPARE(state.activeQueueNonPlayQueueSongCount(), 3);
    QCOMPARE(state.activePlayerQueueIndex(), 0);
    QCOMPARE(currentSongId(), qint64(701));
}

// 0.02 PLIM at 0.05 PLIM a minute covers 23 credited seconds and the next:
// the paid song stops at 24 s; a free song plays on.
void TestDemoPlayer::tooLittlePlimStopsAPaidSong()
{
    signIn("ray@ondrix.test", "RayDemo#low1");
    await(PlayerActions::playItem(702, song(702), "song"));
    QVERIFY(waitUntilPlaying(702));
    QVERIFY(PlayerFixture::settle());
    ScriptedAudioPlayerBackend *out = scriptedBackend();
    out->reportIntervalMs = 1000;
    out->advance(23000);
    QVERIFY(MusicPlayState::instance().isPlaying());
    out->advance(1000);
    QVERIFY(PlayerFixture::settle());
    MusicPlayState &state = MusicPlayState::instance();
    QVERIFY(!state.isPlaying());
    QCOMPARE(out->positionMs(), qint64(0));
    QCOMPARE(ToastPresenter::instance().title(),
             QStringLiteral("You have run out PLIM, please purchase more PLIM tokens to continue listening."));
    QCOMPARE(ToastPresenter::instance().durationMs(), 10000);
    // The 24 s were charged: nothing is left.
    QCOMPARE(walletBalance("ray-lowe"), qint64(0));

    ToastPresenter::instance().dismiss();
    await(PlayerActions::playItem(705, song(705), "song"));
    QVERIFY(waitUntilPlaying(705));
    QVERIFY(PlayerFixture::settle());
    out->advance(30000);
    QVERIFY(PlayerFixture::settle());
    QVERIFY(state.isPlaying());
    QVERIFY(!ToastPresenter::instance().isVisible());
}

ONDRIX_TEST_MAIN(TestDemoPlayer)
#include "tst_demo_player.moc"
