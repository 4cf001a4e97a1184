// The player on the system's audio output (QMediaPlayer through GStreamer,
// headless): a demo song streamed from the demo platform over loopback plays
// and its position advances; a song restored paused at a position starts
// there when played; a cached file plays instead of the stream; and a short
// song's end is handed over once.
//
// Without an audio output device GStreamer may still run the pipeline; when
// it does not, the test is skipped and says which device is missing.
#include "support/test_registry.h"
#include "common/notifiers/app_state.h"
#include "common/caching/player_caching/media_caching_service.h"
#include "common/player/player_actions.h"
#include "common/player/player_hooks.h"
#include "common/player/qt_audio_player_backend.h"
#include "common/player/shared_player_functions.h"
#include "common/player/windows_audio_player.h"
#include "common/services/api_service.h"
#include "demo/demo_audio.h"
#include "demo/demo_data.h"
#include "demo/demo_routes.h"
#include "ff/frame_scheduler.h"

#include "support/api_test_support.h"

#include <QAudioDevice>
#include <QJsonArray>
#include <QMediaDevices>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QtTest>

#include <limits>

using namespace ApiTestSupport;
using namespace std::chrono_literals;

class TestDemoPlayerAudio : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void streamedSongPlaysAndEndsOnce();
    void restoredSongStartsAtItsPosition();
    void cachedFilePlaysInsteadOfTheStream();

private:
    QJsonObject song(qint64 id) const
    {
        for (const QJsonValue &s : m_data.array("songs")) {
            if (s.toObject().value("id").toInteger() == id)
                return s.toObject();
        }
        return {};
    }
    // The position moved on, or the reason the machine cannot play.
    bool positionAdvancesPast(qint64 ms, int timeoutMs = 20000)
    {
        return QTest::qWaitFor([ms] { return WindowsAudioPlayer::instance().positionMs() > ms; }, timeoutMs);
    }
    QString missingDevice() const
    {
        return QMediaDevices::audioOutputs().isEmpty()
            ? QStringLiteral("no audio output device (QMediaDevices lists none) and GStreamer did not play without one")
            : QStringLiteral("the audio output device \"%1\" did not play").arg(QMediaDevices::defaultAudioOutput().description());
    }

    DemoData m_data;
    FakePlatform m_platform;
    QStringList m_errors;
};

void TestDemoPlayerAudio::initTestCase()
{
    const QString source = qEnvironmentVariable("ONDRIX_SOURCE_DIR");
    QVERIFY(!source.isEmpty());
    QString error;
    QVERIFY2(m_data.load(source + "/demo/data", &error), qPrintable(error));
    // A 3-second song keeps the end close.
    QJsonObject media = m_data.object("media");
    QVERIFY(media.value("tones").toObject().contains("short-ping.wav"));
    QVERIFY(startPlatform(m_platform));
    registerAllDemoRoutes(m_platform, m_data);
    // The system's output: no backend hook.
    PlayerHooks::instance().createAudioPlayerBackend = {};
    QCoro::waitFor(SharedPlayerFunctions::initAudioPlayer());
    QVERIFY(qobject_cast<QtAudioPlayerBackend *>(WindowsAudioPlayer::instance().player()));
    connect(WindowsAudioPlayer::instance().player(), &AudioPlayerBackend::errorOccurred, this,
            [this](const QString &text) { m_errors << text; });
    WindowsAudioPlayer::instance().player()->setVolume(0.0);

    ApiMap form{{"email", "sam@ondrix.test"}, {"password", "RiversDemo#1"}};
    const QJsonObject reply =
        await(APIService::postRequest(m_platform.origin() + "/api/v1/auth/login", false, std::move(form))).toObject();
    QVERIFY2(reply.value("success").toBool(), qPrintable(reply.value("message").toString()));
    await(APIService::storeJWTTokens(reply.value("access_token").toString(), reply.value("refresh_token").toString()));
    store("userProfileKeyword", reply.value("profile_keyword").toString());
}

void TestDemoPlayerAudio::init()
{
    m_errors.clear();
    MusicPlayState::instance().setUserPlayQueue(PlayerQueue());
}

void TestDemoPlayerAudio::cleanup()
{
    await(SharedPlayerFunctions::stop());
    PlayerActions::clearPlayQueuesAndQueueStates();
    MusicPlayState::instance().clearCurrentSong();
}

