// The gallery video player against the local platform: one play record per
// shown video (opened at the first play, marked on pause and resumption,
// closed once with the watched seconds), a change of video opening a record
// of its own, the flags that keep a record from being opened or closed twice,
// skipped time left uncredited, and the balance check that stops a video the
// user does not own and closes the page.
#include "support/test_registry.h"
#include "common/notifiers/wallet_state.h"
#include "common/services/endpoints.h"
#include "components/shared/video_player/gallery_video_player_model.h"
#include "support/player_test_support.h"
#include "support/scripted_video_playback.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace PlayerTestSupport;

namespace {

// The ids appear in requests as text, "7" and "8", and also form the file names in the video
// addresses.
constexpr qint64 kVideo = 7;
constexpr qint64 kOtherVideo = 8;

// A player shown for `videoId`, as the video screen makes it.
std::unique_ptr<GalleryVideoPlayerModel> showVideo(qint64 videoId, bool own = false, bool youTube = false)
{
    // The properties are set first and init comes last, since init acts on them: for an ordinary
    // video the scripted playback already exists when this function returns. A video flagged
    // youTube gets no playback at all.
    auto model = std::make_unique<GalleryVideoPlayerModel>();
    model->setVideoId(QString::number(videoId));
    model->setIsOwnVideo(own);
    model->setIsYouTubeVideo(youTube);
    model->setVideoUrl(QStringLiteral("https://cdn.test/videos/%1.mp4").arg(videoId));
    model->init(nullptr);
    return model;
}

// Plays from `fromMs` to `toMs` in steps of one second.
void watch(ScriptedVideoPlayback *video, qint64 fromMs, qint64 toMs)
{
    // Both ends are included, so 0 to 6000 reports seven positions but only six seconds of
    // progress. A call that carries on from an earlier position also earns the step that joins
    // them: 7000 to 10000 after 6000 adds four seconds.
    for (qint64 at = fromMs; at <= toMs; at += 1000)
        video->setPosition(at);
}

} // namespace

// Each test drives a scripted playback by hand, setting its playing state and position, and then
// reads what the model sent to the local platform. Replies arrive only while the event loop runs.
// Tests therefore wait for a result they expect, and let everything settle before they check that
// nothing more was sent.
class TestGalleryVideoPlayer : public QObject {
    Q_OBJECT

