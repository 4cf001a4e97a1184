// The desktop player bar while a song plays, offscreen: the seek bar and the
// time texts follow the position, the title scrolls in its marquee and the
// artwork turns. Prints frames per second over 10 s of rendering, the worst
// frame after warm-up, and what the position reports cost the bar: how many
// times its model told the view to re-read everything, and whether any of
// its items was made anew.
//
//   bench_player_views [seconds] [width] [height]   (10, 1280 x 800)
//
// Each frame is a full synchronous render (grabWindow) after the event loop
// has run the animations and the audio clock; its time is what one frame
// costs, without the display's pacing.

#include "common/notifiers/wallet_state.h"
#include "ff/window_metrics.h"
#include "common/notifiers/music_play_state.h"
#include "common/player/player_actions.h"
#include "common/player/player_hooks.h"
#include "common/player/shared_player_functions.h"
#include "common/player/windows_audio_player.h"
#include "components/shared/player/desktop_bottom_player_model.h"
#include "ff/frame_scheduler.h"
#include "support/fake_platform.h"
#include "support/test_views.h"
#include "support/player_test_platform.h"
#include "support/scripted_audio_player_backend.h"

#include "bench_targets.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSet>
#include <QStandardPaths>
#include <QTimer>

#include <QCoroTask>

#include <algorithm>
#include <cstdio>

namespace {

void collectItems(QQuickItem *item, QSet<QQuickItem *> &into)
{
    into.insert(item);
    for (QQuickItem *child : item->childItems())
        collectItems(child, into);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const double seconds = argc > 1 ? std::max(1.0, atof(argv[1])) : 10.0;
    const int width = argc > 2 ? atoi(argv[2]) : 1280;
    const int height = argc > 3 ? atoi(argv[3]) : 800;

    FakePlatform platform;
    if (!platform.start())
        return 1;
    qputenv("ONDRIX_PLATFORM_ORIGIN", platform.origin().toUtf8());
    PlayerTestPlatform data(platform);
    data.install();
    TestViews::ScreenRouter splash(QStringLiteral("/SplashScreen"));

    // The audio output runs on a clock this program moves with real time.
    PlayerHooks::instance().createAudioPlayerBackend = [] {
        auto *backend = new ScriptedAudioPlayerBackend;
        backend->defaultDurationMs = 600000;
        backend->reportIntervalMs = 200;
        return std::unique_ptr<AudioPlayerBackend>(backend);
    };
    QCoro::waitFor(SharedPlayerFunctions::initAudioPlayer());
    auto *backend = qobject_cast<ScriptedAudioPlayerBackend *>(WindowsAudioPlayer::instance().player());

    WindowMetrics::instance().setWindowSize(QSizeF(width, height));
    WalletState::instance().setPLIMBalance(100000000000.0);
    WalletState::instance().setUnpaidPLIMAmount(0.0);
    WalletState::instance().setPlimPrice(0.02);
    WalletState::instance().setPlimPerMinuteRate(0.05);
    // A title far wider than its room, so the marquee scrolls.
    const QJsonObject song = PlayerTestPlatform::makeSong(
        1, {{"title", QStringLiteral("A very long song title that never fits in the player bar's left zone, on and on")},
            {"artistName", QStringLiteral("An artist whose name is long as well, to scroll the second line")}});
    data.songs.insert(1, song);
    QCoro::waitFor(PlayerActions::playSongOnList(QJsonValue(), QJsonValue(), QStringLiteral("playQueue"),
                                                 PlayerTestPlatform::item(song)));
    for (int i = 0; i < 50 && !MusicPlayState::instance().isPlaying(); ++i) {
        QCoreApplication::processEvents();
        FrameScheduler::flush();
    }

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
import Ondrix.Components
Item {
    DesktopBottomPlayerWidget { anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom }
}
)", QUrl(QStringLiteral("qrc:/bench_player_views.qml")));
    QQuickWindow window;
    window.resize(width, height);
    QObject *made = component.create();
    auto *root = qobject_cast<QQuickItem *>(made);
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    root->setParentItem(window.contentItem());
    root->setSize(QSizeF(width, height));
    window.show();

