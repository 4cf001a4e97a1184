// A fan-mail conversation of 10,000 messages on the software renderer: the
// history loaded page by page while the list is scrolled up to its oldest
// message, each scroll step a frame; then messages arriving over the live
// channel, each timed from the platform writing its frame to the socket to
// its bubble: made, placed at the bottom of the list and drawn, half of them
// by grabWindow() (as the scroll frames are: under the software renderer it
// draws what changed into the window's backing store, as a frame does, then
// copies the whole image out), half by the window's own frame (its wall
// time only, from its start to its swap). The platform runs on
// a thread of its own. Prints the frame times (median, 99th percentile,
// worst, frames over 16 ms), the frame-to-bubble times by stage, and both in
// the client thread's CPU time; frames over 16 ms of CPU go to stderr with
// their monotonic start (for `perf record -k CLOCK_MONOTONIC`). Exit status
// 3 when a target is missed, in the client thread's own CPU time: no scroll
// frame over 16 ms, a median under 5 ms from frame to drawn bubble.
//
//   bench_fanmail [messages] [arrivals] [scroll step in px]   (10000, 50, 240)
//
// It stores the session's tokens in the keyring: run it under
// `dbus-run-session -- bash scripts/with-keyring.sh build/bin/bench_fanmail`.

#include "common/models/fan_mail_values.h"
#include "common/utils/ui_timing.h"
#include "ff/frame_scheduler.h"
#include "ff/window_metrics.h"
#include "pages/fan_mail/fan_mail_message_list.h"
#include "pages/fan_mail/fanmail_chat_page_content_model.h"
#include "support/api_test_support.h"
#include "support/fake_platform.h"
#include "support/fan_mail_platform.h"

#include "bench_targets.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QStandardPaths>
#include <QThread>

#include <time.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <cstdio>
#include <vector>

namespace {

const QJsonObject kOwn{{"id", 7}, {"keyword", "nova"}, {"name", "Nova Fan"}, {"image", ""}};
const QJsonObject kOther{{"id", 9}, {"keyword", "aria"}, {"name", "Aria Vale"}, {"image", ""}};

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

QQuickItem *findNamed(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findNamed(child, name))
            return found;
    }
    return nullptr;
}

