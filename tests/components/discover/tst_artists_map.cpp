// The artists map's parts without a window: the regions read from GeoJSON
// (order, multi-polygons, names, the region under a point), the clustering of
// markers at several zooms, the fit of the camera to a region, the cluster
// taps (zoom in, spread open), and the map state shared by both map views
// (de-duplicated coordinates, zoom and reset controls, stale replies, the
// region search that waits for the regions) against the local platform.

#include "support/test_registry.h"
#include "support/api_test_support.h"
#include "support/fake_platform.h"
#include "support/map_routes.h"

#include "components/discover/map/artists_map_state.h"
#include "components/discover/map/map_projection.h"
#include "components/discover/map/map_regions.h"
#include "components/discover/map/marker_clusterer.h"
#include "components/discover/map/region_map_view.h"
#include "components/home/home_map_section/home_map_section_model.h"
#include "common/models/map_values.h"
#include "common/services/shared_preference_utils.h"
#include "ff/frame_scheduler.h"
#include "ff/haptic_feedback.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentMap>
#include <QtTest>

#include <cmath>

using namespace ApiTestSupport;

namespace {

QList<MapMarker> artistsMapMarkers(const QList<QPointF> &latLng)
{
    QList<MapMarker> out;
    int i = 0;
    for (const QPointF &p : latLng)
        out.append(MapMarker{QStringLiteral("Place %1").arg(i++), p.x(), p.y()});
    return out;
}

// Counts its frames, for telling which frames drew the map.
class ArtistsMapCountingView : public RegionMapView {
public:
    using RegionMapView::RegionMapView;
    void paint(QPainter *painter) override
    {
        ++paints;
        RegionMapView::paint(painter);
    }
    int paints = 0;
};

// An item beside the map: updating it makes the window draw a frame, which
// repaints the map too if the map asked for it.
class ArtistsMapFence : public QQuickPaintedItem {
public:
    using QQuickPaintedItem::QQuickPaintedItem;
    void paint(QPainter *) override { ++paints; }
    int paints = 0;
};

void artistsMapSettle()
{
    for (int i = 0; i < 3; ++i) {
        FrameScheduler::flush();
        QCoreApplication::processEvents();
    }
}

} // namespace

class ArtistsMapTest : public QObject {
    Q_OBJECT

    FakePlatform m_platform;
    QTemporaryDir m_fixture;
    std::shared_ptr<MapCatalogue> m_map;

    void useFixtureRegions()
    {
        GeoJsonAsset::setDirectoryOverride(m_fixture.path());
        MapRegionStore::instance().reset();
        MapRegionStore::instance().ensureLoaded();
        QTRY_VERIFY(MapRegionStore::instance().isLoaded());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(startPlatform(m_platform));
        QVERIFY(m_fixture.isValid());
        QVERIFY(writeMapRegionFixture(m_fixture.path()));
        ArtistsMapState::regionPollIntervalMs() = 20;
    }

    void init()
    {
        resetSession(m_platform);
        storeTokens(validJwt(), validJwt());
        // No cached coordinates from an earlier case.
        await(SharedPreferenceUtils::storeJSONDataInSharedPreferences(
            QJsonValue(), QString::fromLatin1(HomeMapSectionModel::kCoordinatesCacheKey)));
        m_map = std::make_shared<MapCatalogue>();
        m_map->coordinates = QJsonArray{
            QJsonObject{{"name", "Landia"}, {"lat", -5.0}, {"lng", -15.0}},
            QJsonObject{{"name", "Statia"}, {"lat", 2.0}, {"lng", 7.0}},
            // A second artist of Landia elsewhere: the first position wins.
            QJsonObject{{"name", "Landia"}, {"lat", 8.0}, {"lng", 18.0}},
            QJsonObject{{"name", "Isles"}, {"lat", 1.0}, {"lng", 31.0}},
        };
        installMapRoutes(m_platform, m_map);
        useFixtureRegions();
    }

    void cleanupTestCase() { GeoJsonAsset::setDirectoryOverride({}); }

