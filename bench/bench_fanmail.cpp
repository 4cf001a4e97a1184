// A fan-mail conversation of 10,000 messages on the software renderer: the
// history loaded page by page while the list is scrolled up to its oldest
// message, each scroll step a frame; then messages arriving over the live
// channel, each timed from the platform writing its frame to the socket to
// the first drawn frame that shows its bubble. Prints the frame times (median,
// 99th percentile, worst, frames over 16 ms) and the frame-to-bubble times
// (median, worst). Exit status 3 when a target is missed (no frame over
// 16 ms, under 5 ms from frame to bubble).
//
//   bench_fanmail [messages] [arrivals]   (10000, 50)
//
// It stores the session's tokens in the keyring: run it under
// `dbus-run-session -- bash scripts/with-keyring.sh build/bin/bench_fanmail`.

#include "common/utils/ui_timing.h"
#include "ff/frame_scheduler.h"
#include "ff/window_metrics.h"
#include "pages/fan_mail/fan_mail_message_list.h"
#include "pages/fan_mail/fanmail_chat_page_content_model.h"
#include "support/api_test_support.h"
#include "support/fake_platform.h"
#include "support/fan_mail_platform.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QStandardPaths>

#include <time.h>

#include <algorithm>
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
    const int arrivals = argc > 2 ? std::max(1, atoi(argv[2])) : 50;
    const int width = 1280;
    const int height = 800;

    FakePlatform platform;
    if (!ApiTestSupport::startPlatform(platform))
        return 1;
    ApiTestSupport::storeTokens(ApiTestSupport::validJwt("7"), ApiTestSupport::validJwt("7"));
    FanMailPlatform fanMail(platform);
    fanMail.setSignedIn(kOwn);
    fanMail.addProfile(kOther);
    for (int i = 0; i < total; ++i) {
        const bool mine = i % 3 == 0;
        fanMail.addMessage(mine ? QStringLiteral("nova") : QStringLiteral("aria"), mine ? QStringLiteral("aria") : QStringLiteral("nova"),
                           QStringLiteral("Message %1: %2").arg(i).arg(i % 5 ? QStringLiteral("see you at the show")
                                                                             : QStringLiteral("a longer note that wraps onto a second line of the bubble, as the longer ones do")),
                           true);
    }

    WindowMetrics::instance().setWindowSize(QSizeF(width, height));
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
import Ondrix.Pages.FanMail
FanmailChatPageContentWidget {
    property var own
    property var other
    ownProfile: own
    counterpartyProfile: other
}
)", QUrl(QStringLiteral("qrc:/bench_fanmail.qml")));
    QQuickWindow window;
    window.resize(width, height);
    QObject *made = component.createWithInitialProperties(
        {{QStringLiteral("own"), kOwn.toVariantMap()}, {QStringLiteral("other"), kOther.toVariantMap()}});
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
    const double step = 240;
    int stalled = 0;
    while (model->messages()->count() < total || list->property("contentY").toDouble() > list->property("originY").toDouble() + 1) {
        const double top = list->property("originY").toDouble();
        const double y = list->property("contentY").toDouble();
        list->setProperty("contentY", std::max(top, y - step));
        QElapsedTimer frame;
        frame.start();
        const double cpuStart = threadCpuMs();
        QCoreApplication::processEvents();
        FrameScheduler::flush();
        if (window.grabWindow().isNull()) {
            std::fprintf(stderr, "the window was not drawn\n");
            return 1;
        }
        frameMs.push_back(double(frame.nsecsElapsed()) / 1e6);
        frameCpuMs.push_back(threadCpuMs() - cpuStart);
        if (frameCpuMs.back() > 16.0)
            std::fprintf(stderr, "slow frame %zu: %.1f ms CPU, %d messages loaded\n", frameCpuMs.size(), frameCpuMs.back(),
                         model->messages()->count());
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
    QElapsedTimer written;
    double writtenCpu = 0;
    QObject::connect(&fanMail, &FanMailPlatform::roomFrameWriting, &fanMail, [&] {
        written.start();
        writtenCpu = threadCpuMs();
    });
    std::vector<double> bubbleMs;
    std::vector<double> bubbleCpuMs;
    std::vector<double> laidOutMs;
    std::vector<double> storedToBubbleMs;
    for (int i = 0; i < arrivals; ++i) {
        const int before = model->messages()->count();
        QElapsedTimer stored;
        stored.start();
        const qint64 id = fanMail.deliver(QStringLiteral("aria"), QStringLiteral("nova"), QStringLiteral("Live %1").arg(i));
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
        laidOutMs.push_back(double(written.nsecsElapsed()) / 1e6);
        window.grabWindow();
        bubbleMs.push_back(double(written.nsecsElapsed()) / 1e6);
        bubbleCpuMs.push_back(threadCpuMs() - writtenCpu);
        storedToBubbleMs.push_back(double(stored.nsecsElapsed()) / 1e6);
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
    std::printf("frame to bubble, %d arrivals (from the frame's write to the drawn frame showing it): median %.2f ms, "
                "worst %.2f ms; to the bubble made and laid out, before the draw: median %.2f ms, worst %.2f ms; "
                "from the call that stores and writes it (the earlier clock): median %.2f ms, worst %.2f ms\n",
                arrivals, percentile(bubbleMs, 0.5), worstBubble, percentile(laidOutMs, 0.5),
                *std::max_element(laidOutMs.begin(), laidOutMs.end()), percentile(storedToBubbleMs, 0.5),
                *std::max_element(storedToBubbleMs.begin(), storedToBubbleMs.end()));
    std::printf("the same in this thread's CPU time (the platform's socket runs on it too; without the waits of a loaded "
                "machine): frames median %.2f ms, p99 %.2f ms, worst %.2f ms, %ld over 16 ms; frame to bubble median %.2f ms, "
                "worst %.2f ms\n",
                percentile(frameCpuMs, 0.5), percentile(frameCpuMs, 0.99), worstCpu, overCpu, percentile(bubbleCpuMs, 0.5),
                *std::max_element(bubbleCpuMs.begin(), bubbleCpuMs.end()));
    const bool ok = over == 0 && worstBubble < 5.0;
    std::printf("targets (no frame over 16 ms, under 5 ms frame to bubble): %s\n", ok ? "met" : "MISSED");
    delete made;
    return ok ? 0 : 3;
}
