// The gallery page over a gallery of N photos (generated, in three sizes up
// to 2048 px, served on loopback), drawn with the software renderer and
// scrolled end to end a screen-tenth per frame; the pages of 12 come in as
// the grid reaches its end, as in the program. Prints the worst frame after
// the first screen, the frames over 16 ms, the worst CPU time of a frame, the
// peak resident memory and the heap in use.
//
//   bench_gallery [N] [width] [height]  (2000 photos, 1280 x 800)
//
// Each frame is one turn of the event loop (the replies and decoded pictures
// that came) and a full synchronous render (grabWindow), started from the
// loop as the program's frames are; the wait for a page of photos to arrive
// is not counted as a frame.
//
// The photos are decoded at the size they are drawn (the card's sourceSize),
// so the memory stays bounded however large the files are.

#include "common/services/secure_storage_service.h"
#include "ff/frame_scheduler.h"
#include "ff/window_metrics.h"
#include "support/api_test_support.h"
#include "support/fake_platform.h"
#include "support/media_test_support.h"
#include "support/qml_harness.h"

#include "bench_targets.h"

#include <QBuffer>
#include <QFile>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <malloc.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <QCoroTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

QByteArray photo(QSize size, int hue)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor::fromHsv(hue, 160, 220));
    g.setColorAt(1, QColor::fromHsv((hue + 60) % 360, 200, 90));
    p.fillRect(image.rect(), g);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The resident memory now, in KB.
long currentRssKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

long peakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The bytes malloc has handed out and not had back, in MB.
double heapInUseMb()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// Back to the event loop once, as the program is between two frames. The
// delegates a scroll lets go of are deleted (deleteLater) there; steps run
// straight from main() never reach it, and every card scrolled past stayed
// alive with its bindings and its picture.
QCoro::Task<void> nextTurn()
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
}

// The CPU time this thread has used, in ms: on a loaded machine a frame's
// wall time also holds the time other processes had the core.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct Scroll {
    std::vector<double> times;
    std::vector<double> cpuTimes;
    double seconds = 0;
    int shown = 0;
    int cards = 0;
    long firstScreenRssKb = 0;
    double firstScreenHeapMb = 0;
};

