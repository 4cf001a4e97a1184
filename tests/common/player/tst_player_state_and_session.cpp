// The player state's derived values and its cover colour, and what the
// session does to the player: the logout removes it (stopped, listen closed,
// queues emptied), and the audio player's own
// rules (playing before the load, seeking before the load, the seek bars'
// position data, the position right after a stop).
#include "support/test_registry.h"
#include "ff/window_metrics.h"
#include "common/services/endpoints.h"
#include "common/services/session_timings.h"
#include "common/utils/color_palette.h"
#include "common/utils/session_utils.h"
#include "support/player_test_support.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

using namespace ApiTestSupport;
using namespace PlayerTestSupport;
using namespace std::chrono_literals;

namespace {

// Encodes in memory, so a test can hand the bytes to the scripted platform as a reply body. PNG is
// lossless, so a decoder gets back exactly the colours that were filled in.
QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer has to be open for writing before save can use it; the encoded data lands in
    // bytes through the pointer given above.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QImage solid(const QColor &color, int w = 40, int h = 40)
{
    // A QImage made from a size and a format has uninitialised pixels, so the fill must cover the
    // whole image before anything reads it.
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

} // namespace

class TestPlayerStateAndSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(m.start()); }
    // QtTest runs this before each test and before each row of a data-driven one, so rows do not
    // inherit songs or player state from one another.
    void init()
    {
        m.begin();
        m.data.addSongs({1, 2, 3});
    }
    void cleanup() { m.end(); }

    // The first two rows sit on either side of the width limit: 1080 still gives the desktop
    // player, 1079 the floating one. The row without a song is wide enough for the desktop player,
    // so only the missing song can keep it away.
    void playersShowOnlyWithASong_data()
    {
        QTest::addColumn<bool>("show");
        QTest::addColumn<bool>("song");
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("desktop");
        QTest::addColumn<bool>("floating");
        QTest::newRow("large window") << true << true << 1080.0 << true << false;
        QTest::newRow("narrow window") << true << true << 1079.0 << false << true;
        QTest::newRow("no song yet") << true << false << 1280.0 << false << false;
        QTest::newRow("hidden") << false << true << 800.0 << false << false;
    }

    void playersShowOnlyWithASong()
    {
        QFETCH(bool, show);
        QFETCH(bool, song);
        QFETCH(double, width);
        QFETCH(bool, desktop);
        QFETCH(bool, floating);
        MusicPlayState &state = MusicPlayState::instance();
        WindowMetrics::instance().setWindowSize(QSizeF(width, 700));
        // Flushing here makes the checks below independent of when the next frame would come.
        FrameScheduler::flush();
        state.setShowBottomPlayer(show);
        if (song)
            state.setCurrentSong(m.data.songs.value(1));
        else
            state.clearCurrentSong();
        QCOMPARE(state.showDesktopBottomPlayer(), desktop);
        QCOMPARE(state.showMobileFloatingPlayer(), floating);
        // The window metrics are a singleton that outlives this row, so a wide window is put back
        // for the tests that follow.
        WindowMetrics::instance().setWindowSize(QSizeF(1280, 800));
        FrameScheduler::flush();
    }

    // The light colour comes out with each channel halved: 200, 220, 120 become 100, 110, 60.
    // Black and white alone yield no colour, which the rows express as an invalid QColor.
    void coverColourRule_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<QColor>("colour"); // invalid: none
        QTest::newRow("dark colour as it is") << solid(QColor(30, 60, 120)) << QColor(30, 60, 120);
        QTest::newRow("light colour halved") << solid(QColor(200, 220, 120)) << QColor(100, 110, 60);
        QTest::newRow("black only: none") << solid(Qt::black) << QColor();
        QTest::newRow("white only: none") << solid(Qt::white) << QColor();
        QImage twoColours = solid(QColor(20, 40, 160), 40, 40);
        // The red strip covers 40 x 10 = 400 of the 1600 pixels and leaves 1200 blue. The
        // temporary painter is destroyed at the end of the statement, so painting has finished
        // before the image is copied into the row.
        QPainter(&twoColours).fillRect(0, 0, 40, 10, QColor(160, 20, 30));
        QTest::newRow("the larger area wins") << twoColours << QColor(20, 40, 160);
    }

    void coverColourRule()
    {
        QFETCH(QImage, image);
        QFETCH(QColor, colour);
        const std::optional<QColor> found = MusicPlayState::dominantColorForBackground(image);
        // An invalid expected colour means that no result may come back; the values are compared
        // only when there is one to dereference.
        QCOMPARE(found.has_value(), colour.isValid());
        if (found)
            QCOMPARE(found->rgba(), colour.rgba());
    }

    void paletteFindsADarkVibrantSwatch()
    {
        QImage image = solid(QColor(240, 240, 240)); // grey: never vibrant
        // The green strip is 40 x 8 = 320 of 1600 pixels, a fifth of the image. The grey area is
        // four times as large, so picking the swatch by area alone would fail here.
        QPainter(&image).fillRect(0, 0, 40, 8, QColor(20, 90, 30));
        const ColorPalette palette = ColorPalette::fromImage(image);
        // QVERIFY leaves the test when there is no swatch, which keeps the dereference on the next
        // line valid.
        QVERIFY(palette.darkVibrantColor());
        QCOMPARE(palette.darkVibrantColor()->rgb(), QColor(20, 90, 30).rgb());
    }

    // One download per song; a cover that cannot be had gives the default colour.
    void coverColourOncePerSong()
    {
        // The served cover is the light colour of the rule test, so the stored background must be
        // the halved 100, 110, 60 and not the raw pixel colour.
        m.platform.on("GET", "/media/cover.png",
                      ScriptedReply::text(png(solid(QColor(200, 220, 120))), 200, "image/png"));
        const QString cover = m.platform.origin() + "/media/cover.png";
        MusicPlayState &state = MusicPlayState::instance();
        state.setCurrentSong(m.data.songs.value(1));
        QVERIFY(!state.hasCoverColor());
        // The two calls in a row cover a repeat before the colour is known, and the call further
        // down a repeat once it is. The single request counted at the end stands for all three.
        state.retrievePlayerSongImageColorsFromView(cover);
        state.retrievePlayerSongImageColorsFromView(cover);
        QTRY_VERIFY(state.hasCoverColor());
        QCOMPARE(state.playerBackgroundPrimaryColor().rgb(), QColor(100, 110, 60).rgb());
        state.retrievePlayerSongImageColorsFromView(cover);
        // Work still under way gets its chance to finish before the count, so a late second
        // download would show up in it.
        QVERIFY(m.settle());
        QCOMPARE(m.platform.requestCount("/media/cover.png"), 1);

        state.setCurrentSong(m.data.songs.value(2));
        await(state.retrievePlayerSongImageColors(m.platform.origin() + "/media/missing.png"));
        QVERIFY(!state.hasCoverColor());
        // The song is noted as dealt with even though no colour came of it.
        QCOMPARE(state.playerBgColorSongId(), std::optional<QString>(QStringLiteral("2")));
    }

    // Play and seek made before the source loaded apply once it has.
    void playAndSeekBeforeTheLoadAreHeld()
    {
        ScriptedAudioPlayerBackend *out = m.backend();
        // With automatic loading off, the source stays unloaded until finishLoading is called,
        // which opens a gap between the request to play and the load.
        out->autoLoad = false;
        out->defaultDurationMs = 120000;
        MusicPlayState &state = MusicPlayState::instance();
        // The arguments ask for playback from 42 s, yet the state must neither claim to play nor
        // show a position while the source is unloaded.
        await(PlayerActions::playItem(1, m.data.songs.value(1), "song", false, true, 42s));
        QVERIFY(!state.isPlaying());
        QCOMPARE(out->positionMs(), qint64(0));
        out->finishLoading();
        QVERIFY(state.isPlaying());
        QCOMPARE(out->positionMs(), qint64(42000));
        // The skipped start is not credited.
        out->advance(3000);
        // The position is now 42 + 3 = 45 s, but only the 3 s that were really played count as
        // listened.
        QCOMPARE(PlayerTime::wholeSeconds(state.listenedDuration()), qint64(3));
    }

    // The limit is one whole second: a start at 900 ms leaves the position at 0, a start at 1000
    // ms is sought exactly.
    void startUnderOneSecondDoesNotSeek_data()
    {
        QTest::addColumn<qint64>("startMs");
        QTest::addColumn<bool>("seeks");
        QTest::newRow("0.9 s") << qint64(900) << false;
        QTest::newRow("1.0 s") << qint64(1000) << true;
    }

    void startUnderOneSecondDoesNotSeek()
    {
        QFETCH(qint64, startMs);
        QFETCH(bool, seeks);
        ScriptedAudioPlayerBackend *out = m.backend();
        // Loaded paused, as a restored last song is.
        await(PlayerActions::playItem(1, m.data.songs.value(1), "song", false, false,
                                      PlayerTime::fromMilliseconds(startMs)));
        // The load may end after playItem has returned. Without this wait, a missing seek call
        // would prove nothing, because the seek could still be on its way.
        QTRY_VERIFY(out->hasMediaInfo());
        QCOMPARE(out->calls.contains(QStringLiteral("seek %1").arg(startMs)), seeks);
        QVERIFY(!out->calls.contains("play"));
        QVERIFY(!MusicPlayState::instance().isPlaying());
        QCOMPARE(out->positionMs(), seeks ? startMs : qint64(0));
    }

    // The seek bars' position data: a value at once, then every change.
    void positionDataForTheSeekBars()
    {
        WindowsAudioPlayer &player = WindowsAudioPlayer::instance();
        // With no song loaded, the data equals a default-constructed value; the same value is
        // expected again after the stop.
        QCOMPARE(player.positionData(), PositionData());
        QSignalSpy changes(&player, &WindowsAudioPlayer::positionDataChanged);
        ScriptedAudioPlayerBackend *out = m.backend();
        // Durations are looked up by the song's path, so the entry must be in place before the
        // song is opened.
        out->durations.insert(m.data.songs.value(1).value("path").toString(), 8000);
        await(PlayerActions::playItem(1, m.data.songs.value(1), "song"));
        QTRY_COMPARE(player.durationMs(), qint64(8000));
        out->advance(500);
        QCOMPARE(player.positionMs(), qint64(500));
        // Each spy entry is one emission and its first argument the data sent with it. The outer
        // parentheses keep the commas of the braces from splitting the macro's arguments.
        QCOMPARE(changes.last().first().value<PositionData>(),
                 (PositionData{PlayerTime::fromMilliseconds(500), PlayerTime::fromMilliseconds(8000)}));
        // After a stop the position reads zero.
        await(SharedPlayerFunctions::stop());
        QCOMPARE(await(SharedPlayerFunctions::getCurrentSongPosition()), std::optional(PlayerDuration(0)));
        QCOMPARE(player.positionData(), PositionData());
    }

    // The logout takes the player away: stopped, the listen closed, the queues emptied.
    void logoutRemovesThePlayer()
    {
        // A delay of 1 ms keeps the wait for the player's removal short.
        SessionTimings::setCurrentSongClearDelayMs(1);
        ScriptedAudioPlayerBackend *out = m.backend();
        MusicPlayState &state = MusicPlayState::instance();
        // The user's own queue gets song 3, apart from the active queue that playing song 1 sets
        // up, so the emptiness checks below cover two separate queues.
        state.setUserPlayQueue(PlayerQueues::fromJson(QJsonArray{m.data.itemOf(3)}));
        await(PlayerActions::playItem(1, m.data.songs.value(1), "song"));
        QVERIFY(waitUntilPlaying(1));
        out->advance(12000);
        // Shuffle and the vertical position are moved off their defaults first; otherwise the
        // checks for their reset would pass without any reset.
        PlayerActions::toggleShuffle();
        state.setMobileBottomPlayerPositionY(200);

        await(Utils::deletePlayer());
        QVERIFY(!out->hasSource());
        QVERIFY(!state.isPlaying());
        QVERIFY(!state.showBottomPlayer());
        QVERIFY(!state.hasCurrentSong());
        QVERIFY(state.activePlayerQueue().isEmpty());
        QVERIFY(state.userPlayQueue().isEmpty());
        QVERIFY(!state.shuffle());
        QCOMPARE(state.mobileBottomPlayerPositionY(), 0.0);
        // The closing request may reach the platform after deletePlayer has returned, hence the
        // retry. Its 12 seconds are the 12000 ms advanced above, so the listened time was taken
        // before the state was cleared.
        QTRY_COMPARE(m.data.acceptedListenEnds.size(), 1);
        QCOMPARE(m.data.acceptedListenEnds.first().value("seconds"), QJsonValue("12"));
    }

private:
    PlayerFixture m;
};

ONDRIX_TEST_MAIN(TestPlayerStateAndSession)
#include "tst_player_state_and_session.moc"
