// The artists map's gestures: the race that decides what two fingers do
// (without a window), the turned camera (screen points and coordinates both
// ways, fits, the region and marker under a tap, clusters kept), and, in an
// offscreen window, what the pointer does: drag, fling and the press that
// stops it, double tap and double-tap-drag zoom by mouse and by touch, pinch
// and rotation by two fingers.

#include "support/test_registry.h"
#include "support/map_routes.h"

#include "components/discover/map/map_gesture_race.h"
#include "components/discover/map/map_projection.h"
#include "components/discover/map/map_regions.h"
#include "components/discover/map/region_map_view.h"

#include <QGuiApplication>
#include <QLineF>
#include <QPointingDevice>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

using Race = MapGestureRace;

// Two fingers: p1 is one, p2 the other.
using MapGestureFrames = QList<QLineF>;

QLineF mapGestureTurned(QPointF centre, double radius, double degrees)
{
    const double a = degrees * M_PI / 180.0;
    const QPointF d(std::cos(a) * radius, std::sin(a) * radius);
    return QLineF(centre - d, centre + d);
}

QList<MapMarker> mapGestureMarkers(const QList<QPointF> &latLng)
{
    QList<MapMarker> out;
    int i = 0;
    for (const QPointF &p : latLng)
        out.append(MapMarker{QStringLiteral("Spot %1").arg(i++), p.x(), p.y()});
    return out;
}

bool mapGestureNear(QPointF a, QPointF b, double tolerance) { return QLineF(a, b).length() <= tolerance; }

} // namespace

Q_DECLARE_METATYPE(MapGestureFrames)

class MapGesturesTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_fixture;
    std::unique_ptr<QQuickWindow> m_window;
    RegionMapView *m_view = nullptr;
    QPointingDevice *m_touch = nullptr;
    // Event timestamps of the mouse sequences, ms; far apart between cases.
    quint64 m_time = 1'000'000;

    void mouse(QEvent::Type type, QPointF pos, quint64 time)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, pos, pos, m_window->mapToGlobal(pos), button, buttons, Qt::NoModifier,
                          QPointingDevice::primaryPointingDevice());
        event.setTimestamp(time);
        QGuiApplication::sendEvent(m_window.get(), &event);
    }
    void press(QPointF pos, quint64 time) { mouse(QEvent::MouseButtonPress, pos, time); }
    void move(QPointF pos, quint64 time) { mouse(QEvent::MouseMove, pos, time); }
    void release(QPointF pos, quint64 time) { mouse(QEvent::MouseButtonRelease, pos, time); }

    QPointF centre() const { return QPointF(200, 150); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_fixture.isValid());
        QVERIFY(writeMapRegionFixture(m_fixture.path()));
        GeoJsonAsset::setDirectoryOverride(m_fixture.path());
        MapRegionStore::instance().reset();
        MapRegionStore::instance().ensureLoaded();
        QTRY_VERIFY(MapRegionStore::instance().isLoaded());
        m_touch = QTest::createTouchDevice();
        // Every touch update straight to the map, not held for the next frame
        // (an offscreen window renders only when asked).
        qputenv("QML_NO_TOUCH_COMPRESSION", "1");
    }

    void cleanupTestCase() { GeoJsonAsset::setDirectoryOverride({}); }

    void init()
    {
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(400, 300);
        m_view = new RegionMapView(m_window->contentItem());
        m_view->setSize(QSizeF(400, 300));
        m_view->moveCamera(0, 0, 3);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_time += 100'000;
    }

    void cleanup()
    {
        m_view = nullptr;
        m_window.reset();
    }

    // ---- The race of two fingers, without a window ----

    void race_data()
    {
        QTest::addColumn<MapGestureFrames>("frames"); // the first one puts the fingers down
        QTest::addColumn<int>("winner");
        QTest::addColumn<bool>("pinch");  // of the last step
        QTest::addColumn<bool>("rotate"); // of the last step
        QTest::addColumn<double>("zoomChange"); // of the last step, when pinch
        QTest::addColumn<double>("turn");       // of the last step, when rotate

        const QPointF c(200, 200);
        const QLineF down(150, 200, 250, 200); // 100 apart, level
        auto spread = [&](double factor) { return mapGestureTurned(c, 50 * factor, 0); };
        auto shifted = [&](double dx, double dy) { return down.translated(dx, dy); };
        const double nan = std::nan("");
        using W = Race::Winner;

        QTest::newRow("still fingers win nothing") << MapGestureFrames{down, shifted(3, -2), spread(1.1)}
                                                   << int(W::None) << false << false << nan << nan;
        QTest::newRow("spread short of half a level") << MapGestureFrames{down, spread(1.40)} << int(W::None) << false
                                                      << false << nan << nan;
        QTest::newRow("spread by half a level wins pinch zoom")
            << MapGestureFrames{down, spread(1.2), spread(1.42)} << int(W::PinchZoom) << true << false
            << std::log2(1.42) << nan;
        QTest::newRow("closing by half a level wins pinch zoom")
            << MapGestureFrames{down, spread(0.7)} << int(W::PinchZoom) << true << false << std::log2(0.7) << nan;
        QTest::newRow("a turn short of 20 degrees") << MapGestureFrames{down, mapGestureTurned(c, 50, 19)}
                                                    << int(W::None) << false << false << nan << nan;
        QTest::newRow("a turn of 20 degrees wins rotation, with its turn")
            << MapGestureFrames{down, mapGestureTurned(c, 50, 10), mapGestureTurned(c, 50, 21)} << int(W::Rotation)
            << false << true << nan << 11.0;
        QTest::newRow("anticlockwise turns count the same")
            << MapGestureFrames{down, mapGestureTurned(c, 50, -22)} << int(W::Rotation) << false << true << nan
            << -22.0;
        QTest::newRow("a move short of 40 pixels") << MapGestureFrames{down, shifted(30, 25)} << int(W::None) << false
                                                   << false << nan << nan;
        QTest::newRow("a move of 40 pixels wins pinch move")
            << MapGestureFrames{down, shifted(20, 0), shifted(24, 32)} << int(W::PinchMove) << true << false << 0.0
            << nan;
        QTest::newRow("zoom is tested before rotation")
            << MapGestureFrames{down, mapGestureTurned(c, 75, 30)} << int(W::PinchZoom) << true << false
            << std::log2(1.5) << nan;
        QTest::newRow("rotation is tested before move")
            << MapGestureFrames{down, mapGestureTurned(c + QPointF(60, 0), 50, 25)} << int(W::Rotation) << false
            << true << nan << 25.0;
        QTest::newRow("after rotation only rotation follows")
            << MapGestureFrames{down, mapGestureTurned(c, 50, 25), mapGestureTurned(c + QPointF(80, 0), 120, 30)}
            << int(W::Rotation) << false << true << nan << 5.0;
        QTest::newRow("after pinch move the zoom follows too")
            << MapGestureFrames{down, shifted(0, 45), mapGestureTurned(c + QPointF(0, 45), 60, 40)}
            << int(W::PinchMove) << true << false << std::log2(1.2) << nan;
        QTest::newRow("after pinch zoom no rotation follows")
            << MapGestureFrames{down, spread(2), mapGestureTurned(c, 100, 90)} << int(W::PinchZoom) << true << false
            << 1.0 << nan;
        QTest::newRow("small turns add up") << MapGestureFrames{down,
                                                                mapGestureTurned(c, 50, 6),
                                                                mapGestureTurned(c, 50, 12),
                                                                mapGestureTurned(c, 50, 18),
                                                                mapGestureTurned(c, 50, 24)}
                                            << int(W::Rotation) << false << true << nan << 6.0;
        QTest::newRow("a turn across the half-turn seam is small")
            << MapGestureFrames{mapGestureTurned(c, 50, 170), mapGestureTurned(c, 50, 194)} << int(W::Rotation)
            << false << true << nan << 24.0;
    }

    void race()
    {
        QFETCH(MapGestureFrames, frames);
        QFETCH(int, winner);
        QFETCH(bool, pinch);
        QFETCH(bool, rotate);
        QFETCH(double, zoomChange);
        QFETCH(double, turn);
        Race race;
        QVERIFY(!race.isActive());
        race.begin(frames.first().p1(), frames.first().p2());
        QVERIFY(race.isActive());
        Race::Step step;
        for (qsizetype i = 1; i < frames.size(); ++i)
            step = race.update(frames.at(i).p1(), frames.at(i).p2());
        QCOMPARE(int(race.winner()), winner);
        QCOMPARE(step.pinch, pinch);
        QCOMPARE(step.rotate, rotate);
        if (pinch) {
            QVERIFY2(qAbs(step.zoomChange - zoomChange) < 1e-6, qPrintable(QString::number(step.zoomChange)));
            QVERIFY(mapGestureNear(step.focalMove, frames.last().center() - frames.at(frames.size() - 2).center(), 1e-9));
        }
        if (rotate)
            QVERIFY2(qAbs(step.turn - turn) < 1e-6, qPrintable(QString::number(step.turn)));
        QVERIFY(mapGestureNear(step.focal, frames.last().center(), 1e-9));
    }

    // ---- The turned camera ----

    void rotationRoundTrip_data()
    {
        QTest::addColumn<double>("rotation");
        QTest::addColumn<double>("zoom");
        for (double rotation : {0.0, 37.0, 90.0, -135.0, 180.0})
            for (double zoom : {0.5, 3.0, 11.7})
                QTest::addRow("%g degrees at zoom %g", rotation, zoom) << rotation << zoom;
    }

    void rotationRoundTrip()
    {
        QFETCH(double, rotation);
        QFETCH(double, zoom);
        m_view->moveCamera(20, 10, zoom, rotation);
        QCOMPARE(m_view->mapRotation(), rotation);
        QCOMPARE(m_view->zoom(), zoom);
        // The centre of the camera is the centre of the item at every angle.
        QVERIFY(mapGestureNear(m_view->screenPoint(20, 10), centre(), 1e-6));
        // Points of the world both ways (at the smallest zoom the item's
        // corners lie beyond the Mercator square, where latitudes clamp).
        QList<QPointF> points{QPointF(120, 90), QPointF(300, 60), QPointF(60, 200), QPointF(330, 230)};
        if (zoom >= 3)
            points += QList<QPointF>{QPointF(0, 0), QPointF(400, 0), QPointF(0, 300), QPointF(400, 300)};
        for (const QPointF &p : points) {
            const QPointF ll = m_view->coordinateAt(p);
            QVERIFY2(mapGestureNear(m_view->screenPoint(ll.x(), ll.y()), p, 1e-6), qPrintable(QString::number(p.x())));
        }
        // A step east on the map points along the turned x axis on screen,
        // and a step north along the turned -y axis; lengths do not change.
        const double s = MapProjection::scale(zoom);
        const QPointF east = m_view->screenPoint(20, 10.001) - centre();
        const QPointF eastWorld = (MapProjection::project(20, 10.001) - MapProjection::project(20, 10)) * s;
        const double a = rotation * M_PI / 180.0;
        QVERIFY(mapGestureNear(east, QPointF(std::cos(a), std::sin(a)) * eastWorld.x(), 1e-6));
        const QPointF north = m_view->screenPoint(20.001, 10) - centre();
        const double up = (MapProjection::project(20, 10) - MapProjection::project(20.001, 10)).y() * s;
        QVERIFY(mapGestureNear(north, QPointF(std::sin(a), -std::cos(a)) * up, 1e-6));
    }

    void rotationIsReportedAndKeepsTheGrouping()
    {
        m_view->setMarkers(mapGestureMarkers({{0, 0}, {0, 1}, {1, 0}, {30, 40}}));
        m_view->moveCamera(5, 5, 4);
        const QList<int> sizes = m_view->visibleClusterSizes();
        QSignalSpy events(m_view, &RegionMapView::cameraEvent);
        m_view->rotateAround(QPointF(50, 60), 63);
        QCOMPARE(events.size(), 1);
        QCOMPARE(m_view->mapRotation(), 63.0);
        // Turning about a point leaves that point where it was.
        const QPointF under = m_view->coordinateAt(QPointF(50, 60));
        m_view->rotateAround(QPointF(50, 60), -100);
        QCOMPARE(events.size(), 2);
        QVERIFY(mapGestureNear(m_view->coordinateAt(QPointF(50, 60)), under, 1e-9));
        // Turning keeps distances on screen, so the same markers stay grouped.
        QCOMPARE(m_view->visibleClusterSizes(), sizes);
        // Angles stay in one turn, and a full turn is no turn.
        m_view->rotateAround(centre(), 370);
        QVERIFY(qAbs(m_view->mapRotation() - 10) < 1e-9);
        // A marker is found where it is drawn, at any angle.
        m_view->moveCamera(30, 40, 6, 140);
        QSignalSpy markerTaps(m_view, &RegionMapView::markerTapped);
        m_view->tapAt(m_view->screenPoint(30, 40));
        QCOMPARE(markerTaps.size(), 1);
        QCOMPARE(markerTaps.at(0).at(0).value<MapMarker>().name, QStringLiteral("Spot 3"));
    }

    void regionUnderATapOfATurnedMap()
    {
        QTRY_COMPARE(m_view->regionCount(), 5);
        // Turned a quarter clockwise, east points down the screen: the state
        // 7 degrees east of the centre shows below it.
        m_view->moveCamera(2, 0, 4, 90);
        const double pxPerDegree = MapProjection::kTileSize / 360.0 * MapProjection::scale(4);
        const QPointF tap = centre() + QPointF(0, 7 * pxPerDegree);
        QSignalSpy taps(m_view, &RegionMapView::mapTapped);
        m_view->tapAt(tap);
        QCOMPARE(taps.size(), 1);
        const double lat = taps.at(0).at(0).toDouble(), lng = taps.at(0).at(1).toDouble();
        QVERIFY2(qAbs(lat - 2) < 1e-6 && qAbs(lng - 7) < 1e-6, qPrintable(QStringLiteral("%1 %2").arg(lat).arg(lng)));
        const MapRegionSetPtr regions = m_view->regionSet();
        QCOMPARE(regions->regions().at(regions->regionAt(lat, lng)).name, QStringLiteral("Statia"));
        // The same spot of the screen, north up, is south of the centre: the country.
        m_view->moveCamera(2, 0, 4, 0);
        const QPointF ll = m_view->coordinateAt(tap);
        QCOMPARE(regions->regions().at(regions->regionAt(ll.x(), ll.y())).name, QStringLiteral("Landia"));
    }

    void regionsAreDrawnTurned()
    {
        QTRY_COMPARE(m_view->regionCount(), 5);
        // A quarter turn clockwise: north points right, east points down.
        m_view->moveCamera(2, 0, 4, 90);
        const QImage frame = m_window->grabWindow();
        QVERIFY(!frame.isNull());
        const double pxPerDegree = MapProjection::kTileSize / 360.0 * MapProjection::scale(4);
        auto green = [&](QPointF offset) { return qGreen(frame.pixel((centre() + offset).toPoint())); };
        const int sea = qGreen(m_view->fillColor().rgb());
        // 13 degrees north of the centre is sea (north up it would be Landia's east).
        QCOMPARE(green(QPointF(13 * pxPerDegree, 0)), sea);
        // 10.5 degrees east, below the centre, is Landia's fill.
        QVERIFY(green(QPointF(0, 10.5 * pxPerDegree)) > sea + 4);
    }

    void fitOfATurnedMap_data()
    {
        QTest::addColumn<double>("rotation");
        QTest::newRow("north up") << 0.0;
        QTest::newRow("a quarter turn") << 90.0;
        QTest::newRow("askew") << -30.0;
    }

    void fitOfATurnedMap()
    {
        QFETCH(double, rotation);
        QTRY_COMPARE(m_view->regionCount(), 5);
        m_view->moveCamera(40, 40, 9, rotation);
        QVERIFY(m_view->fitRegion(0)); // Landia: 40 x 20 degrees
        QCOMPARE(m_view->mapRotation(), rotation);
        // Every corner of the box shows, and the box touches two opposite edges.
        double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
        for (const QPointF &ll : {QPointF(-10, -20), QPointF(-10, 20), QPointF(10, -20), QPointF(10, 20)}) {
            const QPointF p = m_view->screenPoint(ll.x(), ll.y());
            left = std::min(left, p.x());
            right = std::max(right, p.x());
            top = std::min(top, p.y());
            bottom = std::max(bottom, p.y());
        }
        QVERIFY(left >= -1e-6 && right <= 400 + 1e-6 && top >= -1e-6 && bottom <= 300 + 1e-6);
        QVERIFY((qAbs(left) < 1e-6 && qAbs(right - 400) < 1e-6) || (qAbs(top) < 1e-6 && qAbs(bottom - 300) < 1e-6));
    }

    // ---- Mouse ----

    void dragFollowsThePointerOnATurnedMap()
    {
        m_view->moveCamera(10, 10, 5, 30);
        const QPointF from(120, 100), to(260, 220);
        const QPointF grabbed = m_view->coordinateAt(from);
        QSignalSpy taps(m_view, &RegionMapView::mapTapped);
        const quint64 t = m_time;
        press(from, t);
        for (int i = 1; i <= 10; ++i)
            move(from + (to - from) * (i / 10.0), t + 20 * i);
        // Held still before letting go: no fling.
        release(to, t + 200 + 300);
        QVERIFY(!m_view->isFlinging());
        QVERIFY(mapGestureNear(m_view->screenPoint(grabbed.x(), grabbed.y()), to, 1e-6));
        QCOMPARE(m_view->mapRotation(), 30.0);
        QCOMPARE(taps.size(), 0);
    }

    void flingCoastsAndAPressStopsIt()
    {
        m_view->moveCamera(10, 10, 5, -45);
        const QPointF from(100, 150), to(220, 150);
        const QPointF grabbed = m_view->coordinateAt(from);
        QSignalSpy events(m_view, &RegionMapView::cameraEvent);
        quint64 t = m_time;
        press(from, t);
        for (int i = 1; i <= 6; ++i)
            move(from + (to - from) * (i / 6.0), t + 10 * i); // 2000 px/s
        release(to, t + 60);
        QVERIFY(m_view->isFlinging());
        const qsizetype atRelease = events.size();
        QTRY_VERIFY(!m_view->isFlinging());
        QVERIFY(events.size() > atRelease + 1);
        // It coasts on along the drag by v^2 / 2a, slowing to a stop.
        const double coast = 2000.0 * 2000.0 / (2 * RegionMapView::kFlingDeceleration);
        QVERIFY(mapGestureNear(m_view->screenPoint(grabbed.x(), grabbed.y()), to + QPointF(coast, 0), 1.0));

        // A press while it coasts stops it where it is.
        t += 10'000;
        press(from, t);
        move(to, t + 10);
        release(to, t + 20);
        QVERIFY(m_view->isFlinging());
        const qsizetype coasting = events.size();
        QTRY_VERIFY(events.size() > coasting + 2);
        press(centre(), t + 30);
        QVERIFY(!m_view->isFlinging());
        const QPointF held(m_view->centerLatitude(), m_view->centerLongitude());
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QCOMPARE(QPointF(m_view->centerLatitude(), m_view->centerLongitude()), held);
        release(centre(), t + 40);
        QVERIFY(!m_view->isFlinging());
    }

    void doubleTapZoomsInAStep()
    {
        m_view->moveCamera(10, 10, 3, 20);
        const QPointF at(300, 80);
        const QPointF under = m_view->coordinateAt(at + QPointF(3, 2));
        QSignalSpy taps(m_view, &RegionMapView::mapTapped);
        const quint64 t = m_time;
        press(at, t);
        release(at, t + 50);
        press(at + QPointF(3, 2), t + 150);
        release(at + QPointF(3, 2), t + 200);
        QCOMPARE(m_view->zoom(), 4.0);
        QVERIFY(mapGestureNear(m_view->screenPoint(under.x(), under.y()), at + QPointF(3, 2), 1e-6));
        // The first tap is the map's; the second belongs to the double tap.
        QCOMPARE(taps.size(), 1);
        // Two taps too far apart in time are two taps.
        press(at, t + 1000);
        release(at, t + 1050);
        press(at, t + 1050 + QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
        release(at, t + 1100 + QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
        QCOMPARE(m_view->zoom(), 4.0);
        QCOMPARE(taps.size(), 3);
        // The platform's double click (press, release, press, double click, release): one step.
        QTest::mouseDClick(m_window.get(), Qt::LeftButton, {}, QPoint(200, 150));
        QCOMPARE(m_view->zoom(), 5.0);
        // The zoom stops at the largest.
        m_view->moveCamera(10, 10, 14.6);
        QTest::mouseDClick(m_window.get(), Qt::LeftButton, {}, QPoint(200, 150));
        QCOMPARE(m_view->zoom(), RegionMapView::kMaxZoom);
    }

    void doubleTapDragZooms_data()
    {
        QTest::addColumn<double>("dy");
        QTest::addColumn<double>("zoom");
        QTest::newRow("down zooms in") << 100.0 << 4.0;
        QTest::newRow("up zooms out") << -50.0 << 2.5;
        QTest::newRow("stops at the smallest") << -280.0 << 0.5;
        QTest::newRow("stops at the largest") << 140.0 << 15.0;
    }

    void doubleTapDragZooms()
    {
        QFETCH(double, dy);
        QFETCH(double, zoom);
        const double start = zoom == 15.0 ? 14.0 : 3.0;
        m_view->moveCamera(10, 10, start, 50);
        const QPointF at(150, 140);
        const QPointF under = m_view->coordinateAt(at);
        QSignalSpy taps(m_view, &RegionMapView::mapTapped);
        const quint64 t = m_time;
        press(at, t);
        release(at, t + 40);
        press(at, t + 120);
        for (int i = 1; i <= 10; ++i)
            move(at + QPointF(i % 2 ? 3 : -3, dy * i / 10.0), t + 120 + 30 * i);
        QVERIFY(qAbs(m_view->zoom() - zoom) < 1e-9);
        // About the pressed point: what was under it still is.
        QVERIFY(mapGestureNear(m_view->screenPoint(under.x(), under.y()), at, 1e-6));
        QCOMPARE(m_view->mapRotation(), 50.0);
        release(at + QPointF(0, dy), t + 500);
        // Letting go neither taps, nor steps the zoom, nor flings.
        QVERIFY(qAbs(m_view->zoom() - zoom) < 1e-9);
        QVERIFY(!m_view->isFlinging());
        QCOMPARE(taps.size(), 1);
    }

    // ---- Touch ----

    void oneFingerDragsTapsAndDoubleTaps()
    {
        m_view->moveCamera(10, 10, 4, 15);
        QSignalSpy taps(m_view, &RegionMapView::mapTapped);
        const QPoint from(100, 100), to(200, 160);
        const QPointF grabbed = m_view->coordinateAt(from);
        QTest::touchEvent(m_window.get(), m_touch).press(0, from);
        for (int i = 1; i <= 5; ++i)
            QTest::touchEvent(m_window.get(), m_touch).move(0, from + (to - from) * i / 5);
        // However fast the fingers went, the grabbed spot reached the finger.
        const QPointF reached = m_view->screenPoint(grabbed.x(), grabbed.y());
        QVERIFY2(mapGestureNear(reached, to, 1.0), qPrintable(QStringLiteral("%1 %2").arg(reached.x()).arg(reached.y())));
        QTest::touchEvent(m_window.get(), m_touch).release(0, to);
        QTRY_VERIFY(!m_view->isFlinging());
        QCOMPARE(taps.size(), 0);

        // A tap, then a double tap that zooms in a step.
        // Touches carry the real time: allow for a slow machine between them.
        const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(60'000);
        const auto restore =
            qScopeGuard([interval] { QGuiApplication::styleHints()->setMouseDoubleClickInterval(interval); });
        const QPoint at(250, 200);
        const QPointF under = m_view->coordinateAt(at);
        QTest::touchEvent(m_window.get(), m_touch).press(1, at);
        QTest::touchEvent(m_window.get(), m_touch).release(1, at);
        QCOMPARE(taps.size(), 1);
        QTest::touchEvent(m_window.get(), m_touch).press(2, at);
        QTest::touchEvent(m_window.get(), m_touch).release(2, at);
        QCOMPARE(taps.size(), 1);
        QCOMPARE(m_view->zoom(), 5.0);
        QVERIFY(mapGestureNear(m_view->screenPoint(under.x(), under.y()), at, 1e-6));

        // A double tap held and dragged down zooms about the tap.
        QTest::touchEvent(m_window.get(), m_touch).press(3, at);
        QTest::touchEvent(m_window.get(), m_touch).release(3, at);
        QTest::touchEvent(m_window.get(), m_touch).press(4, at);
        for (int i = 1; i <= 4; ++i)
            QTest::touchEvent(m_window.get(), m_touch).move(4, at + QPoint(0, 25 * i));
        QVERIFY(qAbs(m_view->zoom() - 6.0) < 1e-9);
        QVERIFY(mapGestureNear(m_view->screenPoint(under.x(), under.y()), at, 1e-6));
        QTest::touchEvent(m_window.get(), m_touch).release(4, at + QPoint(0, 100));
        QVERIFY(qAbs(m_view->zoom() - 6.0) < 1e-9);
        QCOMPARE(taps.size(), 2);
    }

    void twoFingersPinch()
    {
        m_view->moveCamera(10, 10, 4, 25);
        QSignalSpy taps(m_view, &RegionMapView::mapTapped);
        const QPointF focal = m_view->coordinateAt(QPointF(200, 150));
        QTest::touchEvent(m_window.get(), m_touch).press(0, QPoint(150, 150)).press(1, QPoint(250, 150));
        // A small spread does nothing yet.
        QTest::touchEvent(m_window.get(), m_touch).move(0, QPoint(145, 150)).move(1, QPoint(255, 150));
        QCOMPARE(m_view->zoom(), 4.0);
        // Half a level and more: the zoom follows the spread, about the fingers' centre.
        QTest::touchEvent(m_window.get(), m_touch).move(0, QPoint(125, 150)).move(1, QPoint(275, 150));
        QVERIFY(qAbs(m_view->zoom() - (4 + std::log2(1.5))) < 1e-9);
        QVERIFY(mapGestureNear(m_view->screenPoint(focal.x(), focal.y()), QPointF(200, 150), 1e-6));
        // And the move follows with it; rotation does not.
        QTest::touchEvent(m_window.get(), m_touch).move(0, QPoint(125, 200)).move(1, QPoint(275, 180));
        QVERIFY(mapGestureNear(m_view->screenPoint(focal.x(), focal.y()), QPointF(200, 190), 1e-6));
        QCOMPARE(m_view->mapRotation(), 25.0);
        // One finger up: the other drags on; none of it is a tap.
        QTest::touchEvent(m_window.get(), m_touch).release(0, QPoint(125, 200));
        QTest::touchEvent(m_window.get(), m_touch).move(1, QPoint(295, 180));
        const QPointF dragged = m_view->screenPoint(focal.x(), focal.y());
        QVERIFY2(mapGestureNear(dragged, QPointF(220, 190), 1e-6),
                 qPrintable(QStringLiteral("%1 %2").arg(dragged.x()).arg(dragged.y())));
        QTest::touchEvent(m_window.get(), m_touch).release(1, QPoint(295, 180));
        QTRY_VERIFY(!m_view->isFlinging());
        QCOMPARE(taps.size(), 0);
    }

    void twoFingersTurn()
    {
        m_view->moveCamera(10, 10, 4, 0);
        QSignalSpy events(m_view, &RegionMapView::cameraEvent);
        const QPointF c(200, 150);
        const QPointF focal = m_view->coordinateAt(c);
        auto fingers = [&](double degrees, double radius) {
            const QLineF l = mapGestureTurned(c, radius, degrees);
            return std::pair{l.p1().toPoint(), l.p2().toPoint()};
        };
        auto [a0, b0] = fingers(0, 60);
        QTest::touchEvent(m_window.get(), m_touch).press(0, a0).press(1, b0);
        for (double d : {12.0, 24.0, 36.0}) {
            auto [a, b] = fingers(d, 60);
            QTest::touchEvent(m_window.get(), m_touch).move(0, a).move(1, b);
        }
        // Won at 24 degrees with that step's turn, then followed: 24 in all.
        QVERIFY2(qAbs(m_view->mapRotation() - 24) < 1.5, qPrintable(QString::number(m_view->mapRotation())));
        QVERIFY(!events.isEmpty());
        // After a rotation win a spread does not zoom.
        auto [a1, b1] = fingers(36, 120);
        QTest::touchEvent(m_window.get(), m_touch).move(0, a1).move(1, b1);
        QCOMPARE(m_view->zoom(), 4.0);
        QVERIFY(mapGestureNear(m_view->screenPoint(focal.x(), focal.y()), c, 1.5));
        QTest::touchEvent(m_window.get(), m_touch).release(0, a1).release(1, b1);
        QTRY_VERIFY(!m_view->isFlinging());
    }
};

ONDRIX_TEST_MAIN(MapGesturesTest)
#include "tst_map_gestures.moc"