    PlayerFixture m;
    // Supplies the playbacks that the models open and keeps a list of those made. It is built anew
    // for each test, before any player is shown, so last() and the size of made refer to that test
    // alone.
    std::unique_ptr<ScriptedVideoPlaybacks> videos;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m.start()); }
    void init()
    {
        m.begin();
        // Both videos are made known to the platform before a test asks it to record a play of
        // them.
        m.data.videos = {kVideo, kOtherVideo};
        videos = std::make_unique<ScriptedVideoPlaybacks>();
    }
    void cleanup()
    {
        m.end();
        videos.reset();
    }

    void aPlayIsRecordedFromItsStartToItsEnd()
    {
        auto player = showVideo(kVideo);
        ScriptedVideoPlayback *video = videos->last();
        QVERIFY(video);
        // The sound is switched on before anything else is asked of the playback, so the mute
        // state is settled before the video opens.
        QCOMPARE(video->calls.first(), QStringLiteral("muted 0"));
        QVERIFY(video->calls.contains(QStringLiteral("open https://cdn.test/videos/7.mp4 play")));
        QVERIFY(!player->isLoading());

        // The open call asks for play, but a scripted playback does not start by itself. The test
        // has to report that it is playing, and this report opens the record.
        video->setPlaying(true);
        QTRY_VERIFY(!player->listenId().isEmpty());
        const RecordedRequest start = m.lastRequest(PlayerEndpoints::recordSongListenOrVideoPlayStart());
        QCOMPARE(start.field("entity_type"), QStringLiteral("video"));
        QCOMPARE(start.field("entity_id"), QStringLiteral("7"));
        // Copied now, so that the later pause, resumption and end requests can be compared with
        // the id the record was opened under.
        const QString listenId = player->listenId().text;

        watch(video, 0, 6000);
        video->pause();
        QVERIFY(m.waitForRequest(PlayerEndpoints::recordSongListenOrVideoPlayPause()));
        QCOMPARE(m.lastRequest(PlayerEndpoints::recordSongListenOrVideoPlayPause()).field("listen_id"), listenId);
        // Space on the player toggles it back on: a resumption of the same record.
        QVERIFY(player->handleKey(Qt::Key_Space, true));
        QVERIFY(m.waitForRequest(PlayerEndpoints::recordSongListenOrVideoPlayResumption()));
        QCOMPARE(m.lastRequest(PlayerEndpoints::recordSongListenOrVideoPlayResumption()).field("listen_id"), listenId);
        // Other keys are taken and do nothing.
        QVERIFY(player->handleKey(Qt::Key_A, true));
        QVERIFY(video->isPlaying());
        // Carries on from 6000, where the pause came. The six seconds before it and the four after
        // it make the ten seconds in the end request.
        watch(video, 7000, 10000);

        player->dispose();
        QVERIFY(video->disposed);
        // dispose does not wait for the platform's answer, so the accepted end is polled for.
        QTRY_COMPARE(m.data.acceptedVideoPlayEnds.size(), 1);
        const QJsonObject end = m.data.acceptedVideoPlayEnds.first();
        QCOMPARE(end.value("video_id").toString(), QStringLiteral("7"));
        QCOMPARE(end.value("seconds").toString(), QStringLiteral("10"));
        QCOMPARE(end.value("listen_id").toString(), listenId);
        QCOMPARE(end.value("is_mobile_app").toString(), QStringLiteral("true"));
        // The pause and the resumption belong to the first record, so there has been only one
        // start.
        QCOMPARE(m.requests(PlayerEndpoints::recordSongListenOrVideoPlayStart()), 1);
        // The new balance of the reply is stored.
        QTRY_COMPARE(WalletState::instance().plimBalance(), Money::plim(m.data.balanceUnits));
    }

    void theFlagsAreSetBeforeTheRequests()
    {
        auto player = showVideo(kVideo);
        ScriptedVideoPlayback *video = videos->last();
        video->setPlaying(true);
        // Set at once, while the request is still on its way.
        QVERIFY(player->videoPlayStartPosted());
        // The event loop has not run since the play was reported, so no request can have arrived
        // yet. The flag alone already guards against a second start.
        QCOMPARE(m.requests(PlayerEndpoints::recordSongListenOrVideoPlayStart()), 0);
        // Notifications before the reply open nothing more.
        video->setPlaying(false);
        // Play is reported again while the id is still missing. A guard that looked only at the id
        // would open a second record here.
        video->setPlaying(true);
        watch(video, 0, 3000);
        QTRY_VERIFY(!player->listenId().isEmpty());
        // Gives a stray second request the time to arrive; without it the count of one would prove
        // little.
        QVERIFY(PlayerFixture::settle());
        QCOMPARE(m.requests(PlayerEndpoints::recordSongListenOrVideoPlayStart()), 1);

        // The end: set before its request, so a second close sends nothing.
        QCoro::Task<void> first = player->recordVideoPlayEnd();
        // The coroutine has run up to its first wait and no further. The flag must be set in that
        // stretch, because a second call can come in before the first one finishes.
        QVERIFY(player->videoPlayEndPosted());
        QCOMPARE(m.requests(PlayerEndpoints::recordSongListenOrVideoPlayEnd()), 0);
        // The second close is waited for while the first is still open, then the first is
        // finished, and dispose makes a third attempt. Only one end request may result from all
        // three.
        QCoro::waitFor(player->recordVideoPlayEnd());
        QCoro::waitFor(std::move(first));
        player->dispose();
        QVERIFY(PlayerFixture::settle());
        QCOMPARE(m.requests(PlayerEndpoints::recordSongListenOrVideoPlayEnd()), 1);
        QCOMPARE(m.data.acceptedVideoPlayEnds.size(), 1);
    }

    void aChangeOfVideoOpensANewPlayRecord()
    {
        auto player = showVideo(kVideo);
        // The model may destroy this playback when the video changes. The QPointer turns null in
        // that case, so the check further down can accept either a deleted playback or a disposed
        // one.
        QPointer<ScriptedVideoPlayback> first = videos->last();
        first->setPlaying(true);
        QTRY_VERIFY(!player->listenId().isEmpty());
        const QString firstListen = player->listenId().text;
        watch(first, 0, 5000);

        // The id changes before the address, so by the time the old record is closed the model
        // already holds id 8. The end must still carry id 7, which means the record's own id has
        // to be kept apart from the current one.
        player->setVideoId(QString::number(kOtherVideo));
        player->setVideoUrl(QStringLiteral("https://cdn.test/videos/8.mp4"));
        QTRY_COMPARE(videos->made.size(), 2);
        // The old video's record is closed with its own seconds, before its player ends.
        QCOMPARE(m.data.acceptedVideoPlayEnds.size(), 1);
        QCOMPARE(m.data.acceptedVideoPlayEnds.first().value("video_id").toString(), QStringLiteral("7"));
        QCOMPARE(m.data.acceptedVideoPlayEnds.first().value("seconds").toString(), QStringLiteral("5"));
        QCOMPARE(m.data.acceptedVideoPlayEnds.first().value("listen_id").toString(), firstListen);
        QVERIFY(first.isNull() || first->disposed);
        // Everything that belongs to one record is back at its start. An isPlaying without a value
        // means that no state has been heard for this video yet, which lets its first play count
        // as a start and not as a resumption.
        QVERIFY(player->listenId().isEmpty());
        QVERIFY(!player->videoPlayStartPosted());
        QVERIFY(!player->videoPlayEndPosted());
        QVERIFY(!player->isPlaying().has_value());
        QCOMPARE(player->playedSeconds(), qint64(0));

        ScriptedVideoPlayback *second = videos->last();
        second->setPlaying(true);
        QTRY_VERIFY(!player->listenId().isEmpty());
        QCOMPARE(m.requests(PlayerEndpoints::recordSongListenOrVideoPlayStart()), 2);
        QCOMPARE(m.lastRequest(PlayerEndpoints::recordSongListenOrVideoPlayStart()).field("entity_id"),
                 QStringLiteral("8"));
        // Its first play is a start, never a resumption of the record before.
        QCOMPARE(m.requests(PlayerEndpoints::recordSongListenOrVideoPlayResumption()), 0);
        const QString secondListen = player->listenId().text;
        QVERIFY(secondListen != firstListen);
        watch(second, 0, 3000);
        player->dispose();
        QTRY_COMPARE(m.data.acceptedVideoPlayEnds.size(), 2);
        QCOMPARE(m.data.acceptedVideoPlayEnds.last().value("video_id").toString(), QStringLiteral("8"));
        QCOMPARE(m.data.acceptedVideoPlayEnds.last().value("listen_id").toString(), secondListen);
        // Only the second video's own three seconds count; a total left over from the first would
        // have given eight.
        QCOMPARE(m.data.acceptedVideoPlayEnds.last().value("seconds").toString(), QStringLiteral("3"));
    }

    void skippedTimeIsNotCredited()
    {
        auto player = showVideo(kVideo);
        ScriptedVideoPlayback *video = videos->last();
        video->setPlaying(true);
        // The 46 positions from 0 to 45000 make 45 steps of one second, and each step is credited.
        watch(video, 0, 45000);
        QCOMPARE(player->playedSeconds(), qint64(45));
        // A jump of 75 seconds is far more than a normal step, so it adds nothing. It does become
        // the new point to measure from.
        video->setPosition(120000);
        QCOMPARE(player->playedSeconds(), qint64(45));
        // Fifteen steps from 120000 to 135000 bring the total from 45 to 60, although the position
        // stands at 135 seconds.
        watch(video, 121000, 135000);
        QCOMPARE(player->playedSeconds(), qint64(60));
        // A jump back is not credited either.
        video->setPosition(10000);
        // Two steps counted from the new position at 10000 give 62. Time that is watched again is
        // credited again.
        watch(video, 11000, 12000);
        QCOMPARE(player->playedSeconds(), qint64(62));
    }

    void theBalanceCheck_data()
    {
        QTest::addColumn<bool>("own");
        QTest::addColumn<qint64>("unpaidUnits");
        QTest::addColumn<QString>("message");
        QTest::newRow("not own") << false << qint64(0)
                                 << "You have run out PLIM, please purchase more PLIM tokens to continue watching.";
        // An amount of 50000000 units reads as 0.5 PLIM in the message, so one PLIM is 100000000
        // units.
        QTest::newRow("not own, unpaid") << false << qint64(50000000)
                                         << "You have run out PLIM and have unpaid listens or video plays of 0.5 PLIM. "
                                            "Please purchase more PLIM tokens to continue watching.";
        // The own video is never stopped, so this row has no message to compare.
        QTest::newRow("own") << true << qint64(0) << QString();
    }
    void theBalanceCheck()
    {
        QFETCH(bool, own);
        QFETCH(qint64, unpaidUnits);
        QFETCH(QString, message);
        // Rate 1 PLIM a minute; what is left after the unpaid amount is 1 PLIM.
        PlayerFixture::setAmounts(100000000 + unpaidUnits, unpaidUnits, 1.0);
        // The balance was raised by the unpaid amount, so both unpaid cases leave the same 1 PLIM
        // to spend. With 50000000 unpaid, for example, the balance is 150000000. At 1 PLIM a
        // minute it lasts exactly 60 seconds.
        auto player = showVideo(kVideo, own);
        QSignalSpy closed(player.get(), &GalleryVideoPlayerModel::closeRequested);
        ScriptedVideoPlayback *video = videos->last();
        video->setPlaying(true);
        watch(video, 0, 59000);
        // At 59 seconds the amount is not yet used up. Settling first makes sure that a stop or a
        // message on its way would have shown.
        QVERIFY(PlayerFixture::settle());
        QVERIFY(video->isPlaying());
        QVERIFY(!ToastPresenter::instance().isVisible());

        // The sixtieth second uses up the last of the amount, and this single step decides between
        // playing on and stopping.
        video->setPosition(60000);
        if (own) {
            // An own video plays well past the limit with no close and no end request. Its end is
            // sent only by the dispose that follows, so the count is checked before it.
            watch(video, 61000, 90000);
            QVERIFY(PlayerFixture::settle());
            QVERIFY(video->isPlaying());
            QCOMPARE(closed.count(), 0);
            QCOMPARE(m.requests(PlayerEndpoints::recordSongListenOrVideoPlayEnd()), 0);
            player->dispose();
            return;
        }
        // The stop comes with some delay after the position report, so the close is polled for.
        // The playback must have stopped by then.
        QTRY_COMPARE(closed.count(), 1);
        QVERIFY(!video->isPlaying());
        QTRY_VERIFY(ToastPresenter::instance().isVisible());
        QCOMPARE(ToastPresenter::instance().title(), QStringLiteral("Oops"));
        QCOMPARE(ToastPresenter::instance().message(), message);
        QCOMPARE(m.data.acceptedVideoPlayEnds.size(), 1);
        QCOMPARE(m.data.acceptedVideoPlayEnds.first().value("seconds").toString(), QStringLiteral("60"));
        // Closed once: the dispose of the page sends nothing more.
        player->dispose();
        QVERIFY(PlayerFixture::settle());
        QCOMPARE(m.requests(PlayerEndpoints::recordSongListenOrVideoPlayEnd()), 1);
    }

    void aRefusedStartEndsWithoutAListenId()
    {
        // Set before the player is shown, so the very first start request is refused.
        m.data.refuseVideoStarts = true;
        auto player = showVideo(kVideo);
        ScriptedVideoPlayback *video = videos->last();
        video->setPlaying(true);
        QVERIFY(m.waitForRequest(PlayerEndpoints::recordSongListenOrVideoPlayStart()));
        // Without a listen id there is no record that a pause or resumption could name, so neither
        // is sent. The watched seconds are counted all the same.
        watch(video, 0, 4000);
        video->pause();
        video->play();
        QVERIFY(PlayerFixture::settle());
        QVERIFY(player->listenId().isEmpty());
        QCOMPARE(m.requests(PlayerEndpoints::recordSongListenOrVideoPlayPause()), 0);
        QCOMPARE(m.requests(PlayerEndpoints::recordSongListenOrVideoPlayResumption()), 0);
        player->dispose();
        // The end is still sent, with the four seconds and no id, so the watched time is reported
        // even though the start was refused.
        QTRY_COMPARE(m.data.acceptedVideoPlayEnds.size(), 1);
        // A missing key and an empty text both read as an empty string here, so either form
        // passes.
        QCOMPARE(m.data.acceptedVideoPlayEnds.first().value("listen_id").toString(), QString());
        QCOMPARE(m.data.acceptedVideoPlayEnds.first().value("seconds").toString(), QStringLiteral("4"));
    }

    void lessThanASecondAndVideoServiceVideosRecordNothing()
    {
        auto youTube = showVideo(kVideo, false, true);
        // No playback is made for such a video, and the player must not stay in its loading state
        // waiting for one.
        QVERIFY(videos->made.isEmpty());
        QVERIFY(!youTube->hasController());
        QVERIFY(!youTube->isLoading());
        youTube->dispose();

        auto brief = showVideo(kVideo);
        videos->last()->setPlaying(true);
        // 800 ms is no whole second. The record is opened, as the wait for its id shows, but
        // dispose has nothing to credit and sends no end.
        videos->last()->setPosition(800);
        QTRY_VERIFY(!brief->listenId().isEmpty());
        brief->dispose();
        QVERIFY(PlayerFixture::settle());
        // Covers both players, as neither the unsupported video nor the brief one may send an end.
        QCOMPARE(m.requests(PlayerEndpoints::recordSongListenOrVideoPlayEnd()), 0);
        QCOMPARE(GalleryVideoPlayerModel::youTubeUnsupportedText(),
                 QStringLiteral("Youtube videos unsupported on the Windows app"));
    }
};

ONDRIX_TEST_MAIN(TestGalleryVideoPlayer)
#include "tst_gallery_video_player.moc"