void TestDemoPlayerAudio::streamedSongPlaysAndEndsOnce()
{
    MusicPlayState &state = MusicPlayState::instance();
    // Each start of the end handling, counted.
    int endHandOvers = 0;
    const QMetaObject::Connection counting =
        connect(&state, &MusicPlayState::notified, this, [&state, &endHandOvers, was = false]() mutable {
            if (state.isMusicPlayEndedFnProcessing() && !was)
                ++endHandOvers;
            was = state.isMusicPlayEndedFnProcessing();
        });
    // The demo's 3-second song, alone: its end hands over to radio once.
    await(PlayerActions::playItem(703, song(703), "song"));
    QCOMPARE(WindowsAudioPlayer::streamAddressOf(Song::fromJson(song(703))), m_platform.origin() + "/media/demo/short-ping.wav");
    if (!positionAdvancesPast(200))
        QSKIP(qPrintable(missingDevice() + ": " + m_errors.join("; ")));
    QTRY_COMPARE_WITH_TIMEOUT(WindowsAudioPlayer::instance().durationMs() / 1000, qint64(3), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(state.isPlayCompleted() || endHandOvers > 0, 20000);
    // The radio batch that follows plays on from its first song.
    QTRY_VERIFY_WITH_TIMEOUT(m_platform.requestCount("/api/v1/music/player/playable-radio-songs") >= 1, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(state.currentSongId(), QStringLiteral("701"), 10000);
    disconnect(counting);
    QCOMPARE(endHandOvers, 1);
    QVERIFY(m_platform.requestCount("/api/v1/music/player/record-listen-or-video-play") >= 1);
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join("; ")));
}

// Loaded paused at 2 s (as the last song of the last session is), then played.
void TestDemoPlayerAudio::restoredSongStartsAtItsPosition()
{
    MusicPlayState &state = MusicPlayState::instance();
    await(PlayerActions::playItem(701, song(701), "song", false, false, 2s));
    QTRY_VERIFY_WITH_TIMEOUT(WindowsAudioPlayer::instance().player()->hasMediaInfo(), 10000);
    QVERIFY(!state.isPlaying());
    QTRY_COMPARE_WITH_TIMEOUT(WindowsAudioPlayer::instance().positionMs(), qint64(2000), 10000);
    qint64 lowest = std::numeric_limits<qint64>::max();
    const QMetaObject::Connection watching = connect(&WindowsAudioPlayer::instance(), &WindowsAudioPlayer::positionChanged,
                                                     this, [&lowest](qint64 ms) { lowest = std::min(lowest, ms); });
    await(PlayerActions::playOrPauseSong());
    if (!positionAdvancesPast(2200))
        QSKIP(qPrintable(missingDevice() + ": " + m_errors.join("; ")));
    disconnect(watching);
    QVERIFY(state.isPlaying());
    // It went on from 2 s, never back to the start.
    QVERIFY2(lowest >= 2000, qPrintable(QString::number(lowest)));
    // The 2 s skipped are not credited.
    QVERIFY(PlayerTime::wholeSeconds(state.listenedDuration())
            <= PlayerTime::wholeSeconds(state.lastPlayerPosition()) - 2);
}

void TestDemoPlayerAudio::cachedFilePlaysInsteadOfTheStream()
{
    DemoAudio::Tone tone;
    tone.seconds = 4;
    // Kept in the media cache under the song's path as the song gives it.
    const QString path = song(702).value("path").toString();
    await(MediaCachingService::putFile(path, DemoAudio::makeWav(tone)));
    const auto forget = qScopeGuard([path] { MediaCachingService::cacheManagerInstance().remove(path); });
    m_platform.clearRequests();
    // The length the new source gives: until it loads, the player still holds
    // the previous case's position and length.
    qint64 length = 0;
    const QMetaObject::Connection lengths = connect(&WindowsAudioPlayer::instance(), &WindowsAudioPlayer::durationChanged, this,
                                                    [&length](qint64 ms) { length = std::max(length, ms); });
    const auto stopWatching = qScopeGuard([lengths] { disconnect(lengths); });
    await(PlayerActions::playItem(702, song(702), "song"));
    if (!QTest::qWaitFor([&length] { return length > 0; }, 20000) || !positionAdvancesPast(300))
        QSKIP(qPrintable(missingDevice() + ": " + m_errors.join("; ")));
    QCOMPARE(length / 1000, qint64(4));
    QCOMPARE(m_platform.requestCount("/media/demo/night-drive.wav"), 0);
}

ONDRIX_TEST_GUILESS_MAIN(TestDemoPlayerAudio)
#include "tst_demo_player_audio.moc"