// Runs the event loop until `done` holds or `ms` pass; false on time-out.
template<typename F>
bool spinUntil(F done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // processEvents outside exec() leaves deleteLater undone; the
        // program's loop runs it, so scrolled-out rows and finished replies
        // go here too instead of piling up for every garbage collection.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FrameScheduler::flush();
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const int total = argc > 1 ? std::max(12, atoi(argv[1])) : 10000;
    const int arrivals = argc > 2 ? std::max(2, atoi(argv[2])) : 50;
    const int width = 1280;
    const int height = 800;

    // The platform runs on a thread of its own, as a real one runs elsewhere:
    // its serving of pages, polls and read marks is not counted in the
    // client's frames. Everything it owns is made, used and deleted there.
    QThread platformThread;
    platformThread.start();
    QObject platformContext;
    platformContext.moveToThread(&platformThread);
    auto onPlatform = [&platformContext](auto &&fn) {
        QMetaObject::invokeMethod(&platformContext, fn, Qt::BlockingQueuedConnection);
    };
    FakePlatform *platform = nullptr;
    FanMailPlatform *fanMail = nullptr;
    bool started = false;
    onPlatform([&] {
        platform = new FakePlatform;
        started = platform->start();
        fanMail = new FanMailPlatform(*platform);
        fanMail->setSignedIn(kOwn);
        fanMail->addProfile(kOther);
        for (int i = 0; i < total; ++i) {
            const bool mine = i % 3 == 0;
            fanMail->addMessage(mine ? QStringLiteral("nova") : QStringLiteral("aria"), mine ? QStringLiteral("aria") : QStringLiteral("nova"),
                                QStringLiteral("Message %1: %2").arg(i).arg(i % 5 ? QStringLiteral("see you at the show")
                                                                                  : QStringLiteral("a longer note that wraps onto a second line of the bubble, as the longer ones do")),
                                true);
        }
    });
    auto stopPlatform = [&] {
        onPlatform([&] {
            delete fanMail;
            delete platform;
        });
        platformThread.quit();
        platformThread.wait();
    };
    // Stopped on every way out, after the client's objects made below.
    struct AtExit {
        std::function<void()> fn;
        ~AtExit() { fn(); }
    } stopAtExit{stopPlatform};
    if (!started)
        return 1;
    qputenv("ONDRIX_PLATFORM_ORIGIN", platform->origin().toUtf8());
    ApiTestSupport::storeTokens(ApiTestSupport::validJwt("7"), ApiTestSupport::validJwt("7"));

    WindowMetrics::instance().setWindowSize(QSizeF(width, height));
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
import Ondrix.Pages.FanMail
FanmailChatPageContentWidget {}
)", QUrl(QStringLiteral("qrc:/bench_fanmail.qml")));
    QQuickWindow window;
    window.resize(width, height);
    QObject *made = component.createWithInitialProperties(
        {{QStringLiteral("ownProfile"), QVariant::fromValue(FanMailProfile::fromJson(kOwn))},
         {QStringLiteral("counterpartyProfile"), QVariant::fromValue(FanMailProfile::fromJson(kOther))}});
    auto *root = qobject_cast<QQuickItem *>(made);
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    root->setParentItem(window.contentItem());
    root->setSize(QSizeF(width, height));
    window.show();

    auto *model = qobject_cast<FanmailChatPageContentModel *>(root->property("model").value<QObject *>());
    auto *list = findNamed(root, QStringLiteral("chatMessageList"));
    if (!model || !list) {
        std::fprintf(stderr, "the conversation view has no model or list\n");
        return 1;
    }
    if (!spinUntil([&] { return model->hasLoadedMessages() && model->isConnected(); }, 20000)) {
        std::fprintf(stderr, "the first page or the channel did not come\n");
        return 1;
    }
    for (int i = 0; i < 10; ++i)
        window.grabWindow();

    // Scroll up a step a frame; the list asks for older pages as it reaches its top.
    std::vector<double> frameMs;
    std::vector<double> frameCpuMs;
    QElapsedTimer loading;
    loading.start();
    const double step = argc > 3 ? atof(argv[3]) : 240;
    int stalled = 0;
    while (model->messages()->count() < total || list->property("contentY").toDouble() > list->property("originY").toDouble() + 1) {
        const double top = list->property("originY").toDouble();
        const double y = list->property("contentY").toDouble();
        list->setProperty("contentY", std::max(top, y - step));
        QElapsedTimer frame;
        frame.start();
        timespec mono{};
        clock_gettime(CLOCK_MONOTONIC, &mono);
        const double cpuStart = threadCpuMs();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FrameScheduler::flush();
        if (window.grabWindow().isNull()) {
            std::fprintf(stderr, "the window was not drawn\n");
            return 1;
        }
        frameMs.push_back(double(frame.nsecsElapsed()) / 1e6);
        frameCpuMs.push_back(threadCpuMs() - cpuStart);
        if (frameCpuMs.back() > 16.0)
            std::fprintf(stderr, "slow frame %zu: %.1f ms CPU, %d messages loaded, from %ld.%09ld monotonic\n",
                         frameCpuMs.size(), frameCpuMs.back(), model->messages()->count(), long(mono.tv_sec), mono.tv_nsec);
        // At the top with a page on its way: wait for it without counting a frame.
        if (list->property("contentY").toDouble() <= list->property("originY").toDouble() + 1 && model->messages()->count() < total) {
            const int before = model->messages()->count();
            if (!spinUntil([&] { return model->messages()->count() > before; }, 5000)) {
                if (++stalled > 3) {
                    std::fprintf(stderr, "paging stopped at %d of %d messages\n", before, total);
                    return 1;
                }
            }
        }
    }
    const double loadS = double(loading.nsecsElapsed()) / 1e9;

    // Arrivals: the counterparty writes; timed to the drawn frame with the bubble.
    list->setProperty("contentY", list->property("originY").toDouble() + list->property("contentHeight").toDouble());
    QCoreApplication::processEvents();
    model->scrollToNewestRequested();
    for (int i = 0; i < 10; ++i)
        window.grabWindow();
    // Timed from the platform writing the frame to the socket (the store's
    // own work before it is the platform's, not the client's); the old clock,
    // from the call that stores and then writes the message, is kept beside it.
    // The write is stamped on the platform's thread on one clock both threads read.
    QElapsedTimer clock;
    clock.start();
    std::atomic<qint64> writtenNs{0};
    QObject::connect(fanMail, &FanMailPlatform::roomFrameWriting, fanMail,
                     [&] { writtenNs = clock.nsecsElapsed(); }, Qt::DirectConnection);
    auto sinceWritten = [&] { return double(clock.nsecsElapsed() - writtenNs) / 1e6; };
    // Where the time goes: to the row's insertion into the model (socket
    // read, parse, the hand-over after a frame, the merge by id), and to the
    // list placed at its newest end (the view's own handler runs first).
    double insertedAt = 0;
    double positionedAt = 0;
    QObject::connect(model->messages(), &QAbstractItemModel::rowsInserted, model, [&] { insertedAt = sinceWritten(); });
    QObject::connect(model, &FanmailChatPageContentModel::scrollToNewestRequested, model,
                     [&] { positionedAt = sinceWritten(); });
    std::vector<double> insertedMs;
    std::vector<double> positionedMs;
    // A window frame's own time, from its start to its swap: the platform's
    // wait before it begins (up to 5 ms, the display's pacing) is not the client's.
    int frames = 0;
    double frameStartedAt = 0;
    double frameTookMs = 0;
    QObject::connect(&window, &QQuickWindow::afterAnimating, &window, [&] { frameStartedAt = double(clock.nsecsElapsed()) / 1e6; });
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
        frameTookMs = double(clock.nsecsElapsed()) / 1e6 - frameStartedAt;
        ++frames;
    });
    std::vector<double> bubbleMs;
    std::vector<double> bubbleCpuMs;
    std::vector<double> windowFrameMs;
    std::vector<double> laidOutMs;
    std::vector<double> storedToBubbleMs;
    for (int i = 0; i < arrivals; ++i) {
        const int before = model->messages()->count();
        QElapsedTimer stored;
        stored.start();
        // This thread waits, without using its CPU, while the platform stores and writes.
        const double cpuStart = threadCpuMs();
        qint64 id = 0;
        onPlatform([&] { id = fanMail->deliver(QStringLiteral("aria"), QStringLiteral("nova"), QStringLiteral("Live %1").arg(i)); });
        if (!spinUntil([&] { return model->messages()->count() > before; }, 5000)) {
            std::fprintf(stderr, "arrival %d did not reach the list\n", i);
            return 1;
        }
        // Its bubble: the list's newest row is made for this message and placed
        // at the bottom of the view, inside it.
        QMetaObject::invokeMethod(list, "forceLayout");
        QQuickItem *row = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, 0));
        const double listBottom = list->property("contentY").toDouble() + list->height();
        if (!row || row->property("messageId").toLongLong() != id || row->height() <= 0
            || row->y() + row->height() > listBottom + 1 || row->y() + row->height() < listBottom - row->height() - 1) {
            std::fprintf(stderr, "arrival %d has no bubble at the bottom of the list\n", i);
            return 1;
        }
        laidOutMs.push_back(sinceWritten());
        insertedMs.push_back(insertedAt);
        positionedMs.push_back(positionedAt);
        if (i % 2 == 0) {
            // Drawn whole into an image, as every scroll frame above is.
            window.grabWindow();
            bubbleMs.push_back(sinceWritten());
            bubbleCpuMs.push_back(threadCpuMs() - cpuStart);
            storedToBubbleMs.push_back(double(stored.nsecsElapsed()) / 1e6);
        } else {
            // Drawn by the window's own frame, as the program draws: only what changed.
            const int swapped = frames;
            window.update();
            if (!spinUntil([&] { return frames > swapped; }, 5000)) {
                std::fprintf(stderr, "arrival %d was not drawn by the window\n", i);
                return 1;
            }
            windowFrameMs.push_back(laidOutMs.back() + frameTookMs);
        }
        spinUntil([] { return false; }, 20);
    }

    const long over = std::count_if(frameMs.begin(), frameMs.end(), [](double ms) { return ms > 16.0; });
    const long overCpu = std::count_if(frameCpuMs.begin(), frameCpuMs.end(), [](double ms) { return ms > 16.0; });
    const double worstCpu = frameCpuMs.empty() ? 0 : *std::max_element(frameCpuMs.begin(), frameCpuMs.end());
    const double worst = frameMs.empty() ? 0 : *std::max_element(frameMs.begin(), frameMs.end());
    const double worstBubble = *std::max_element(bubbleMs.begin(), bubbleMs.end());
    const QSGRendererInterface::GraphicsApi api = window.rendererInterface()->graphicsApi();
    std::printf("conversation of %d messages, %dx%d, %s scene graph\n", model->messages()->count(), width, height,
                api == QSGRendererInterface::Software ? "software" : "hardware");
    std::printf("loaded and scrolled to the oldest in %.1f s, %zu frames: median %.2f ms, p99 %.2f ms, worst %.2f ms, "
                "%ld over 16 ms\n",
                loadS, frameMs.size(), percentile(frameMs, 0.5), percentile(frameMs, 0.99), worst, over);
    std::printf("frame to bubble, %zu arrivals (from the frame's write to the grabbed frame showing it: the window draws what changed, then its whole picture is copied out): median %.2f ms, "
                "worst %.2f ms; to the bubble made and laid out, before the draw: median %.2f ms, worst %.2f ms; "
                "from the call that stores and writes it (the earlier clock): median %.2f ms, worst %.2f ms\n",
                bubbleMs.size(), percentile(bubbleMs, 0.5), worstBubble, percentile(laidOutMs, 0.5),
                *std::max_element(laidOutMs.begin(), laidOutMs.end()), percentile(storedToBubbleMs, 0.5),
                *std::max_element(storedToBubbleMs.begin(), storedToBubbleMs.end()));
    std::printf("frame to bubble drawn by the window's own frame (what changed, as the program draws; laid out plus that "
                "frame's own time), %zu arrivals: median %.2f ms, worst %.2f ms\n",
                windowFrameMs.size(), percentile(windowFrameMs, 0.5),
                *std::max_element(windowFrameMs.begin(), windowFrameMs.end()));
    std::printf("frame to bubble by stage (medians): in the model %.2f ms, list at its newest end %.2f ms, laid out %.2f ms, "
                "drawn %.2f ms\n",
                percentile(insertedMs, 0.5), percentile(positionedMs, 0.5), percentile(laidOutMs, 0.5), percentile(bubbleMs, 0.5));
    std::printf("the same in the client thread's CPU time (the platform runs on a thread of its own; without the waits of a "
                "loaded machine): frames median %.2f ms, p99 %.2f ms, worst %.2f ms, %ld over 16 ms; frame to bubble median %.2f ms, "
                "worst %.2f ms\n",
                percentile(frameCpuMs, 0.5), percentile(frameCpuMs, 0.99), worstCpu, overCpu, percentile(bubbleCpuMs, 0.5),
                *std::max_element(bubbleCpuMs.begin(), bubbleCpuMs.end()));
    delete made;
    // Held in the thread's own CPU time: on a shared machine the clock also
    // counts the time other processes had the core.
    BenchTargets targets("bench_fanmail");
    targets.check(overCpu == 0, "no scroll frame over 16 ms of own CPU (%ld of %zu)", overCpu, frameCpuMs.size());
    targets.check(percentile(bubbleCpuMs, 0.5) < 5.0, "arrival to drawn bubble under 5 ms of own CPU, median (%.2f ms)",
                  percentile(bubbleCpuMs, 0.5));
    return targets.exitCode();
}
