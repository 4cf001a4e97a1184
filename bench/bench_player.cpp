// The player's start and its position handling, on the system's audio
// output (QMediaPlayer through GStreamer):
//   - time from a play command to the first decoded position, for a song in
//     the media cache (a local file) and for one the local platform serves
//     over loopback; median of 20 each;
//   - the cost of one position report while a paid song plays (the credited
//     time, the socket threshold and the PLIM balance check run on each).
//
//   bin/bench_player [runs]
#include "common/caching/player_caching/media_caching_service.h"
#include "common/notifiers/wallet_state.h"
#include "common/player/player_actions.h"
#include "common/player/player_hooks.h"
#include "common/player/shared_player_functions.h"
#include "common/player/windows_audio_player.h"
#include "ff/frame_scheduler.h"
#include "support/fake_platform.h"
#include "support/test_views.h"
#include "support/player_test_platform.h"

#include "bench_targets.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QStandardPaths>
#include <QTimer>
#include <QtEndian>

#include <QCoroTask>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

QByteArray wav(double seconds, int rate = 22050)
{
    const int frames = int(seconds * rate);
    QByteArray pcm(frames * 2, Qt::Uninitialized);
    for (int i = 0; i < frames; ++i)
        qToLittleEndian(qint16(6000 * std::sin(2 * M_PI * 440.0 * i / rate)), pcm.data() + i * 2);
    auto le32 = [](quint32 v) { QByteArray b(4, 0); qToLittleEndian(v, b.data()); return b; };
    auto le16 = [](quint16 v) { QByteArray b(2, 0); qToLittleEndian(v, b.data()); return b; };
    QByteArray out = "RIFF" + le32(36 + pcm.size()) + "WAVE";
    out += "fmt " + le32(16) + le16(1) + le16(1) + le32(rate) + le32(rate * 2) + le16(2) + le16(16);
    out += "data" + le32(pcm.size()) + pcm;
    return out;
}

// Milliseconds from the play command to the first position after 0; -1 when
// none came within two minutes (a bound, not a pace: on a machine busy with
// other work the first position has taken over 10 s, and the figure then
// says so).
double timeToFirstPosition(const QJsonObject &song)
{
    WindowsAudioPlayer &player = WindowsAudioPlayer::instance();
    QEventLoop loop;
    QElapsedTimer clock;
    double elapsed = -1;
    const QMetaObject::Connection c = QObject::connect(&player, &WindowsAudioPlayer::positionChanged, &loop,
                                                       [&](qint64 ms) {
                                                           if (ms > 0 && elapsed < 0) {
                                                               elapsed = double(clock.nsecsElapsed()) / 1e6;
                                                               loop.quit();
                                                           }
                                                       });
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    clock.start();
    QCoro::waitFor(PlayerActions::playSongOnList(QJsonValue(), QJsonValue(), QStringLiteral("playQueue"),
                                                 PlayerTestPlatform::item(song)));
    if (elapsed < 0)
        loop.exec();
    QObject::disconnect(c);
    QCoro::waitFor(SharedPlayerFunctions::stop());
    return elapsed;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0.0 : values.at(values.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 20;

    FakePlatform platform;
    if (!platform.start())
        return 1;
    qputenv("ONDRIX_PLATFORM_ORIGIN", platform.origin().toUtf8());
    PlayerTestPlatform data(platform);
    data.install();
    const QByteArray audio = wav(5.0);
    platform.on("GET", "/media/bench.wav", ScriptedReply::text(audio, 200, "audio/wav"));

    // No session: requests go without a token, and the missing token ends no
    // session (the location counts as the splash screen).
    TestViews::ScreenRouter splash(QStringLiteral("/SplashScreen"));
    QCoro::waitFor(SharedPlayerFunctions::initAudioPlayer());
    WindowsAudioPlayer::instance().player()->setVolume(0.0);

    QJsonObject streamed = PlayerTestPlatform::makeSong(1, {{"path", platform.origin() + "/media/bench.wav"}});
    QJsonObject cached = PlayerTestPlatform::makeSong(2, {{"path", QStringLiteral("https://cdn.test/cached.wav")}});
    data.songs.insert(1, streamed);
    data.songs.insert(2, cached);
    // The cached song plays from the media cache, as a song kept for offline play does.
    QCoro::waitFor(MediaCachingService::putFile(cached.value(QStringLiteral("path")).toString(), audio));

    QList<double> fromCache, fromPlatform;
    for (int i = 0; i < runs; ++i) {
        fromCache << timeToFirstPosition(cached);
        fromPlatform << timeToFirstPosition(streamed);
    }
    if (fromCache.contains(-1) || fromPlatform.contains(-1)) {
        std::fprintf(stderr, "no position came: the audio output did not play\n");
        return 2;
    }
    std::printf("play to first position, cached file:      median %.1f ms of %d\n", median(fromCache), runs);
    std::printf("play to first position, loopback stream:  median %.1f ms of %d\n", median(fromPlatform), runs);

    // One position report of a paid song that the balance covers.
    MusicPlayState &state = MusicPlayState::instance();
    state.setCurrentSong(cached);
    state.setIsPlaying(true);
    WalletState::instance().setPLIMBalance(100000000000.0);
    WalletState::instance().setUnpaidPLIMAmount(0.0);
    WalletState::instance().setPlimPerMinuteRate(0.05);
    const int reports = 200000;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < reports; ++i)
        SharedPlayerFunctions::onPositionChanged(PlayerTime::fromMilliseconds(qint64(i) * 10 % 300000));
    const double perReport = double(clock.nsecsElapsed()) / reports;
    std::printf("one position report with the balance check: %.0f ns\n", perReport);
    state.setIsPlaying(false);
    // Wall times: the start runs on the audio framework's own threads.
    BenchTargets targets("bench_player");
    targets.check(median(fromCache) < 100, "play to first position from the cache under 100 ms, median (%.1f ms)",
                  median(fromCache));
    targets.check(median(fromPlatform) < 250, "play to first position over loopback under 250 ms, median (%.1f ms)",
                  median(fromPlatform));
    targets.check(perReport < 50000, "one position report under 50 us (%.0f ns)", perReport);
    return targets.exitCode();
}
