// The collectible's full-screen video: it plays with its sound, pauses the
// song that plays when it starts (recording that listen's pause), toggles
// with the space bar only, goes full screen while the window is wider than
// tall, hides the mobile floating player on its route while it is shown,
// and always leaves its loading state.
#include "support/test_registry.h"
#include "common/services/endpoints.h"
#include "components/shared/video_player/nft_visual_video_player_model.h"
#include "support/player_test_support.h"
#include "support/scripted_video_playback.h"

#include <QtTest>

#include <memory>

using namespace PlayerTestSupport;

class TestNFTVisualVideoPlayer : public QObject {
    Q_OBJECT

    PlayerFixture m;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m.start()); }
    void init()
    {
        m.begin();
        m.data.addSongs({1});
    }
    void cleanup() { m.end(); }

    void startingTheVideoPausesTheSong()
    {
        ScriptedVideoPlaybacks videos;
        QCoro::waitFor(PlayerActions::playItem(1, m.data.songs.value(1), "song"));
        QTRY_VERIFY(MusicPlayState::instance().isPlaying());
        QTRY_VERIFY(!MusicPlayState::instance().listenId().isEmpty());

        AppState::instance().setCurrentRouterLocation(QStringLiteral("/NFTVisualVideoPlayerScreen"));
        auto screen = std::make_unique<NFTVisualVideoPlayerScreenModel>();
        QVERIFY(screen->isLoading());
        screen->setVideoUrl(QStringLiteral("https://cdn.test/nft.mp4"));
        screen->init(nullptr);
        QVERIFY(!screen->isLoading());
        QVERIFY(MusicPlayState::instance().listOfScreensToHideMobileBottomPlayer().contains(
            QStringLiteral("/NFTVisualVideoPlayerScreen")));
        ScriptedVideoPlayback *video = videos.last();
        QVERIFY(video->calls.contains(QStringLiteral("muted 0")));
        QVERIFY(video->calls.contains(QStringLiteral("open https://cdn.test/nft.mp4 play")));

        video->setPlaying(true);
        QTRY_VERIFY(!MusicPlayState::instance().isPlaying());
        QVERIFY(m.waitForRequest(PlayerEndpoints::recordSongListenOrVideoPlayPause()));
        QCOMPARE(screen->isPlaying(), std::optional<bool>(true));

        // Space toggles the video; the song stays paused. Other keys do nothing.
        screen->handleKey(Qt::Key_Space, true);
        QVERIFY(!video->isPlaying());
        screen->handleKey(Qt::Key_Return, true);
        QVERIFY(!video->isPlaying());
        screen->handleKey(Qt::Key_Space, false);
        QVERIFY(!video->isPlaying());
        screen->handleKey(Qt::Key_Space, true);
        QVERIFY(video->isPlaying());
        QVERIFY(!MusicPlayState::instance().isPlaying());

        screen->windowMetricsChanged(1280, 720);
        QVERIFY(screen->isFullScreen());
        screen->windowMetricsChanged(600, 900);
        QVERIFY(!screen->isFullScreen());

        screen->dispose();
        QVERIFY(video->disposed);
        QVERIFY(!MusicPlayState::instance().listOfScreensToHideMobileBottomPlayer().contains(
            QStringLiteral("/NFTVisualVideoPlayerScreen")));
        // Nothing of a video play is recorded for a collectible.
        QCOMPARE(m.requests(PlayerEndpoints::recordSongListenOrVideoPlayStart()), 1);
        AppState::instance().setCurrentRouterLocation(QString());
    }

    void aVideoThatCannotOpenLeavesTheLoadingState()
    {
        ScriptedVideoPlaybacks videos;
        auto screen = std::make_unique<NFTVisualVideoPlayerScreenModel>();
        screen->init(nullptr);
        QVERIFY(!screen->isLoading());
        videos.last()->errorOccurred(QStringLiteral("cannot open"));
        QVERIFY(!screen->isLoading());
        // Before the first notification, space does nothing.
        screen->handleKey(Qt::Key_Space, true);
        QVERIFY(!videos.last()->calls.contains(QStringLiteral("play")));
        screen->dispose();
    }
};

ONDRIX_TEST_MAIN(TestNFTVisualVideoPlayer)
#include "tst_nft_visual_video_player.moc"
