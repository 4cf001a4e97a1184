// The library's list view over a large library: a ListView of the library's
// tiles over one ListingsModel of N listings (songs, albums, profiles and
// playlists, a third with cover images served on loopback), scrolled end to
// end offscreen, one screen-tenth per frame. Prints frames per second, the
// worst frame after warm-up, the delegates made, and the model's memory per
// item.
//
//   bench_library_list [N] [width] [height] [plain]  (10000 items, 1280 x 800;
//                                                     plain: without cover images)
//
// Each frame is a full synchronous render (grabWindow): its time is what one
// frame of scrolling costs, without the display's pacing.

#include "ff/window_metrics.h"
#include "components/shared/music/listings_model.h"
#include "ff/frame_scheduler.h"
#include "support/fake_platform.h"
#include "support/library_routes.h"

#include "bench_targets.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// CPU time of this thread: a frame's own cost, without the time the shared
// machine gave to others meanwhile.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// One listing as the library sections send them.
bool g_images = true;

QJsonObject makeListing(int i)
{
    static const char *types[] = {"song", "album", "profile", "playlist"};
    const QString type = QString::fromLatin1(types[i % 4]);
    QJsonObject entity{{"type", type}, {"id", 100000 + i}};
    if (type == QLatin1String("song")) {
        entity.insert("artistKeyword", QStringLiteral("artist-%1").arg(i % 300));
        entity.insert("path", QStringLiteral("/media/library/audio/%1.mp3").arg(i));
        if (i % 10 == 0) {
            entity.insert("is_song_nft", true);
            entity.insert("related_nft_token_ids", QJsonArray{QStringLiteral("0.0.%1").arg(i)});
        }
        if (i % 7 == 0)
            entity.insert("first_stream_options", "promoted");
    } else if (type == QLatin1String("profile")) {
        entity.insert("keyword", QStringLiteral("artist-%1").arg(i % 300));
        entity.insert("kyc_approved", i % 3 == 0);
    } else {
        entity.insert("songs", QJsonArray{});
        entity.insert("all_songs_included", true);
    }
    QJsonObject listing{{"title", QStringLiteral("Library item %1").arg(i)},
                        {"subtitle", QStringLiteral("Artist %1").arg(i % 300)},
                        {"entity", entity}};
    if (g_images && i % 3 == 0)
        listing.insert("thumbnail", QStringLiteral("/media/library/covers/%1.svg").arg(i % 64));
    return listing;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const QStringList args = app.arguments();
    const int n = args.size() > 1 ? std::max(1, args.at(1).toInt()) : 10000;
    const int width = args.size() > 2 ? args.at(2).toInt() : 1280;
    const int height = args.size() > 3 ? args.at(3).toInt() : 800;
    // "plain": no cover images, to tell their cost from the rows'.
    g_images = !(args.size() > 4 && args.at(4) == QLatin1String("plain"));

    // The covers come from a platform on loopback.
    FakePlatform platform;
    if (!platform.start())
        return 1;
    installLibraryRoutes(platform, std::make_shared<LibraryCatalogue>());
    qputenv("ONDRIX_PLATFORM_ORIGIN", platform.origin().toUtf8());
    WindowMetrics::instance().setWindowSize(QSizeF(width, height));
    WindowMetrics::instance().setPageContainerWidth(width);
    WindowMetrics::instance().setPageContainerHeight(height);

    // The model's memory: the heap it takes for N listings.
    const size_t before = heapInUse();
    auto *listings = new ListingsModel;
    {
        QJsonArray items;
        for (int i = 0; i < n; ++i)
            items.append(makeListing(i));
        listings->setItems(items);
    }
    const size_t after = heapInUse();

    QQmlEngine engine;
    FrameScheduler::instance();
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.rootContext()->setContextProperty(QStringLiteral("benchListings"), listings);
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
import Ondrix.Components
ListView {
    id: list
    model: benchListings
    spacing: 10
    reuseItems: true
    cacheBuffer: 0
    property int made: 0
    delegate: Item {
        id: row
        required property int index
        width: list.width
        height: 70
        Component.onCompleted: list.made++
        ListingTileWidget {
            anchors.fill: parent
            listings: benchListings
            index: row.index
        }
    }
}
)",
                      QUrl(QStringLiteral("qrc:/bench/LibraryList.qml")));
    auto *view = qobject_cast<QQuickItem *>(component.create());
    if (!view) {
        for (const QQmlError &e : component.errors())
            std::fprintf(stderr, "%s\n", qPrintable(e.toString()));
        return 1;
    }
    QQuickWindow window;
    window.resize(width, height);
    view->setParentItem(window.contentItem());
    view->setSize(QSizeF(width, height));
    window.show();
    FrameScheduler::instance().attachWindow(&window);

    const auto frame = [&] {
        QCoreApplication::processEvents();
        window.grabWindow();
    };
    for (int i = 0; i < 10; ++i)
        frame();

    const double step = height / 10.0;
    const int warmUp = 30;
    std::vector<double> times;
    std::vector<double> cpu;
    QElapsedTimer total;
    QElapsedTimer one;
    total.start();
    for (int i = 0;; ++i) {
        const double end = view->property("contentHeight").toDouble() - height;
        const double y = std::min(end, i * step);
        view->setProperty("contentY", y);
        one.start();
        const double cpuStart = threadCpuMs();
        frame();
        times.push_back(double(one.nsecsElapsed()) / 1e6);
        cpu.push_back(threadCpuMs() - cpuStart);
        if (y >= end && view->property("atYEnd").toBool())
            break;
    }
    const double seconds = double(total.nsecsElapsed()) / 1e9;
    const double worst = times.size() > size_t(warmUp)
        ? *std::max_element(times.begin() + warmUp, times.end())
        : *std::max_element(times.begin(), times.end());
    std::vector<double> sorted(times.begin() + std::min<size_t>(warmUp, times.size()), times.end());
    std::sort(sorted.begin(), sorted.end());
    const double p95 = sorted.empty() ? 0 : sorted.at(size_t(sorted.size() * 0.95));
    int over16 = 0;
    int cpuOver16 = 0;
    double worstCpu = 0;
    for (size_t i = warmUp; i < times.size(); ++i) {
        over16 += times.at(i) > 16.0 ? 1 : 0;
        cpuOver16 += cpu.at(i) > 16.0 ? 1 : 0;
        worstCpu = std::max(worstCpu, cpu.at(i));
    }

    std::printf("items                 %d\n", n);
    std::printf("frames                %zu (first %d are warm-up)\n", times.size(), warmUp);
    std::printf("frames per second     %.1f\n", double(times.size()) / seconds);
    std::printf("worst frame           %.2f ms (after warm-up)\n", worst);
    std::printf("95th percentile frame %.2f ms\n", p95);
    std::printf("frames over 16 ms     %d\n", over16);
    std::printf("worst frame, CPU time %.2f ms (this thread's own work)\n", worstCpu);
    std::printf("CPU over 16 ms        %d\n", cpuOver16);
    std::printf("delegates made        %d\n", view->property("made").toInt());
    std::printf("model memory per item %.0f bytes\n", double(after - before) / n);
    delete view;
    delete listings;
    BenchTargets targets("bench_library_list");
    targets.check(cpuOver16 == 0, "no frame over 16 ms of own CPU after warm-up (%d)", cpuOver16);
    return targets.exitCode();
}