    auto *bar = root->findChild<DesktopBottomPlayerModel *>();
    int barChanges = 0;
    if (bar)
        QObject::connect(bar, &DesktopBottomPlayerModel::changed, [&barChanges] { ++barChanges; });
    int stateNotices = 0;
    QObject::connect(&MusicPlayState::instance(), &MusicPlayState::notified, [&stateNotices] { ++stateNotices; });
    int positionReports = 0;
    QObject::connect(&WindowsAudioPlayer::instance(), &WindowsAudioPlayer::positionDataChanged,
                     [&positionReports] { ++positionReports; });

    // Past the one-off notice of a song's first second (the preload mark),
    // and the work of the song's start done: the replies (play data, listen
    // record) and the cover's colour in. On a loaded machine these take
    // longer than any fixed wait, so the bar settles once the listen record
    // is open and the player state has been quiet for a second (no positions
    // come meanwhile; 20 s at most, after which the check below reports what
    // still arrives).
    backend->advance(2000);
    {
        QElapsedTimer settle;
        QElapsedTimer quiet;
        settle.start();
        quiet.start();
        int seen = stateNotices + barChanges;
        const auto started = [] { return !MusicPlayState::instance().listenId().isEmpty(); };
        while (settle.elapsed() < 20000 && (settle.elapsed() < 1500 || quiet.elapsed() < 1000 || !started())) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            FrameScheduler::flush();
            if (stateNotices + barChanges != seen) {
                seen = stateNotices + barChanges;
                quiet.restart();
            }
        }
    }
    // Warm-up: the images load and the first frames are made.
    for (int i = 0; i < 30; ++i) {
        QCoreApplication::processEvents();
        window.grabWindow();
    }
    QSet<QQuickItem *> itemsBefore;
    collectItems(root, itemsBefore);
    barChanges = 0;
    stateNotices = 0;
    positionReports = 0;

    QElapsedTimer total;
    QElapsedTimer audioClock;
    total.start();
    audioClock.start();
    qint64 audioMs = 0;
    int frames = 0;
    double worstMs = 0;
    std::vector<double> frameMs;
    while (total.elapsed() < qint64(seconds * 1000)) {
        QElapsedTimer frame;
        frame.start();
        // The audio clock follows real time; positions come every 200 ms.
        const qint64 now = audioClock.elapsed();
        while (now - audioMs >= 200) {
            backend->advance(200);
            audioMs += 200;
        }
        QCoreApplication::processEvents();
        const QImage image = window.grabWindow();
        if (image.isNull()) {
            std::fprintf(stderr, "the window was not drawn\n");
            return 1;
        }
        const double ms = double(frame.nsecsElapsed()) / 1e6;
        frameMs.push_back(ms);
        worstMs = std::max(worstMs, ms);
        ++frames;
    }
    const double elapsedS = double(total.nsecsElapsed()) / 1e9;
    QSet<QQuickItem *> itemsAfter;
    collectItems(root, itemsAfter);
    std::sort(frameMs.begin(), frameMs.end());
    const double medianMs = frameMs.empty() ? 0 : frameMs[frameMs.size() / 2];

    const QSGRendererInterface::GraphicsApi api = window.rendererInterface()->graphicsApi();
    std::printf("desktop player bar, %dx%d, %.1f s, %s scene graph: %.1f frames per second\n", width, height, elapsedS,
                api == QSGRendererInterface::Software ? "software" : "hardware", frames / elapsedS);
    std::printf("frame time: median %.2f ms, worst %.2f ms\n", medianMs, worstMs);
    std::printf("position reports: %d; player state notices: %d; bar model re-reads: %d; items made anew: %lld (of %lld)\n",
                positionReports, stateNotices, barChanges, qlonglong((itemsAfter - itemsBefore).size()),
                qlonglong(itemsBefore.size()));
    const bool ok = positionReports > 0 && barChanges == 0 && itemsAfter == itemsBefore;
    delete made;
    BenchTargets targets("bench_player_views");
    targets.check(ok, "position reports repaint only the seek row (%d reports, %d re-reads, %lld items made anew)",
                  positionReports, barChanges, qlonglong((itemsAfter - itemsBefore).size()));
    // A failure to repaint only the row is a fault, short run or not.
    return ok ? targets.exitCode() : 3;
}
