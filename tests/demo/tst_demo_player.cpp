// The player against the demo platform, with the scripted audio output: a
// demo listener's play queue, an album in front of it, the listen charged by
// the second, the listener with too little PLIM whose paid song stops, the
// home page's songs that say they may be heard and play alone, and the queue
// sheet showing the current song and what follows.
#include "support/test_registry.h"
#include "common/notifiers/wallet_state.h"
#include "ff/window_metrics.h"
#include "common/actions/api/global_api_actions.h"
#include "common/player/playlist_functions.h"
#include "common/services/api_reply.h"
#include "common/services/endpoints.h"
#include "components/home/home_section_request.h"
#include "components/shared/player/desktop_bottom_player_model.h"
#include "components/shared/music/listing.h"
#include "components/shared/player/play_queue_model.h"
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
    void homeSongsSayTheyMayBeHeard();
    void queueSheetShowsTheCurrentSongAndWhatFollows();
    void queueSheetKeepsToTheQueueForASongPlayedFromAPage();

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
    TestViews::setRootNavigatorShown(true);
    TestViews::setToastHostShown(true);
    WindowMetrics::instance().setWindowSize(QSizeF(1280, 800));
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
    QTRY_VERIFY(!MusicPlayState::instance().listenId().isEmpty());
    scriptedBackend()->advance(20000);
    await(PlayerActions::skip(SkipDirection::Next));
    QVERIFY(waitUntilPlaying(704));
    QVERIFY(PlayerFixture::settle());
    // 20 s at 5,000,000 units a minute.
    QCOMPARE(walletBalance("sam-rivers"), before - 1666667);
    QCOMPARE(WalletState::instance().plimBalance(), Money::plim(before - 1666667));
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

// Every song listing of the home page says whether the listener may hear
// it, as the platform does; the songs of "Back to your songs" play alone.
void TestDemoPlayer::homeSongsSayTheyMayBeHeard()
{
    signIn("nova@ondrix.test", "LumenDemo#1");
    const QJsonValue sections = await(APIService::getRequest(HomeEndpoints::getHomeSections(), true));
    QVERIFY(sections.isArray());
    QJsonArray backToYourSongs;
    int songs = 0;
    for (const QJsonValue &value : sections.toArray()) {
        const QJsonObject section = value.toObject();
        const HomeSection typed = HomeSection::fromJson(section);
        const std::optional<QString> url = HomeSectionRequest::listingsUrl(typed);
        QVERIFY(url);
        const ApiReply reply(await(APIService::getRequest(*url, true, HomeSectionRequest::listingsQuery(typed, 12, 0))));
        QVERIFY(reply.success());
        const QJsonArray listings = reply.value(QLatin1String("listings")).toArray();
        for (const QJsonValue &listing : listings) {
            const QJsonObject entity = listing.toObject().value("entity").toObject();
            if (entity.value("type") != QLatin1String("song"))
                continue;
            ++songs;
            QVERIFY2(entity.value("gate_denied").isBool(), qPrintable(entity.value("title").toString()));
        }
        if (section.value("title") == QLatin1String("Back to your songs"))
            backToYourSongs = listings;
    }
    QVERIFY(songs > 0);
    QVERIFY(backToYourSongs.size() >= 2);
    MusicPlayState &state = MusicPlayState::instance();
    for (qsizetype i = 0; i < 2; ++i) {
        const QJsonValue listing = backToYourSongs.at(i);
        ToastPresenter::instance().dismiss();
        state.setUserPlayQueue(PlayerQueue());
        const QJsonValue id = listing.toObject().value("entity").toObject().value("id");
        await(PlayerActions::playItem(id, listing, "song"));
        QVERIFY(waitUntilPlaying(id.toInteger()));
        FrameScheduler::flush();
        QVERIFY2(!ToastPresenter::instance().isVisible(), qPrintable(ToastPresenter::instance().title()));
        QVERIFY(PlayerFixture::settle());
    }
}

// Opened while an album plays, the queue sheet shows the album's songs from
// the current one on, as the server keeps them, the bar counts them, and the
// user's own profile (for "Saved Playlists") loads without an error.
void TestDemoPlayer::queueSheetShowsTheCurrentSongAndWhatFollows()
{
    signIn("nova@ondrix.test", "LumenDemo#1");
    await(PlaylistFunctions::refreshUserPlayQueue());
    const QList<qint64> queued = songIds(MusicPlayState::instance().userPlayQueue());
    await(PlayerActions::playItem(801, QJsonObject{{"id", 801}}, "album"));
    QVERIFY(waitUntilPlaying(701));
    QVERIFY(PlayerFixture::settle());

    DesktopBottomPlayerModel bar;
    PlayQueueModel sheet;
    sheet.setIsSideSheet(true);
    sheet.init(nullptr);
    QTRY_VERIFY(sheet.ownProfileKnown());
    QVERIFY(PlayerFixture::settle());
    FrameScheduler::flush();
    QVERIFY2(!ToastPresenter::instance().isVisible(), qPrintable(ToastPresenter::instance().title()));
    const QList<qint64> shown = songIds(sheet.queue());
    QCOMPARE(shown, (QList<qint64>{701, 702, 705} + queued));
    QCOMPARE(Listing(sheet.songs()->at(0)).entityJson().value("title").toString(), song(701).value("title").toString());
    QCOMPARE(sheet.count(), shown.size());
    QCOMPARE(sheet.songs()->count(), shown.size());
    QCOMPARE(bar.queueCount(), shown.size());
    sheet.dispose();
}

// A song played from a page of listings is not in the server's queue: the
// sheet shows the queue alone, and the bar counts the queue.
void TestDemoPlayer::queueSheetKeepsToTheQueueForASongPlayedFromAPage()
{
    signIn("nova@ondrix.test", "LumenDemo#1");
    // The song to play is out of the server's queue (an earlier case may have queued it).
    ApiMap fields;
    fields.set(QStringLiteral("songid"), QStringLiteral("705"));
    QVERIFY(ApiReply(await(APIService::postRequest(PlaylistEndpoints::removeSongFromPlayQueue(), true, fields))).success());
    await(PlaylistFunctions::refreshUserPlayQueue());
    const QList<qint64> queued = songIds(MusicPlayState::instance().userPlayQueue());
    QVERIFY(!queued.isEmpty());
    QVERIFY(!queued.contains(705));
    const QJsonArray page{QJsonObject{{"entity_type", "song"}, {"entity_id", 705}, {"song", QJsonObject{{"entity", song(705)}}}}};
    await(PlayerActions::playPageSongs(PlayPages::fromJson(page), nullptr, "home"));
    QVERIFY(waitUntilPlaying(705));
    QVERIFY(PlayerFixture::settle());

    DesktopBottomPlayerModel bar;
    PlayQueueModel sheet;
    sheet.setIsSideSheet(true);
    sheet.init(nullptr);
    QTRY_VERIFY(sheet.ownProfileKnown());
    QVERIFY(PlayerFixture::settle());
    QCOMPARE(songIds(sheet.queue()), queued);
    // The queue's own rows only: no extra row for the song playing.
    QCOMPARE(sheet.songs()->count(), queued.size());
    QCOMPARE(bar.queueCount(), queued.size());
    sheet.dispose();
}

ONDRIX_TEST_MAIN(TestDemoPlayer)
#include "tst_demo_player.moc"