// Every step starts from the event loop; a frame is the loop's turn (the
// events that came: replies, decoded pictures) and the render after it.
QCoro::Task<Scroll> scroll(QQuickWindow *window, QQuickItem *grid, QObject *model, int n, int height)
{
    Scroll run;
    const auto count = [model] { return model->property("count").toInt(); };
    // The first screen: its page and its photos in.
    QElapsedTimer first;
    first.start();
    while ((count() == 0 || model->property("loading").toBool()) && first.elapsed() < 20000) {
        co_await nextTurn();
        window->grabWindow();
    }
    for (int i = 0; i < 20; ++i) {
        co_await nextTurn();
        window->grabWindow();
    }
    run.firstScreenRssKb = peakRssKb();
    run.firstScreenHeapMb = heapInUseMb();

    const double step = height / 10.0;
    QElapsedTimer one;
    QElapsedTimer total;
    total.start();
    double y = 0;
    for (;;) {
        one.start();
        const double cpuStart = threadCpuMs();
        co_await nextTurn();
        // Taken after the turn, in which a page may have come. A grid shorter
        // than the window has nowhere to scroll: its end is 0.
        const double end = std::max(0.0, grid->property("contentHeight").toDouble() - grid->height());
        y = std::min(end, y + step);
        grid->setProperty("contentY", y);
        window->grabWindow();
        run.times.push_back(double(one.nsecsElapsed()) / 1e6);
        run.cpuTimes.push_back(threadCpuMs() - cpuStart);
        if (y >= end) {
            if (count() >= n)
                break;
            // At the end of what has come: the next page is on its way.
            const int before = count();
            QElapsedTimer wait;
            wait.start();
            while (count() == before && wait.elapsed() < 20000)
                co_await QCoro::sleepFor(std::chrono::milliseconds(2));
            if (count() == before) {
                std::fprintf(stderr, "the gallery stopped at %d of %d photos\n", before, n);
                break;
            }
            // The new rows laid out before the next step is measured.
            co_await nextTurn();
            window->grabWindow();
        }
    }
    run.seconds = double(total.nsecsElapsed()) / 1e9;
    run.shown = count();
    run.cards = int(grid->property("contentItem").value<QQuickItem *>()->childItems().size());
    co_return run;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int n = args.size() > 1 ? std::max(1, args.at(1).toInt()) : 2000;
    const int width = args.size() > 2 ? args.at(2).toInt() : 1280;
    const int height = args.size() > 3 ? args.at(3).toInt() : 800;

    FakePlatform platform;
    if (!ApiTestSupport::startPlatform(platform))
        return 1;
    QCoro::waitFor(SecureStorageService::clearAllData());
    MediaTestSupport::signInAs("101", QStringLiteral("bench-owner"));

    // Three sizes, each file a distinct address so nothing is shared by cache.
    const QByteArray sizes[] = {photo({1600, 1200}, 20), photo({1200, 1600}, 140), photo({2048, 2048}, 260)};
    platform.on("GET", QStringLiteral("/api/v1/profile/profile-gallery"), [n](const RecordedRequest &r) {
        const int offset = r.queryValue("offset").toInt();
        const int count = r.queryValue("count").toInt();
        QJsonArray listings;
        for (int i = offset; i < std::min(n, offset + count); ++i)
            listings.append(QJsonObject{{"id", i + 1}, {"path", QStringLiteral("/media/bench/%1.png").arg(i)}});
        return ScriptedReply::json(QJsonObject{{"success", true}, {"listings", listings}});
    });
    platform.onPrefix("GET", QStringLiteral("/media/bench/"), [&sizes](const RecordedRequest &r) {
        const int i = r.path.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0).toInt();
        ScriptedReply reply;
        reply.status = 200;
        reply.body = sizes[i % 3];
        reply.contentType = "image/png";
        return reply;
    });
    const QJsonObject profile{{"title", "Bench"},
                              {"own", false},
                              {"entity", QJsonObject{{"type", "profile"}, {"id", 5}, {"keyword", "bench-artist"}}}};
    platform.on("GET", QStringLiteral("/api/v1/profile/profile-by-keyword"),
                ScriptedReply::json(QJsonObject{{"success", true}, {"profile", profile}}));

    WindowMetrics::instance().setWindowSize(QSizeF(width, height));
    WindowMetrics::instance().setPageContainerWidth(width);
    WindowMetrics::instance().setPageContainerHeight(height);
    QmlHarness harness;
    QQuickItem *page = harness.createInWindow(
        "import QtQuick\nimport Ondrix.Pages.Profile\nGalleryScreenWidget { profileKeyword: \"bench-artist\" }", QSize(width, height));
    if (!page) {
        for (const QString &m : harness.messages())
            std::fprintf(stderr, "%s\n", qPrintable(m));
        return 1;
    }
    QQuickWindow *window = harness.window();
    FrameScheduler::instance().attachWindow(window);
    auto *grid = page->findChild<QQuickItem *>(QStringLiteral("galleryGrid"));
    QObject *model = page->property("model").value<QObject *>();
    if (!grid || !model)
        return 1;
    const Scroll run = QCoro::waitFor(scroll(window, grid, model, n, height));
    const std::vector<double> &times = run.times;
    const double seconds = run.seconds;
    const double worst = times.empty() ? 0 : *std::max_element(times.begin(), times.end());
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    const double p95 = sorted.empty() ? 0 : sorted.at(size_t(double(sorted.size()) * 0.95));
    const long over16 = std::count_if(times.begin(), times.end(), [](double t) { return t > 16.0; });
    const double worstCpu = run.cpuTimes.empty() ? 0 : *std::max_element(run.cpuTimes.begin(), run.cpuTimes.end());
    std::vector<double> sortedCpu = run.cpuTimes;
    std::sort(sortedCpu.begin(), sortedCpu.end());
    const double medianCpu = sortedCpu.empty() ? 0 : sortedCpu.at(sortedCpu.size() / 2);
    const long cpuOver16 = std::count_if(run.cpuTimes.begin(), run.cpuTimes.end(), [](double t) { return t > 16.0; });
    std::printf("bench_gallery: %d photos (%d shown), %dx%d, software renderer\n", n, run.shown, width, height);
    std::printf("  frames: %zu in %.1f s, p95 %.2f ms, worst %.2f ms, over 16 ms: %ld\n", times.size(), seconds, p95, worst,
                over16);
    std::printf("  the UI thread's CPU time in a frame: median %.2f ms, worst %.2f ms, over 16 ms: %ld\n", medianCpu, worstCpu,
                cpuOver16);
    std::printf("  peak RSS: %.1f MB after the first screen, %.1f MB at the end (%.1f MB resident then)\n",
                run.firstScreenRssKb / 1024.0, peakRssKb() / 1024.0, currentRssKb() / 1024.0);
    std::printf("  heap in use: %.1f MB after the first screen, %.1f MB at the end; %d cards in the grid then\n",
                run.firstScreenHeapMb, heapInUseMb(), run.cards);
    delete page;
    BenchTargets targets("bench_gallery");
    targets.check(run.shown >= n, "every photo reached (%d of %d)", run.shown, n);
    targets.check(cpuOver16 == 0, "no frame over 16 ms of the UI thread's own CPU (%ld of %zu)", cpuOver16,
                  run.cpuTimes.size());
    return targets.exitCode();
}
