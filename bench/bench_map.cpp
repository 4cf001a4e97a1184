// The artists map: the parse time of the two region files, the clustering
// of 5,000 markers at every zoom level, and the frames per second of the map
// while it pans, zooms and turns over the regions with those markers clustered,
// offscreen, for 10 seconds. Prints each figure.
//
//   bench_map [seconds] [markers] [width] [height]   (10 s, 5000, 1280 x 720)
//
// The region files are those set-up installs (scripts/setup.sh), or the
// folder named by ONDRIX_MAP_REGIONS_DIR. Each frame is a full synchronous
// render (grabWindow): its time is what one frame of panning costs, without
// the display's pacing.

#include "components/discover/map/map_projection.h"
#include "components/discover/map/map_regions.h"
#include "components/discover/map/marker_clusterer.h"
#include "components/discover/map/region_map_view.h"

#include "bench_targets.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRandomGenerator>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

double benchMapThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Markers where people live: around a few dozen cities, spread by a few degrees.
QList<MapMarker> benchMapMarkers(int count)
{
    static const double cities[][2] = {{38.7, -9.1}, {52.5, 13.4}, {40.4, -3.7}, {48.9, 2.35}, {51.5, -0.1},
                                       {59.9, 10.7}, {50.1, 14.4}, {48.2, 16.4}, {40.7, -74.0}, {34.0, -118.2},
                                       {41.9, -87.6}, {30.3, -97.7}, {-23.5, -46.6}, {-34.6, -58.4}, {19.4, -99.1},
                                       {6.5, 3.4}, {-1.3, 36.8}, {-33.9, 18.4}, {35.7, 139.7}, {37.6, 127.0},
                                       {-33.9, 151.2}, {-37.8, 145.0}, {55.8, 37.6}, {41.0, 29.0}, {28.6, 77.2}};
    constexpr int n = sizeof(cities) / sizeof(cities[0]);
    QRandomGenerator random(42);
    QList<MapMarker> markers;
    for (int i = 0; i < count; ++i) {
        const auto &c = cities[i % n];
        const double lat = c[0] + (random.generateDouble() - 0.5) * 6;
        const double lng = c[1] + (random.generateDouble() - 0.5) * 8;
        markers.append(MapMarker{QStringLiteral("Place %1").arg(i), lat, lng});
    }
    return markers;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    const int markerCount = argc > 2 ? std::atoi(argv[2]) : 5000;
    const int width = argc > 3 ? std::atoi(argv[3]) : 1280;
    const int height = argc > 4 ? std::atoi(argv[4]) : 720;

    // 1. Parse time of the two files, three times; the best is the figure.
    const QString countries = GeoJsonAsset::allCountriesPath();
    const QString states = GeoJsonAsset::usStatesPath();
    std::printf("region files: %s (%lld bytes), %s (%lld bytes)\n", qPrintable(countries),
                QFileInfo(countries).size(), qPrintable(states), QFileInfo(states).size());
    double bestParse = 1e9;
    int regions = 0;
    for (int run = 0; run < 3; ++run) {
        QStringList problems;
        const double cpu = benchMapThreadCpuMs();
        const MapRegionSetPtr set = MapRegionStore::parseFiles(countries, states, &problems);
        const double ms = benchMapThreadCpuMs() - cpu;
        bestParse = std::min(bestParse, ms);
        regions = set->size();
        if (!problems.isEmpty()) {
            std::printf("cannot read the region files (run scripts/setup.sh): %s\n", qPrintable(problems.join("; ")));
            return 1;
        }
    }
    std::printf("parse: %d regions, best of 3: %.1f ms cpu (both files: read, parsed, projected, simplified; on a worker thread)\n", regions,
                bestParse);

    // 2. Clustering of the markers at every zoom level, each from scratch.
    const QList<MapMarker> markers = benchMapMarkers(markerCount);
    QList<QPointF> world;
    for (const MapMarker &m : markers)
        world.append(MapProjection::project(m.latitude, m.longitude));
    double worstStep = 0, totalSteps = 0;
    int steps = 0;
    for (int level = 0; level <= MarkerClusterer::kMaxLevel; ++level) {
        MarkerClusterer clusterer;
        clusterer.setPoints(world);
        // Thread CPU time: the step's own cost, without what the shared
        // machine gave to others meanwhile.
        const double cpu = benchMapThreadCpuMs();
        const int clusters = int(clusterer.clustersAt(level).size());
        const double ms = benchMapThreadCpuMs() - cpu;
        worstStep = std::max(worstStep, ms);
        totalSteps += ms;
        ++steps;
        if (level % 5 == 0)
            std::printf("  zoom level %2d: %5d groups in %.2f ms\n", level, clusters, ms);
    }
    std::printf("clustering %d markers: worst zoom step %.2f ms cpu, mean %.2f ms\n", markerCount, worstStep,
                totalSteps / steps);
    BenchTargets targets("bench_map");
    targets.check(worstStep < 16, "clustering: worst zoom step under 16 ms of CPU (%.2f ms)", worstStep);

    // 3. Frames while panning, zooming and turning.
    MapRegionStore::instance().ensureLoaded();
    QElapsedTimer wait;
    wait.start();
    while (!MapRegionStore::instance().isLoaded() && wait.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QQuickWindow window;
    window.resize(width, height);
    window.show();
    auto *map = new RegionMapView(window.contentItem());
    map->setSize(QSizeF(width, height));
    map->setMarkers(markers);
    map->moveCamera(RegionMapView::kInitialLatitude, RegionMapView::kInitialLongitude, 2);
    for (int i = 0; i < 5; ++i)
        window.grabWindow();

    QElapsedTimer clock;
    clock.start();
    std::vector<double> frames;
    double lng = RegionMapView::kInitialLongitude;
    int frame = 0;
    while (clock.elapsed() < seconds * 1000) {
        const double cpu = benchMapThreadCpuMs();
        // Pan east a little every frame; zoom in and out between 1 and 7; turn
        // the map to and fro by up to 40 degrees.
        const double zoom = 4 + 3 * std::sin(frame / 90.0);
        lng += 40.0 / std::pow(2.0, zoom);
        if (lng > 180)
            lng -= 360;
        map->moveCamera(30 + 15 * std::sin(frame / 200.0), lng, zoom, 40 * std::sin(frame / 150.0));
        window.grabWindow();
        QCoreApplication::processEvents();
        frames.push_back(benchMapThreadCpuMs() - cpu);
        ++frame;
    }
    const double elapsed = clock.nsecsElapsed() / 1e9;
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    const auto at = [&](double q) { return sorted.empty() ? 0.0 : sorted[size_t(q * (sorted.size() - 1))]; };
    std::printf("pan, zoom and turn %d x %d, %d markers, %d regions: %d frames in %.1f s = %.1f fps; "
                "frame cpu median %.1f ms, p95 %.1f ms, worst %.1f ms (scene graph: %s)\n",
                width, height, markerCount, map->regionCount(), frame, elapsed, frame / elapsed, at(0.5), at(0.95),
                sorted.empty() ? 0.0 : sorted.back(),
                qPrintable(QQuickWindow::sceneGraphBackend().isEmpty() ? QStringLiteral("default") : QQuickWindow::sceneGraphBackend()));
    targets.check(at(0.95) < 16, "pan and zoom: p95 frame under 16 ms of own CPU (%.1f ms)", at(0.95));
    const double worstFrame = sorted.empty() ? 0.0 : sorted.back();
    targets.check(worstFrame < 24, "pan and zoom: worst frame under 24 ms of own CPU (%.1f ms)", worstFrame);
    return targets.exitCode();
}