    // A coordinates entry is a marker only with a text name and numeric
    // coordinates; the first of each name stands for it.
    void markersOfTheCoordinatesReply()
    {
        const QJsonObject reply = QJsonDocument::fromJson(R"({"success": true, "coords_json": [
            {"name": "Landia", "lat": -5, "lng": -15.5, "artists": 3},
            {"name": 7, "lat": 1, "lng": 1},
            {"lat": 1, "lng": 1},
            {"name": "Textual", "lat": "1", "lng": 2},
            {"name": "Nulled", "lat": null, "lng": 2},
            {"name": "Statia", "lat": 2, "lng": 7},
            {"name": "Landia", "lat": 8, "lng": 18},
            "not a map"
        ]})").object();
        const QList<MapMarker> markers = MapCoordinatesReply::fromJson(reply).markers;
        QCOMPARE(markers, (QList<MapMarker>{{"Landia", -5, -15.5}, {"Statia", 2, 7}}));
        // It goes to the map page as the platform sent it.
        QCOMPARE(markers.first().toJson(), (QJsonObject{{"name", "Landia"}, {"lat", -5}, {"lng", -15.5}}));
        QVERIFY(MapCoordinatesReply::fromJson(QJsonObject{{"coords_json", "none"}}).markers.isEmpty());
        // A starting point needs both numbers.
        QVERIFY(MapPoint::fromJson(QJsonObject{{"latitude", 2.5}, {"longitude", -1}}) == (MapPoint{2.5, -1}));
        QVERIFY(!MapPoint::fromJson(QJsonObject{{"latitude", 2.5}}));
        QVERIFY(!MapPoint::fromJson(QJsonObject{{"latitude", "2"}, {"longitude", 1}}));
    }

    void regionsInFileOrder()
    {
        QStringList problems;
        const MapRegionSetPtr set = MapRegionStore::parseFiles(m_fixture.path() + "/countries.geo.json",
                                                               m_fixture.path() + "/us-states.json", &problems);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
        // Every country polygon (each part of a multi-polygon on its own), then the states.
        QStringList names;
        for (const MapRegion &r : set->regions())
            names.append(r.name);
        QCOMPARE(names, (QStringList{"Landia", "Isles", "Isles", "", "Statia"}));
        QCOMPARE(set->regions().at(0).holes.size(), 1);
        QCOMPARE(set->regions().at(1).feature, set->regions().at(2).feature);
        QVERIFY(set->regions().at(0).feature != set->regions().at(1).feature);
        QCOMPARE(set->lines().size(), 1);
    }

    // A country of many islands shows its name once, on its largest part;
    // two features of one name (a country and a state) each keep theirs.
    void oneLabelPerFeature()
    {
        const QByteArray text = R"({"type":"FeatureCollection","features":[
            {"type":"Feature","properties":{"name":"Archipela"},"geometry":{"type":"MultiPolygon","coordinates":[
              [[[0,0],[2,0],[2,2],[0,2],[0,0]]],
              [[[10,0],[20,0],[20,10],[10,10],[10,0]]],
              [[[30,0],[35,0],[35,5],[30,5],[30,0]]]]}},
            {"type":"Feature","properties":{"name":"Solo"},"geometry":{"type":"Polygon","coordinates":
              [[[40,0],[41,0],[41,1],[40,1],[40,0]]]}},
            {"type":"Feature","properties":{"name":"Solo"},"geometry":{"type":"Polygon","coordinates":
              [[[50,0],[51,0],[51,1],[50,1],[50,0]]]}}]})";
        MapRegionSet set;
        QString error;
        QVERIFY2(set.appendGeoJson(text, &error), qPrintable(error));
        set.finish();
        QCOMPARE(set.regions().size(), 5);
        QStringList labelled;
        for (const MapRegion &r : set.regions())
            labelled.append(r.carriesLabel ? r.name : QStringLiteral("-"));
        QCOMPARE(labelled, (QStringList{"-", "Archipela", "-", "Solo", "Solo"}));
        // The fixture map's islands: one label for both.
        const MapRegionSetPtr fixture = MapRegionStore::instance().regions();
        int isles = 0;
        for (const MapRegion &r : fixture->regions())
            isles += r.name == QLatin1String("Isles") && r.carriesLabel;
        QCOMPARE(isles, 1);
    }

    // Each zoom band draws its own simplification, made when first asked for:
    // from afar a fine coast is a few points, close up every point is kept,
    // and views asking for one band at once all get the same outline.
    void drawingLevelsFollowTheZoom()
    {
        QByteArray ring;
        constexpr int kPoints = 400;
        for (int i = 0; i <= kPoints; ++i) {
            const double a = 2 * M_PI * (i % kPoints) / kPoints;
            const double r = 1.0 + ((i % 2) ? 0.002 : 0.0);
            ring += QByteArray(i ? "," : "") + "[" + QByteArray::number(10 + r * std::cos(a), 'f', 6) + ","
                + QByteArray::number(r * std::sin(a), 'f', 6) + "]";
        }
        const QByteArray text = R"({"type":"FeatureCollection","features":[{"type":"Feature","properties":{"name":"Rota"},)"
                                R"("geometry":{"type":"Polygon","coordinates":[[)" + ring + "]]}}]}";
        MapRegionSet set;
        QString error;
        QVERIFY2(set.appendGeoJson(text, &error), qPrintable(error));
        set.finish();
        const int far = set.path(0, 0).elementCount();
        const int close = set.path(0, 14).elementCount();
        QVERIFY2(far > 3 && far < 100, qPrintable(QString::number(far)));
        QVERIFY2(close >= kPoints, qPrintable(QString::number(close)));
        const QList<int> counts = QtConcurrent::blockingMapped(QList<int>{0, 1, 2, 3, 4, 5, 6, 7},
                                                               [&set](int) { return set.path(0, 6).elementCount(); });
        for (int c : counts)
            QCOMPARE(c, counts.first());
        QCOMPARE(set.path(0, 6).elementCount(), counts.first());
    }

    // A zoom that wants a drawing level not yet built gets it from a worker
    // thread and is repainted with it; the levels beside the one shown are
    // readied before a zoom reaches them, and a map seen only from afar never
    // builds the full outlines.
    void drawingLevelsAreBuiltOffTheFrame()
    {
        QQuickWindow window;
        window.resize(400, 300);
        auto *view = new RegionMapView(window.contentItem());
        view->setSize(QSizeF(400, 300));
        QTRY_VERIFY(view->regionCount() == 5);
        const MapRegionSetPtr set = view->regionSet();
        const int full = MapRegionSet::levelCount() - 1;
        view->moveCamera(0, 10, 2);
        window.show();
        const int far = MapRegionSet::levelIndexFor(2);
        QTRY_VERIFY(set->isLevelBuilt(far));
        QTRY_VERIFY(set->isLevelBuilt(far - 1) && set->isLevelBuilt(far + 1));
        QVERIFY(!set->isLevelBuilt(full));

        QSignalSpy frames(&window, &QQuickWindow::afterRendering);
        view->moveCamera(0, 10, MapRegionSet::kSimplifiedLevels.back() + 4);
        QTRY_VERIFY(set->isLevelBuilt(full));
        QTRY_VERIFY(set->isLevelBuilt(full - 1));
        // The frame of the move, drawn with a coarser level, then one with the full outlines.
        QTRY_VERIFY(frames.count() >= 2);
        QTRY_COMPARE(view->drawnRegionLevel(), full);
        QCOMPARE(set->nearestBuiltLevel(full), full);
        QCOMPARE(set->levelPath(full, 0).elementCount(), set->path(0, 14).elementCount());
    }

    // A level finished on the worker makes the map draw again only when the
    // last frame drew a stand-in for it. One built ahead of the zoom adds no
    // frame: the map would draw the very same picture twice, a whole frame's
    // cost spent on the frame after a zoom step.
    void aLevelBuiltAheadDrawsNoFrame()
    {
        QQuickWindow window;
        window.resize(400, 300);
        auto *view = new ArtistsMapCountingView(window.contentItem());
        view->setSize(QSizeF(400, 300));
        auto *fence = new ArtistsMapFence(window.contentItem());
        fence->setSize(QSizeF(4, 4));
        QTRY_VERIFY(view->regionCount() == 5);
        const MapRegionSetPtr set = view->regionSet();
        const int near = MapRegionSet::levelIndexFor(2);
        view->moveCamera(0, 10, 2);
        window.show();
        QTRY_VERIFY(set->isLevelBuilt(near + 1));
        QTRY_VERIFY(!view->isBuildingRegionLevels());
        QTRY_COMPARE(view->drawnRegionLevel(), near);
        QVERIFY(!set->isLevelBuilt(near + 2));

        // Into the next band, built already: one frame draws it, while the
        // band after it is built ahead.
        const int fencePaints = fence->paints;
        view->paints = 0;
        view->moveCamera(0, 10, MapRegionSet::kSimplifiedLevels.at(size_t(near + 1)) + 0.5);
        QTRY_COMPARE(view->paints, 1);
        QCOMPARE(view->drawnRegionLevel(), near + 1);
        QTRY_VERIFY(set->isLevelBuilt(near + 2));
        QTRY_VERIFY(!view->isBuildingRegionLevels());
        fence->update();
        QTRY_COMPARE(fence->paints, fencePaints + 1);
        QCOMPARE(view->paints, 1);

        // A stand-in is drawn again once the level it stood in for is ready.
        const int full = MapRegionSet::levelCount() - 1;
        QVERIFY(!set->isLevelBuilt(full));
        view->paints = 0;
        view->moveCamera(0, 10, MapRegionSet::kSimplifiedLevels.back() + 4);
        QTRY_VERIFY(view->paints >= 1);
        QTRY_COMPARE(view->drawnRegionLevel(), full);
        QVERIFY(view->paints >= 2);
    }

    // The markers' groupings beside the zoom shown are made on a worker before
    // a zoom step reaches them, and match those made on the spot; markers set
    // while one is made drop it, as it groups the old ones.
    void clusterLevelsAreGroupedAhead()
    {
        QQuickWindow window;
        window.resize(400, 300);
        auto *view = new RegionMapView(window.contentItem());
        view->setSize(QSizeF(400, 300));
        QList<QPointF> first, second;
        for (int i = 0; i < 300; ++i)
            first.append(QPointF(-40 + (i % 20) * 4.0, -60 + (i / 20) * 8.0));
        for (int i = 0; i < 200; ++i)
            second.append(QPointF(10 + (i % 10) * 2.5, 100 - (i / 10) * 3.0));
        const int shown = 5;
        view->moveCamera(0, 0, shown - 0.5);
        QCOMPARE(MarkerClusterer::levelFor(view->zoom()), shown);
        window.show();
        view->setMarkers(artistsMapMarkers(first));
        (void)window.grabWindow();
        // Before the groupings of the first markers come back.
        view->setMarkers(artistsMapMarkers(second));
        QVERIFY(!view->isClusterLevelBuilt(shown - 1) && !view->isClusterLevelBuilt(shown + 1));
        (void)window.grabWindow();
        QTRY_VERIFY(view->isClusterLevelBuilt(shown - 1) && view->isClusterLevelBuilt(shown + 1));

        MarkerClusterer onTheSpot;
        QList<QPointF> world;
        for (const MapMarker &m : view->markers())
            world.append(MapProjection::project(m.latitude, m.longitude));
        onTheSpot.setPoints(world);
        for (const int level : {shown - 1, shown + 1}) {
            view->moveCamera(0, 0, level - 0.5);
            const QList<MapMarkerCluster> ahead = view->visibleClusters();
            const QList<MapMarkerCluster> &expected = onTheSpot.clustersAt(level);
            QCOMPARE(ahead.size(), expected.size());
            for (qsizetype i = 0; i < ahead.size(); ++i) {
                QCOMPARE(ahead.at(i).members, expected.at(i).members);
                QCOMPARE(ahead.at(i).world, expected.at(i).world);
            }
        }
    }

    void regionUnderPoint_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<QString>("region");
        QTest::newRow("state inside its country") << 2.0 << 7.0 << "Statia";
        QTest::newRow("country outside the state") << -5.0 << -15.0 << "Landia";
        QTest::newRow("holes do not count") << 0.0 << 0.0 << "Landia";
        QTest::newRow("first island") << 1.0 << 31.0 << "Isles";
        QTest::newRow("second island") << 1.0 << 35.0 << "Isles";
        QTest::newRow("nameless islet") << 31.0 << -39.0 << "";
        QTest::newRow("sea") << 50.0 << 50.0 << "(none)";
        QTest::newRow("between the islands") << 1.0 << 33.0 << "(none)";
    }

    void regionUnderPoint()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(QString, region);
        const MapRegionSetPtr set = MapRegionStore::instance().regions();
        const int index = set->regionAt(latitude, longitude);
        QCOMPARE(index < 0 ? QStringLiteral("(none)") : set->regions().at(index).name, region);
    }

    // Natural Earth draws Fiji and Russia on both sides of the 180th meridian
    // and Antarctica around the pole: neither is a band across the world.
    void ringsAcrossTheDateLine()
    {
        const QByteArray text = R"({"type":"FeatureCollection","features":[
            {"type":"Feature","properties":{"name":"Fidjia"},"geometry":{"type":"Polygon","coordinates":
              [[[178,-16],[180,-16],[-180,-16],[-178,-16],[-178,-18],[-180,-18],[180,-18],[178,-18],[178,-16]]]}},
            {"type":"Feature","properties":{"name":"Polaria"},"geometry":{"type":"Polygon","coordinates":
              [[[-180,-70],[-90,-72],[0,-70],[90,-72],[180,-70],[-180,-70]]]}}]})";
        MapRegionSet set;
        QString error;
        QVERIFY2(set.appendGeoJson(text, &error), qPrintable(error));
        QCOMPARE(set.regions().size(), 2);
        QVERIFY(set.regions().at(0).bounds.width() < 10);
        const auto nameAt = [&set](double lat, double lng) {
            const int i = set.regionAt(lat, lng);
            return i < 0 ? QStringLiteral("(none)") : set.regions().at(i).name;
        };
        QCOMPARE(nameAt(-17, 179), QStringLiteral("Fidjia"));
        QCOMPARE(nameAt(-17, -179), QStringLiteral("Fidjia"));
        QCOMPARE(nameAt(-17, 0), QStringLiteral("(none)"));
        QCOMPARE(nameAt(-17, 170), QStringLiteral("(none)"));
        QCOMPARE(nameAt(-80, 45), QStringLiteral("Polaria"));
        QCOMPARE(nameAt(-80, -135), QStringLiteral("Polaria"));
        QCOMPARE(nameAt(-60, 45), QStringLiteral("(none)"));
    }

    void missingFilesGiveAnEmptyMap()
    {
        QTemporaryDir empty;
        GeoJsonAsset::setDirectoryOverride(empty.path());
        MapRegionStore::instance().reset();
        MapRegionStore::instance().ensureLoaded();
        QTRY_VERIFY(MapRegionStore::instance().isLoaded());
        QVERIFY(MapRegionStore::instance().regions()->isEmpty());
        QCOMPARE(MapRegionStore::instance().regions()->regionAt(0, 0), -1);
        useFixtureRegions();
    }

    void clustering_data()
    {
        QTest::addColumn<QList<QPointF>>("points");
        QTest::addColumn<int>("level");
        QTest::addColumn<QList<int>>("sizes");
        const QList<QPointF> row{{0, 0}, {0, 10}, {0, 20}};
        // 10 degrees of longitude are 7.1 pixels at zoom 0, doubling each level.
        QTest::newRow("close row at zoom 0") << row << 0 << QList<int>{3};
        QTest::newRow("zoom 2 parts the far end") << row << 2 << QList<int>{2, 1};
        QTest::newRow("zoom 3 parts them all") << row << 3 << QList<int>{1, 1, 1};
        QTest::newRow("far apart at zoom 0") << QList<QPointF>{{0, 0}, {0, 90}, {0, -90}} << 0 << QList<int>{1, 1, 1};
        QList<QPointF> spot(9, QPointF(48.2, 16.37));
        QTest::newRow("one spot at the last level") << spot << MarkerClusterer::kMaxLevel << QList<int>{9};
        QTest::newRow("no markers") << QList<QPointF>{} << 5 << QList<int>{};
    }

    void clustering()
    {
        QFETCH(QList<QPointF>, points);
        QFETCH(int, level);
        QFETCH(QList<int>, sizes);
        MarkerClusterer clusterer;
        QList<QPointF> world;
        for (const QPointF &p : points)
            world.append(MapProjection::project(p.x(), p.y()));
        clusterer.setPoints(world);
        QList<int> got;
        for (const MapMarkerCluster &c : clusterer.clustersAt(level))
            got.append(int(c.members.size()));
        QCOMPARE(got, sizes);
        // The level of a camera zoom: the next whole level up.
        QCOMPARE(MarkerClusterer::levelFor(1.5), 2);
        QCOMPARE(MarkerClusterer::levelFor(2.0), 2);
        QCOMPARE(MarkerClusterer::levelFor(0.5), 1);
    }

    void fitToRegion()
    {
        RegionMapView view;
        view.setSize(QSizeF(400, 300));
        QTRY_VERIFY(view.regionCount() == 5);
        QSignalSpy events(&view, &RegionMapView::cameraEvent);
        QVERIFY(view.fitRegion(0)); // Landia: 40 x 20 degrees
        QCOMPARE(events.size(), 1);
        const QPointF sw = view.screenPoint(-10, -20), ne = view.screenPoint(10, 20);
        // The box fills the width exactly (it is the tighter side), centred, unpadded.
        QVERIFY(qAbs(sw.x() - 0) < 1e-6 && qAbs(ne.x() - 400) < 1e-6);
        QVERIFY(sw.y() <= 300 && ne.y() >= 0);
        QVERIFY(qAbs(view.centerLongitude()) < 1e-9);
        // A tiny region stops at the map's largest zoom.
        view.fitBounds(1, 1, 1.000001, 1.000001);
        QCOMPARE(view.zoom(), RegionMapView::kMaxZoom);
        QVERIFY(!view.fitRegion(99));
    }

    // A label shows whole or not at all: one whose box would cross the
    // map's edge is left out; the islands' feature is named once.
    void regionLabelsStayWhole()
    {
        RegionMapView view;
        view.setSize(QSizeF(400, 300));
        QTRY_VERIFY(view.regionCount() == 5);
        QVERIFY(view.fitRegion(0)); // Landia, its centroid in the middle
        const auto names = [&view] {
            QStringList out;
            for (const RegionMapView::RegionLabel &label : view.visibleRegionLabels()) {
                out.append(label.name);
                const QRectF inside(0, 0, view.width(), view.height());
                if (!inside.contains(label.box))
                    out.append(QStringLiteral("(cut)"));
            }
            return out;
        };
        QVERIFY(names().contains(QStringLiteral("Landia")));
        // The same centroid two pixels under the top edge.
        const QPointF anchor = view.screenPoint(0, 0);
        const QPointF moved = view.coordinateAt(QPointF(view.width() / 2, view.height() / 2 + (anchor.y() - 2)));
        view.moveCamera(moved.x(), moved.y(), view.zoom());
        QVERIFY(qAbs(view.screenPoint(0, 0).y() - 2) < 1.0);
        QVERIFY(!names().contains(QStringLiteral("Landia")));
        QVERIFY(!names().contains(QStringLiteral("(cut)")));
        // Zoomed out to the whole fixture: every name once at most.
        view.moveCamera(0, 10, 3);
        const QStringList all = names();
        QCOMPARE(all.count(QStringLiteral("Isles")) <= 1, true);
        QVERIFY(!all.contains(QStringLiteral("(cut)")));
    }

    void clusterTaps()
    {
        RegionMapView view;
        view.setSize(QSizeF(400, 300));
        view.moveCamera(0, 0, 2);
        // Two that part by zooming, and nine on one spot that never part.
        QList<QPointF> spot(9, QPointF(40, 60));
        view.setMarkers(artistsMapMarkers(QList<QPointF>{{0, 0}, {0, 1}} + spot));
        QCOMPARE(view.visibleClusterSizes(), (QList<int>{2, 9}));

        view.tapAt(view.screenPoint(0, 0.5));
        QVERIFY(view.isAnimating());
        QTRY_VERIFY(!view.isAnimating());
        QVERIFY(view.zoom() > 2);
        QCOMPARE(view.visibleClusterSizes().mid(0, 2), (QList<int>{1, 1}));

        view.moveCamera(40, 60, 2);
        QSignalSpy mapTaps(&view, &RegionMapView::mapTapped);
        view.tapAt(view.screenPoint(40, 60));
        QTRY_VERIFY(!view.isAnimating());
        QCOMPARE(view.spreadMarkerCount(), 9);
        QCOMPARE(view.zoom(), 2.0);
        QCOMPARE(mapTaps.size(), 0);
        // A tap on a spread marker is that marker's; on the centre it closes.
        QSignalSpy markerTaps(&view, &RegionMapView::markerTapped);
        const QPointF centre = view.screenPoint(40, 60);
        view.tapAt(centre + RegionMapView::spreadOffsets(9).at(8));
        QCOMPARE(markerTaps.size(), 1);
        QCOMPARE(markerTaps.at(0).at(0).value<MapMarker>().name, QStringLiteral("Place 10"));
        view.tapAt(centre);
        QCOMPARE(view.spreadMarkerCount(), 0);
        QCOMPARE(mapTaps.size(), 0);
        // Anywhere else is the map's tap, with its coordinates.
        view.tapAt(QPointF(5, 5));
        QCOMPARE(mapTaps.size(), 1);
    }

    void spreadShapes()
    {
        // Up to 8 on a circle of 40; from 9 on a spiral whose arms grow.
        for (const QPointF &p : RegionMapView::spreadOffsets(8))
            QVERIFY(qAbs(QLineF(QPointF(), p).length() - 40) < 1e-9);
        const QList<QPointF> spiral = RegionMapView::spreadOffsets(9);
        QCOMPARE(spiral.size(), 9);
        for (qsizetype i = 1; i < spiral.size(); ++i)
            QVERIFY(QLineF(QPointF(), spiral.at(i)).length() > QLineF(QPointF(), spiral.at(i - 1)).length());
    }

    void coordinatesAreDeduplicated()
    {
        RegionMapView view;
        view.setSize(QSizeF(400, 300));
        HomeMapSectionModel model;
        model.setMapView(&view);
        model.init(nullptr);
        QVERIFY(model.coordinatesLoading());
        QTRY_VERIFY(!model.coordinatesLoading());
        QCOMPARE(model.coordinates().size(), 3);
        const MapMarker first = model.coordinates().first();
        QCOMPARE(first.name, QStringLiteral("Landia"));
        QCOMPARE(first.latitude, -5.0);
        QCOMPARE(view.markers().size(), 3);
        QCOMPARE(m_platform.requestCount(MapRoutes::kCoordinates), 1);
        QVERIFY(m_platform.requests(MapRoutes::kCoordinates).first().header("Authorization").startsWith("Bearer "));
        model.dispose();
    }

    // The home section's map is short and wide: it starts on the populated
    // latitudes whatever its size, and keeps the camera once the user moves it.
    // The home section starts where every map starts, at its own zoom,
    // whatever size it takes.
    void homeMapStartsOnTheCommonCentre_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::newRow("desktop section") << QSizeF(1100, 220);
        QTest::newRow("narrow portrait section") << QSizeF(860, 154);
        QTest::newRow("tall section") << QSizeF(600, 600);
    }
    void homeMapStartsOnTheCommonCentre()
    {
        QFETCH(QSizeF, size);
        RegionMapView view;
        HomeMapSectionModel model;
        model.setMapView(&view);
        model.init(nullptr);
        view.setSize(size);
        QVERIFY(qAbs(view.centerLatitude() - 50.5) < 1e-9);
        QVERIFY(qAbs(view.centerLongitude() - 30.51) < 1e-9);
        QCOMPARE(view.zoom(), 1.5);
        QCOMPARE(model.currentMapZoom(), 1.5);

        // Moved by the user, the camera stays as it is through a resize.
        view.moveCamera(10, 20, 3);
        view.setSize(QSizeF(size.width(), size.height() / 2));
        QCOMPARE(view.zoom(), 3.0);
        QVERIFY(qAbs(view.centerLatitude() - 10) < 1e-9);
        model.dispose();
    }

    void zoomControls_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<bool>("zoomIn");
        QTest::addColumn<double>("camera");
        QTest::newRow("in at 15 does nothing") << 15.0 << true << 15.0;
        QTest::newRow("out at 0.5 does nothing") << 0.5 << false << 0.5;
        QTest::newRow("in at 14.5 stops at 15") << 14.5 << true << 15.0;
        QTest::newRow("out at 1.2 stops at 0.5") << 1.2 << false << 0.5;
        QTest::newRow("in from 3") << 3.0 << true << 4.0;
    }

    void zoomControls()
    {
        QFETCH(double, from);
        QFETCH(bool, zoomIn);
        QFETCH(double, camera);
        RegionMapView view;
        view.setSize(QSizeF(400, 300));
        HomeMapSectionModel model;
        model.setMapView(&view);
        model.init(nullptr);
        view.moveCamera(10, 20, from);
        QCOMPARE(model.currentMapZoom(), from);
        const int haptics = HapticFeedback::instance().lightImpactCount();
        model.zoomMap(zoomIn);
        QCOMPARE(HapticFeedback::instance().lightImpactCount(), haptics + 1);
        QCOMPARE(view.zoom(), camera);
        // The camera's event brings the believed zoom back into range.
        QCOMPARE(model.currentMapZoom(), camera);
        QVERIFY(qAbs(view.centerLatitude() - 10) < 1e-9);
        model.dispose();
    }

    void resetGoesToTheReadyCentre()
    {
        RegionMapView view;
        view.setSize(QSizeF(400, 300));
        HomeMapSectionModel model;
        model.setMapView(&view);
        model.init(nullptr);
        // Before map ready: the present centre.
        view.moveCamera(12, 34, 6);
        model.resetMap();
        QCOMPARE(view.zoom(), 0.5);
        QVERIFY(qAbs(view.centerLongitude() - 34) < 1e-9);
        // After it: the centre of that moment, however far the map moved since.
        view.moveCamera(RegionMapView::kInitialLatitude, RegionMapView::kInitialLongitude, 1.5);
        model.onMapReady();
        view.moveCamera(-30, -60, 9, 75);
        model.resetMap();
        QCOMPARE(view.zoom(), 0.5);
        // It also turns the map back north up.
        QCOMPARE(view.mapRotation(), 0.0);
        QVERIFY(qAbs(view.centerLatitude() - RegionMapView::kInitialLatitude) < 1e-6);
        QVERIFY(qAbs(view.centerLongitude() - RegionMapView::kInitialLongitude) < 1e-6);
        model.dispose();
    }

    void staleCoordinatesReplyIsDropped()
    {
        HomeMapSectionModel model;
        // The first request is held; the second answers at once.
        m_map->shape = [this](const RecordedRequest &, ScriptedReply reply) {
            if (m_platform.requestCount(MapRoutes::kCoordinates) == 1)
                return std::move(reply).held();
            QJsonObject fresh = QJsonDocument::fromJson(reply.body).object();
            fresh.insert("coords_json", QJsonArray{QJsonObject{{"name", "Isles"}, {"lat", 1.0}, {"lng", 31.0}}});
            return ScriptedReply::json(fresh);
        };
        model.init(nullptr);
        QTRY_COMPARE(m_platform.requestCount(MapRoutes::kCoordinates), 1);
        model.getMapCoordinates(false);
        QTRY_COMPARE(model.coordinates().size(), 1);
        m_platform.releaseHeld();
        // The held reply (four entries) comes last and changes nothing.
        QTRY_VERIFY(!model.coordinatesLoading());
        artistsMapSettle();
        QCOMPARE(model.coordinates().size(), 1);
        QCOMPARE(model.coordinates().first().name, QStringLiteral("Isles"));
        model.dispose();
    }

    void repliesAfterDisposeChangeNothing()
    {
        HomeMapSectionModel model;
        m_map->shape = [](const RecordedRequest &, ScriptedReply reply) { return std::move(reply).held(); };
        model.init(nullptr);
        QTRY_COMPARE(m_platform.requestCount(MapRoutes::kCoordinates), 1);
        model.dispose();
        m_platform.releaseHeld();
        QTRY_VERIFY(m_platform.heldCount() == 0);
        artistsMapSettle();
        QVERIFY(model.coordinates().isEmpty());
    }

    void regionSearchWaitsForTheRegions()
    {
        HomeMapSectionModel model;
        RegionMapView view;
        view.setSize(QSizeF(400, 300));
        // The regions are read again; the search must wait for them.
        MapRegionStore::instance().reset();
        model.setMapView(&view);
        model.init(nullptr);
        QVERIFY(model.geoJsonLoading());
        QSignalSpy ended(&model, &ArtistsMapState::regionSearchEnded);
        QString found;
        model.findRegion(2, 7, [&found](int, const QString &name) { found = name; });
        QVERIFY(model.regionSearchPending());
        QTRY_VERIFY(!model.geoJsonLoading());
        QTRY_VERIFY(!model.regionSearchPending());
        QTRY_COMPARE(ended.size(), 1);
        artistsMapSettle();
        QCOMPARE(found, QStringLiteral("Statia"));
        QCOMPARE(ended.at(0).at(0).toInt(), 4);
        // The map fits the state.
        QVERIFY(view.zoom() > 4);
        // The sea: nothing found, the camera stays.
        const double zoom = view.zoom();
        found.clear();
        model.findRegion(50, 50, [&found](int, const QString &name) { found = name; });
        QTRY_COMPARE(ended.size(), 2);
        QCOMPARE(ended.at(1).at(0).toInt(), -1);
        QCOMPARE(view.zoom(), zoom);
        QVERIFY(found.isEmpty());
        model.dispose();
    }
};

ONDRIX_TEST_MAIN(ArtistsMapTest)
#include "tst_artists_map.moc"
