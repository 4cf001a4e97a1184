/*
 * Shows a map of regions and clustered markers that can be panned, zoomed and turned, and turns
 * mouse, touch and wheel input into camera moves. The camera is a centre in zoom-0 map pixels, a
 * zoom and a rotation; apart from the starting values, it changes in setCamera, which normalises
 * it, closes an outdated spread and asks for a repaint. Mouse and one-finger input share a press,
 * move and release path, while two fingers go through m_race. Painting reads the camera, draws the
 * best region level already built and starts worker builds of neighbouring levels. Code that moves
 * the camera directly stops the running animation or fling first, or its next tick would overwrite
 * the move.
 */
#include "components/discover/map/region_map_view.h"

#include "components/discover/map/map_projection.h"

#include <QCursor>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QStyleHints>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace {

// Builds the hull in two sweeps over points sorted by x, then y: the lower chain left to right,
// the upper chain back. A point that makes no strict turn is dropped, so points along an edge
// vanish. For (0,0), (1,0), (1,1), (2,0) the first sweep leaves (0,0), (2,0), and the second adds
// (1,1), giving a triangle.
QPolygonF regionMapConvexHull(QList<QPointF> points)
{
    std::sort(points.begin(), points.end(), [](QPointF a, QPointF b) {
        return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
    });
    // The sweeps need three points to form a turn; fewer are handed back as they are, sorted, and
    // an empty list gives an empty polygon.
    if (points.size() < 3)
        return QPolygonF(points);
    auto cross = [](QPointF o, QPointF a, QPointF b) {
        return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
    };
    // Both chains share this one buffer, and twice the point count is room enough for them; k is
    // the number of slots in use.
    QList<QPointF> hull(points.size() * 2);
    qsizetype k = 0;
    for (qsizetype i = 0; i < points.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    // The sweep starts at the second-to-last point because the last one already ends the lower
    // chain. The floor t keeps the popping loop from eating into that finished chain.
    for (qsizetype i = points.size() - 2, t = k + 1; i >= 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    // The second sweep ends on the point the first began with, so the repeated last entry is cut
    // off.
    hull.resize(std::max<qsizetype>(k - 1, 0));
    return QPolygonF(hull);
}

// A map pin: a round head over a point, with a hole, filling `box`. The
// shape is made once for a unit box and scaled.
void regionMapDrawPin(QPainter *painter, const QRectF &box, const QColor &color)
{
    static const QPainterPath unitPin = [] {
        const double r = 0.33;
        const QPointF head(0.5, 0.38);
        QPainterPath circle;
        circle.addEllipse(head, r, r);
        QPainterPath tail;
        // The tail is a triangle from the lower part of the head to a tip at 0.95 of the height,
        // so the tip sits slightly above the bottom of the box: at 14.25 in a box 15 high. United
        // with the circle it leaves no seam inside the pin.
        tail.addPolygon(QPolygonF{QPointF(0.5 - r * 0.85, head.y() + r * 0.5), QPointF(0.5 + r * 0.85, head.y() + r * 0.5),
                                  QPointF(0.5, 0.95)});
        tail.closeSubpath();
        QPainterPath hole;
        hole.addEllipse(head, r * 0.4, r * 0.4);
        return circle.united(tail).subtracted(hole);
    }();
    painter->save();
    painter->translate(box.topLeft());
    painter->scale(box.width(), box.height());
    painter->setPen(Qt::NoPen);
    painter->setBrush(color);
    painter->drawPath(unitPin);
    painter->restore();
}

} // namespace

RegionMapView::RegionMapView(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setFillColor(QColor(0xFF111111u));
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
    setAcceptHoverEvents(true);
    setClip(true);
    m_center = MapProjection::project(kInitialLatitude, kInitialLongitude);
    m_zoom = m_initialZoom;
    m_animation.setDuration(kAnimationMs);
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    // Camera animations interpolate centre and zoom with the same t. Values announced while the
    // animation isn't running are ignored, so setting up its range or duration can't move the
    // camera.
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        if (m_animation.state() != QAbstractAnimation::Running)
            return;
        const double t = v.toDouble();
        setCamera(m_animFromCenter + (m_animToCenter - m_animFromCenter) * t,
                  m_animFromZoom + (m_animToZoom - m_animFromZoom) * t);
    });
    // Reached when the animation runs to its end, not when stop() cuts it short. The exact target
    // is set once more, so that rounding in the last tick leaves no trace.
    connect(&m_animation, &QVariantAnimation::finished, this, [this] {
        setCamera(m_animToCenter, m_animToZoom);
        m_hull.clear();
        // The callback is taken out of the member before it runs: it may start another animation
        // with a callback of its own, and clearing the member afterwards would wipe that one.
        if (auto done = std::exchange(m_animDone, {}))
            done();
        update();
    });
    // The fling slows evenly: the distance covered goes as 1 - (1 - t)^2.
    m_fling.setStartValue(0.0);
    m_fling.setEndValue(1.0);
    m_fling.setEasingCurve(QEasingCurve::OutQuad);
    connect(&m_fling, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        if (m_fling.state() != QAbstractAnimation::Running)
            return;
        // The centre moves against the finger's direction, which makes the map itself move with
        // it. Each tick is worked out from the fling's start, so no error builds up from tick to
        // tick.
        setCamera(m_flingFrom - m_flingWorld * v.toDouble(), m_zoom);
    });
    connect(&m_fling, &QVariantAnimation::finished, this, [this] { setCamera(m_flingFrom - m_flingWorld, m_zoom); });
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { setRegionOpacity(v.toDouble()); });
    MapRegionStore &store = MapRegionStore::instance();
    // Connected before the load is requested, so that a load finishing at once is noticed. The
    // direct call to syncRegions then picks up whatever the store holds already.
    connect(&store, &MapRegionStore::loadedChanged, this, &RegionMapView::syncRegions);
    store.ensureLoaded();
    syncRegions();
}

void RegionMapView::syncRegions()
{
    m_regions = MapRegionStore::instance().regions();
    // The last frame's level belonged to the previous set. With -1 a background build that
    // finishes before the next paint asks for no repaint of its own.
    m_drawnRegionLevel = -1;
    Q_EMIT regionsChanged();
    maybeFadeIn();
    update();
}

// unproject returns the latitude in x and the longitude in y, not the x-for-longitude order used
// by region bounds. coordinateAt passes the same order on.
double RegionMapView::centerLatitude() const { return MapProjection::unproject(m_center).x(); }
double RegionMapView::centerLongitude() const { return MapProjection::unproject(m_center).y(); }

// Takes effect on the camera until setCamera first changes it; later values are just stored.
// m_zoom is written directly because going through setCamera would mark the camera as moved, and a
// second initial zoom would then be ignored.
void RegionMapView::setInitialZoom(double zoom)
{
    if (m_initialZoom == zoom)
        return;
    m_initialZoom = zoom;
    if (!m_cameraMoved) {
        m_zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
        Q_EMIT cameraChanged();
        update();
    }
    Q_EMIT initialZoomChanged();
}

// Each setter made here does nothing for an equal value; otherwise it stores the value, emits the
// shared styleChanged and repaints. Setters that must also start the fade are written out below
// instead.
#define ONDRIX_MAP_STYLE_SETTER(Name, member, Type)                                                          \
    void RegionMapView::Name(Type v)                                                                          \
    {                                                                                                         \
        if (member == v)                                                                                      \
            return;                                                                                           \
        member = v;                                                                                           \
        Q_EMIT styleChanged();                                                                                \
        update();                                                                                             \
    }
// The fade animation calls this at its ticks as well, so styleChanged is also emitted repeatedly
// while the regions fade in.
ONDRIX_MAP_STYLE_SETTER(setRegionOpacity, m_regionOpacity, double)
ONDRIX_MAP_STYLE_SETTER(setMarkersVisible, m_markersVisible, bool)
ONDRIX_MAP_STYLE_SETTER(setBorderColor, m_borderColor, const QColor &)
ONDRIX_MAP_STYLE_SETTER(setRegionFillColor, m_regionFillColor, const QColor &)
ONDRIX_MAP_STYLE_SETTER(setPinColor, m_pinColor, const QColor &)
ONDRIX_MAP_STYLE_SETTER(setMarkerLabelColor, m_markerLabelColor, const QColor &)
ONDRIX_MAP_STYLE_SETTER(setFontFamily, m_fontFamily, const QString &)
ONDRIX_MAP_STYLE_SETTER(setMarkerSize, m_markerSize, const QSizeF &)
ONDRIX_MAP_STYLE_SETTER(setCompactMarkers, m_compact, bool)
ONDRIX_MAP_STYLE_SETTER(setLabelledMarkers, m_labelled, bool)
ONDRIX_MAP_STYLE_SETTER(setClusterTextSize, m_clusterTextSize, int)
ONDRIX_MAP_STYLE_SETTER(setClusterTextWeight, m_clusterTextWeight, int)
#undef ONDRIX_MAP_STYLE_SETTER

void RegionMapView::setRegionsVisible(bool v)
{
    if (m_regionsVisible == v)
        return;
    m_regionsVisible = v;
    Q_EMIT styleChanged();
    maybeFadeIn();
    update();
}

void RegionMapView::setFadeInMs(int ms)
{
    if (m_fadeInMs == ms)
        return;
    m_fadeInMs = ms;
    Q_EMIT styleChanged();
    maybeFadeIn();
}

// Called whenever one of its conditions may have become true: regions arriving, being shown, or a
// fade time being set. Whichever comes last starts the fade. With a time of zero or less the
// opacity stays as it was set.
void RegionMapView::maybeFadeIn()
{
    // Once, the first time the regions show.
    if (m_fadeInMs <= 0 || m_fadedIn || !m_regionsVisible || !m_regions || m_regions->isEmpty())
        return;
    // Marked before the opacity changes, because that emits styleChanged, and a listener that sets
    // the fade time in reply would otherwise start the fade a second time.
    m_fadedIn = true;
    m_fade.setDuration(m_fadeInMs);
    m_fade.setStartValue(0.0);
    m_fade.setEndValue(1.0);
    m_fade.setEasingCurve(QEasingCurve::InOutCirc);
    // Set ahead of start() so that no frame shows the regions at full opacity before the fade
    // begins.
    setRegionOpacity(0.0);
    m_fade.start();
}

// Projects the markers in list order, so one index means the same marker in m_markers, in the
// clusterer's points and in a cluster's members. The open spread is closed because its members are
// indexes into the old list.
void RegionMapView::setMarkers(const QList<MapMarker> &markers)
{
    m_markers = markers;
    QList<QPointF> world;
    world.reserve(markers.size());
    for (const MapMarker &marker : markers)
        world.append(MapProjection::project(marker.latitude, marker.longitude));
    m_clusterer.setPoints(std::move(world));
    // Groupings still being built on workers carry the generation they started with and are
    // dropped on arrival if it differs. The set of levels in progress is emptied too, so those
    // levels can be started again for the new markers at once.
    ++m_markersGeneration;
    m_clusterLevelsBuilding.clear();
    closeSpread();
    Q_EMIT markersChanged();
    update();
}

// The camera turns the map by m_rotation degrees about the item's centre,
// clockwise on screen (y points down), after scaling it to the zoom.
QPointF RegionMapView::worldToScreenOffset(QPointF offset) const
{
    const double s = MapProjection::scale(m_zoom);
    const double a = m_rotation * M_PI / 180.0;
    const double c = std::cos(a), n = std::sin(a);
    // A plain rotation followed by the zoom scale. At 90 degrees the offset (1, 0) becomes (0, 1)
    // times the scale: what lay to the right now lies below, since y points down.
    return QPointF(offset.x() * c - offset.y() * n, offset.x() * n + offset.y() * c) * s;
}

// The inverse of worldToScreenOffset: turns back by the same angle and divides by the scale. Zoom
// and rotation are parameters because zoomAround and rotateAround must convert with a camera that
// isn't set yet.
QPointF RegionMapView::screenToWorldOffset(QPointF offset, double zoom, double rotation) const
{
    const double s = MapProjection::scale(zoom);
    const double a = -rotation * M_PI / 180.0;
    const double c = std::cos(a), n = std::sin(a);
    return QPointF(offset.x() * c - offset.y() * n, offset.x() * n + offset.y() * c) / s;
}

QPointF RegionMapView::toScreen(QPointF world) const
{
    return worldToScreenOffset(world - m_center) + QPointF(width() / 2, height() / 2);
}

QPointF RegionMapView::toWorld(QPointF screen) const
{
    return m_center + screenToWorldOffset(screen - QPointF(width() / 2, height() / 2), m_zoom, m_rotation);
}

QPointF RegionMapView::screenPoint(double latitude, double longitude) const
{
    return toScreen(MapProjection::project(latitude, longitude));
}

QPointF RegionMapView::coordinateAt(QPointF position) const { return MapProjection::unproject(toWorld(position)); }

void RegionMapView::setCamera(QPointF worldCenter, double zoom, double rotation)
{
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    // The rotation is brought into the range above -180 up to 180, so a given turn has one value
    // and the comparison below can trust it. For example 270 becomes -90, and 540 gives -180,
    // which is folded to 180.
    rotation = std::remainder(rotation, 360.0);
    if (rotation == -180.0)
        rotation = 180.0;
    // An unchanged camera sends no signals and doesn't count as moved, so setInitialZoom still
    // works after such a call.
    if (worldCenter == m_center && zoom == m_zoom && rotation == m_rotation)
        return;
    // Clusters are grouped by distance on screen, and turning the map keeps
    // every distance on screen: the grouping of a level holds at any rotation,
    // so only a change of level (never a pure rotation) regroups or closes a spread.
    if (m_spread.level >= 0 && MarkerClusterer::levelFor(zoom) != m_spread.level)
        closeSpread();
    m_center = worldCenter;
    m_zoom = zoom;
    m_rotation = rotation;
    m_cameraMoved = true;
    Q_EMIT cameraChanged();
    Q_EMIT cameraEvent(m_zoom);
    update();
}

void RegionMapView::moveCamera(double latitude, double longitude, double zoom)
{
    stopAnimation();
    setCamera(MapProjection::project(latitude, longitude), zoom);
}

void RegionMapView::moveCamera(double latitude, double longitude, double zoom, double rotation)
{
    stopAnimation();
    setCamera(MapProjection::project(latitude, longitude), zoom, rotation);
}

// Keeps the map point under `position` where it is: it finds that point with the current camera,
// then places the centre so that the new rotation puts it back at the same spot.
void RegionMapView::rotateAround(QPointF position, double rotation)
{
    const QPointF anchor = toWorld(position);
    const QPointF center =
        anchor - screenToWorldOffset(position - QPointF(width() / 2, height() / 2), m_zoom, rotation);
    setCamera(center, m_zoom, rotation);
}

// The centre moves opposite to the drag, so the map follows the finger. The conversion uses the
// current rotation, so this holds on a turned map too.
void RegionMapView::panBy(QPointF screenDelta)
{
    setCamera(m_center - screenToWorldOffset(screenDelta, m_zoom, m_rotation), m_zoom);
}

// Works out the camera that shows `world` with `padding` on each side, without applying it. The
// zoom is held within the caller's limits here; the view's own limits come later, in setCamera or
// animateTo. minZoom must not exceed maxZoom.
std::pair<QPointF, double> RegionMapView::fitCamera(const QRectF &world, double padding, double maxZoom,
                                                    double minZoom) const
{
    // Padding can use up the whole item, or the item may have no size yet. At least one pixel is
    // kept, so the logarithm below gets a positive number.
    const double w = std::max(1.0, width() - 2 * padding);
    const double h = std::max(1.0, height() - 2 * padding);
    // A turned map shows the box turned: fit its bounding box on screen.
    const double a = m_rotation * M_PI / 180.0;
    const double c = std::abs(std::cos(a)), n = std::abs(std::sin(a));
    // The extent of a turned rectangle along the screen axes, still in map pixels. A box 4 wide
    // and 2 high turned by 90 degrees measures 2 by 4.
    const double bw = world.width() * c + world.height() * n;
    const double bh = world.width() * n + world.height() * c;
    double zoom = maxZoom;
    // The tighter axis decides. An item of 400 by 300 with padding 50 leaves 300 by 200; a 2 by 1
    // box then allows scales of 150 and 200, and log2(150) is about 7.2. An axis without extent
    // puts no limit on the zoom, and a single point gets maxZoom.
    if (bw > 1e-12 || bh > 1e-12) {
        const double sx = bw > 1e-12 ? w / bw : std::numeric_limits<double>::infinity();
        const double sy = bh > 1e-12 ? h / bh : std::numeric_limits<double>::infinity();
        zoom = std::log2(std::min(sx, sy));
    }
    zoom = std::clamp(zoom, minZoom, maxZoom);
    return {world.center(), zoom};
}

void RegionMapView::fitBounds(double south, double west, double north, double east, double padding,
                              double maxZoom, double minZoom, bool animate)
{
    const QPointF sw = MapProjection::project(south, west);
    const QPointF ne = MapProjection::project(north, east);
    // The corners are ordered by their projected values, because north need not have the larger y
    // on the map. The rectangle therefore has no negative size for fitCamera to trip over.
    const QRectF world(QPointF(std::min(sw.x(), ne.x()), std::min(sw.y(), ne.y())),
                       QPointF(std::max(sw.x(), ne.x()), std::max(sw.y(), ne.y())));
    const auto [center, zoom] = fitCamera(world, padding, maxZoom, minZoom);
    if (animate) {
        animateTo(center, zoom);
    } else {
        stopAnimation();
        setCamera(center, zoom);
    }
}

bool RegionMapView::fitRegion(int region)
{
    if (!m_regions || region < 0 || region >= m_regions->size())
        return false;
    const QRectF b = m_regions->regions().at(region).bounds; // x = longitude, y = latitude
    // top() is the smaller y of the rectangle, here the smaller latitude, and so the southern
    // edge, although the name suggests north.
    fitBounds(b.top(), b.left(), b.bottom(), b.right(), 0, kMaxZoom, 0, false);
    return true;
}

// Starts from wherever the camera is now and replaces a running animation, whose callback is
// dropped. `done` runs once the target has been reached and not if the animation is stopped on the
// way.
void RegionMapView::animateTo(QPointF worldCenter, double zoom, std::function<void()> done)
{
    stopAnimation();
    m_animFromCenter = m_center;
    m_animFromZoom = m_zoom;
    m_animToCenter = worldCenter;
    m_animToZoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    // Stored after stopAnimation, which clears the callback of an animation it interrupts.
    m_animDone = std::move(done);
    m_animation.start();
}

// Leaves the camera where it is and ends both kinds of motion. The hull and the callback belong to
// the interrupted animation and go with it, so a cluster tap that is cut short opens no spread.
void RegionMapView::stopAnimation()
{
    stopFling();
    if (m_animation.state() == QAbstractAnimation::Running) {
        m_animation.stop();
        m_hull.clear();
        m_animDone = {};
    }
}

bool RegionMapView::isAnimating() const { return m_animation.state() == QAbstractAnimation::Running; }

bool RegionMapView::isFlinging() const { return m_fling.state() == QAbstractAnimation::Running; }

void RegionMapView::stopFling()
{
    if (m_fling.state() == QAbstractAnimation::Running)
        m_fling.stop();
}

void RegionMapView::startFling(QPointF velocity)
{
    stopFling();
    double speed = std::hypot(velocity.x(), velocity.y());
    // Written as a negated comparison so that a speed that is not a number is turned away along
    // with the slow ones.
    if (!(speed >= kFlingMinVelocity))
        return;
    if (speed > kFlingMaxVelocity) {
        velocity *= kFlingMaxVelocity / speed;
        speed = kFlingMaxVelocity;
    }
    // Even deceleration: it takes v / a seconds and covers v^2 / 2a on screen.
    const double seconds = speed / kFlingDeceleration;
    // Half of speed times duration. With 1000 pixels per second and a deceleration of, say, 2000,
    // the fling takes 0.5 s and covers 250 pixels. The easing curve starts at twice the average
    // speed, here 1000 again, so the map leaves the finger without a jump.
    const QPointF screenDistance = velocity * (seconds / 2);
    m_flingFrom = m_center;
    // Converted once, with the zoom and rotation at release; the ticks then simply take a share of
    // this map distance.
    m_flingWorld = screenToWorldOffset(screenDistance, m_zoom, m_rotation);
    m_fling.setDuration(std::max(1, int(std::lround(seconds * 1000))));
    m_fling.start();
}

QList<MapMarkerCluster> RegionMapView::visibleClusters() { return m_clusterer.clustersForZoom(m_zoom); }

QList<int> RegionMapView::visibleClusterSizes()
{
    QList<int> sizes;
    for (const MapMarkerCluster &c : m_clusterer.clustersForZoom(m_zoom))
        sizes.append(int(c.members.size()));
    return sizes;
}

// Gives screen offsets from the cluster's centre, one for each marker and in member order. A small
// count goes evenly on a circle, starting at the right: four markers land right, below, left and
// above.
QList<QPointF> RegionMapView::spreadOffsets(int count)
{
    QList<QPointF> out;
    if (count <= kSpreadCircleMax) {
        const double step = 2 * M_PI / std::max(1, count);
        for (int i = 0; i < count; ++i)
            out.append(QPointF(std::cos(i * step), std::sin(i * step)) * kSpreadCircleRadius);
        return out;
    }
    // A spiral whose turns keep the markers apart (distance multiplier 1).
    const double multiplier = 1.0;
    double legLength = multiplier * 11.0;
    const double separation = multiplier * 28.0;
    const double lengthFactor = multiplier * 5.0 * 2 * M_PI;
    double angle = 0;
    for (int i = 0; i < count; ++i) {
        // Dividing the separation by the radius gives a turn whose arc is about 28 pixels, so
        // neighbours stay apart as the spiral widens. The first marker sits at 28 / 11, about 2.55
        // radians, and radius 11; the radius then grows by 31.4 / 2.55 to about 23.3. The angle is
        // raised before it is used as a divisor, so it isn't zero there.
        angle += separation / legLength + i * 0.0005;
        out.append(QPointF(std::cos(angle), std::sin(angle)) * legLength);
        legLength += lengthFactor / angle;
    }
    return out;
}

// A negative level stands for no open spread; the other fields have meaning while it is zero or
// more.
void RegionMapView::closeSpread()
{
    if (m_spread.level < 0)
        return;
    m_spread = Spread{};
    update();
}

// Tests what lies under `position` against the boxes that paint draws. The lists are walked from
// the end because later items are drawn over earlier ones, and an open spread comes before the
// clusters since it is painted on top of them. A grouping not built yet is built during the call.
RegionMapView::Hit RegionMapView::hitAt(QPointF position)
{
    if (!m_markersVisible)
        return {};
    if (m_spread.level >= 0) {
        // The cluster in the middle first: the wide markers around it overlap it.
        const QPointF centre = toScreen(m_spread.world);
        QRectF centreBox(0, 0, kClusterSize, kClusterSize);
        centreBox.moveCenter(centre);
        if (centreBox.contains(position))
            return {HitKind::SpreadCentre, -1, -1};
        for (qsizetype i = m_spread.members.size() - 1; i >= 0; --i) {
            const QPointF at = centre + m_spread.offsets.at(i);
            QRectF box(QPointF(), m_markerSize);
            box.moveCenter(at);
            if (box.contains(position))
                return {HitKind::Marker, m_spread.members.at(i), -1};
        }
    }
    const QList<MapMarkerCluster> &clusters = m_clusterer.clustersForZoom(m_zoom);
    for (qsizetype i = clusters.size() - 1; i >= 0; --i) {
        const MapMarkerCluster &c = clusters.at(i);
        // The spread's own cluster is already covered above. It is recognised by its members, as
        // in paint, because it isn't drawn a second time either.
        if (m_spread.level >= 0 && c.members == m_spread.members)
            continue;
        const QPointF at = toScreen(c.members.size() == 1 ? m_clusterer.points().at(c.members.first()) : c.world);
        QRectF box(QPointF(), c.members.size() == 1 ? m_markerSize : QSizeF(kClusterSize, kClusterSize));
        box.moveCenter(at);
        if (box.contains(position))
            return c.members.size() == 1 ? Hit{HitKind::Marker, c.members.first(), int(i)}
                                         : Hit{HitKind::Cluster, -1, int(i)};
    }
    return {};
}

void RegionMapView::tapAt(QPointF position)
{
    const Hit hit = hitAt(position);
    switch (hit.kind) {
    case HitKind::Marker:
        Q_EMIT markerTapped(m_markers.value(hit.marker));
        return;
    case HitKind::SpreadCentre:
        closeSpread();
        return;
    case HitKind::Cluster: {
        const MapMarkerCluster cluster = m_clusterer.clustersForZoom(m_zoom).at(hit.cluster);
        onClusterTap(cluster);
        return;
    }
    case HitKind::None:
        break;
    }
    // Nothing was hit: a tap on the bare map closes an open spread and is also reported with its
    // latitude and longitude.
    closeSpread();
    const QPointF ll = coordinateAt(position);
    Q_EMIT mapTapped(ll.x(), ll.y(), position);
}

// Either zooms in until the cluster's markers fill the view, or, where zooming can't separate
// them, centres on it and spreads them out. The test looks up the first marker's cluster at the
// last level and checks that all the others are in it, building that level if nothing has used it
// yet.
void RegionMapView::onClusterTap(const MapMarkerCluster &cluster)
{
    closeSpread();
    const auto [center, zoom] = fitCamera(cluster.worldBounds, kClusterFitPadding, kMaxZoom, 0);
    // Markers that stay together at the last grouping level never part by zooming.
    bool together = false;
    for (const MapMarkerCluster &c : m_clusterer.clustersAt(MarkerClusterer::kMaxLevel)) {
        if (c.members.contains(cluster.members.first())) {
            together = std::all_of(cluster.members.begin(), cluster.members.end(),
                                   [&](int m) { return c.members.contains(m); });
            break;
        }
    }
    // The second condition catches clusters whose fit already needs the highest zoom, such as
    // markers at one spot, whose bounds have no size.
    if (together || zoom >= kMaxZoom) {
        // Copied because the callback runs after the animation, when the cluster passed by
        // reference is gone.
        const QList<int> members = cluster.members;
        const QPointF world = cluster.world;
        animateTo(world, m_zoom, [this, members, world] {
            // Read when the animation has arrived, with the final camera already set. The level
            // recorded is thus the one on screen, and setCamera closes the spread when the zoom
            // leaves it.
            m_spread.level = MarkerClusterer::levelFor(m_zoom);
            m_spread.world = world;
            m_spread.members = members;
            m_spread.offsets = spreadOffsets(int(members.size()));
            update();
        });
        return;
    }
    QList<QPointF> points;
    for (int m : cluster.members)
        points.append(m_clusterer.points().at(m));
    // Shown while the zoom runs, then cleared when the animation finishes or is stopped. It is
    // kept in map pixels so paint can place it anew under the moving camera.
    m_hull = regionMapConvexHull(points);
    animateTo(center, zoom);
}

void RegionMapView::zoomAround(QPointF position, double zoom)
{
    // Clamped before the centre is worked out, not just in setCamera: a centre computed for a zoom
    // beyond the limit would make the map slide while the zoom stays put.
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    const QPointF anchor = toWorld(position);
    // The centre is chosen so that the anchor lands under `position` again. If the scale goes from
    // 1 to 2 about a point 100 pixels right of the middle, the centre moves 50 map pixels to the
    // right, and the anchor is again 100 pixels out.
    const QPointF center =
        anchor - screenToWorldOffset(position - QPointF(width() / 2, height() / 2), zoom, m_rotation);
    setCamera(center, zoom);
}

void RegionMapView::addVelocitySample(QPointF pos, quint64 timestamp)
{
    m_velocity.append({pos, timestamp});
    // Two samples are kept however old they are. The window is added to the older time instead of
    // subtracting from the newer one, as the times are unsigned and a difference could wrap.
    while (m_velocity.size() > 2 && m_velocity.first().time + kVelocityWindowMs < timestamp)
        m_velocity.removeFirst();
}

QPointF RegionMapView::releaseVelocity() const
{
    if (m_velocity.size() < 2)
        return {};
    const VelocitySample &last = m_velocity.last();
    // The oldest sample still inside the window before the last one.
    qsizetype first = m_velocity.size() - 2;
    // Walks back through the samples as long as they are within the window, so the speed is an
    // average over it and not just the last, often jittery, step.
    while (first > 0 && m_velocity.at(first - 1).time + kVelocityWindowMs >= last.time)
        --first;
    const VelocitySample &from = m_velocity.at(first);
    // Equal times would divide by zero. A finger that rested before lifting leaves its earlier
    // sample outside the window, so the speed is zero and no fling starts.
    if (last.time <= from.time || from.time + kVelocityWindowMs < last.time)
        return {};
    // In pixels per second: 30 pixels in 50 milliseconds gives 600.
    return (last.pos - from.pos) * (1000.0 / double(last.time - from.time));
}

void RegionMapView::pointerPress(QPointF pos, quint64 timestamp, PointerKind kind)
{
    // Pressing catches the map in mid-fling or mid-animation.
    stopAnimation();
    m_pointerKind = kind;
    m_pressed = true;
    m_dragging = false;
    m_pressPos = m_lastPos = pos;
    m_velocity.clear();
    addVelocitySample(pos, timestamp);
    const auto interval = quint64(std::max(0, QGuiApplication::styleHints()->mouseDoubleClickInterval()));
    // A second tap is decided at the press and measured from the release of the first. The order
    // of the times is checked first because an unsigned difference would otherwise wrap. The
    // stored tap is then used up, so a third quick tap starts over.
    m_secondTap = m_hasLastTap && timestamp >= m_lastTapTime && timestamp - m_lastTapTime <= interval
                  && QLineF(pos, m_lastTapPos).length() <= kDoubleTapSlop;
    m_hasLastTap = false;
    m_doubleTapStartZoom = m_zoom;
}

void RegionMapView::pointerMove(QPointF pos, quint64 timestamp)
{
    if (!m_pressed)
        return;
    const double slop = m_pointerKind == PointerKind::Mouse ? kMouseSlop : kTouchSlop;
    // Once past the slop a gesture stays a drag, even if it returns to its start. m_lastPos is
    // kept current below the slop too, so the first pan is one small step and not the whole
    // distance since the press.
    if (!m_dragging && (pos - m_pressPos).manhattanLength() > slop)
        m_dragging = true;
    if (m_dragging) {
        if (m_secondTap) {
            // Double-tap-drag: down zooms in, up zooms out, about the press point.
            zoomAround(m_pressPos, m_doubleTapStartZoom + (pos.y() - m_pressPos.y()) * kDoubleTapDragZoomPerPixel);
        } else {
            panBy(pos - m_lastPos);
        }
    }
    m_lastPos = pos;
    addVelocitySample(pos, timestamp);
}

// Decides what the gesture was: a drag ends in a fling, a second tap zooms or hits a marker, and a
// plain tap is reported at once without waiting for a possible second. A double tap on the bare
// map is therefore preceded by the report of its first tap.
void RegionMapView::pointerRelease(QPointF pos, quint64 timestamp)
{
    if (!m_pressed)
        return;
    addVelocitySample(pos, timestamp);
    // The flags are copied and reset before anything is emitted, so a listener that reacts to a
    // tap finds the gesture already over.
    const bool dragged = m_dragging, second = m_secondTap;
    m_pressed = m_dragging = m_secondTap = false;
    if (second) {
        if (dragged)
            return;
        // A double tap on a marker or cluster is a tap on it; on the map it zooms in a step.
        if (hitAt(pos).kind != HitKind::None)
            tapAt(pos);
        else
            zoomAround(pos, m_zoom + 1);
        return;
    }
    if (!dragged) {
        m_hasLastTap = true;
        m_lastTapTime = timestamp;
        m_lastTapPos = pos;
        tapAt(pos);
        return;
    }
    startFling(releaseVelocity());
}

// Ends the gesture with neither tap nor fling, and forgets the previous tap so that the next one
// can't count as the second of a pair.
void RegionMapView::pointerCancel()
{
    m_pressed = m_dragging = m_secondTap = false;
    m_hasLastTap = false;
    m_velocity.clear();
}

void RegionMapView::mousePressEvent(QMouseEvent *event)
{
    // A drag on the map pans it; the page around it must not take it over.
    setKeepMouseGrab(true);
    pointerPress(event->position(), event->timestamp(), PointerKind::Mouse);
    event->accept();
}

void RegionMapView::mouseMoveEvent(QMouseEvent *event)
{
    pointerMove(event->position(), event->timestamp());
    event->accept();
}

void RegionMapView::mouseReleaseEvent(QMouseEvent *event)
{
    setKeepMouseGrab(false);
    event->accept();
    pointerRelease(event->position(), event->timestamp());
}

void RegionMapView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press has already started the double tap; its release decides.
    event->accept();
}

// Another item took the mouse over in the middle of a gesture (the grab also
// ends, harmlessly, after every release). A touch keeps its grab while any
// finger is down; every touch sequence starts afresh at its TouchBegin.
void RegionMapView::mouseUngrabEvent()
{
    setKeepMouseGrab(false);
    if (m_pressed && m_pointerKind == PointerKind::Mouse)
        pointerCancel();
}


void RegionMapView::wheelEvent(QWheelEvent *event)
{
    // Without this a running animation would overwrite the wheel's zoom at its next tick. A usual
    // wheel notch reports 120, so it changes the zoom by 120 times kWheelVelocity.
    stopAnimation();
    const double delta = event->angleDelta().y() * kWheelVelocity;
    zoomAround(event->position(), m_zoom + delta);
    event->accept();
}

void RegionMapView::applyTwoFingerStep(const MapGestureRace::Step &step)
{
    if (step.pinch) {
        // The pan comes first: it brings the map point from the fingers' old middle to the new
        // one, and the zoom then holds it there. The zoom change counts from the start of the
        // pinch, while the turn below is added to the current rotation.
        panBy(step.focalMove);
        zoomAround(step.focal, m_pinchStartZoom + step.zoomChange);
    }
    if (step.rotate)
        rotateAround(step.focal, m_rotation + step.turn);
}

// Keeps its own table of fingers and chooses by their number: two or more drive m_race, one drives
// the pointer methods, none ends the gesture. The table is ordered by id, so with three fingers
// down the two lowest ids form the pair.
void RegionMapView::touchEvent(QTouchEvent *event)
{
    event->accept();
    if (event->type() == QEvent::TouchCancel) {
        m_race.reset();
        m_fingers.clear();
        pointerCancel();
        setKeepTouchGrab(false);
        return;
    }
    if (event->type() == QEvent::TouchBegin) {
        m_race.reset();
        m_fingers.clear();
        m_pressed = m_dragging = m_secondTap = false;
    }
    // The fingers down, by id: an event need not repeat a finger that stays
    // put, and the position a still finger reports is its last one.
    const quint64 timestamp = event->timestamp();
    std::optional<QPointF> released;
    for (const QEventPoint &p : event->points()) {
        if (p.state() == QEventPoint::Released) {
            m_fingers.remove(p.id());
            released = p.position();
        } else if (p.state() != QEventPoint::Stationary || !m_fingers.contains(p.id())) {
            m_fingers.insert(p.id(), p.position());
        }
    }
    if (m_fingers.size() >= 2) {
        auto it = m_fingers.cbegin();
        const int idA = it.key();
        const QPointF a = it.value();
        ++it;
        const int idB = it.key();
        const QPointF b = it.value();
        if (!m_race.isActive() || idA != m_raceIds[0] || idB != m_raceIds[1]) {
            // Two fingers (or another pair): whatever one finger did ends, untapped.
            stopAnimation();
            pointerCancel();
            setKeepTouchGrab(true);
            // This event just sets the starting positions and zoom; movement counts from the next
            // one, so a new pair causes no jump.
            m_race.begin(a, b);
            m_raceIds[0] = idA;
            m_raceIds[1] = idB;
            m_pinchStartZoom = m_zoom;
            return;
        }
        applyTwoFingerStep(m_race.update(a, b));
        return;
    }
    if (m_fingers.size() == 1) {
        const QPointF pos = m_fingers.first();
        if (m_race.isActive()) {
            // One of two fingers lifted: the other drags on from here, never a tap.
            m_race.reset();
            m_pointerKind = PointerKind::Touch;
            // Enters the drag directly instead of through pointerPress, which could take this for
            // a double tap. The velocity starts empty so that a later fling reflects the remaining
            // finger alone.
            m_pressed = m_dragging = true;
            m_secondTap = false;
            m_pressPos = m_lastPos = pos;
            m_velocity.clear();
            addVelocitySample(pos, timestamp);
        } else if (!m_pressed) {
            setKeepTouchGrab(true);
            pointerPress(pos, timestamp, PointerKind::Touch);
        } else {
            pointerMove(pos, timestamp);
        }
        return;
    }
    // The last finger lifted.
    setKeepTouchGrab(false);
    // Both fingers left in the same event, so there was no one-finger drag in between, and the
    // gesture ends without a fling.
    if (m_race.isActive()) {
        m_race.reset();
        pointerCancel();
        return;
    }
    if (m_pressed)
        pointerRelease(released.value_or(m_lastPos), timestamp);
}

void RegionMapView::hoverMoveEvent(QHoverEvent *event)
{
    if (hitAt(event->position()).kind != HitKind::None)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

// The camera's centre is tied to the middle of the item, so a resize keeps the same map point
// there and shows more or less around it.
void RegionMapView::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    update();
}

// Starts a worker build of one level. Levels out of range, already built or in progress are
// skipped, so paint can ask for both neighbours without checking. The follow-up runs on this
// item's thread, where m_regionLevelsBuilding is updated.
void RegionMapView::buildRegionLevelInBackground(int level)
{
    if (!m_regions || level < 0 || level >= MapRegionSet::levelCount() || m_regions->isLevelBuilt(level)
        || m_regionLevelsBuilding.contains(level))
        return;
    m_regionLevelsBuilding.insert(level);
    QtConcurrent::run([set = m_regions, level] { set->buildLevel(level); }).then(this, [this, set = m_regions, level] {
        m_regionLevelsBuilding.remove(level);
        // Only a frame that drew a stand-in is drawn again, now that a closer
        // level is ready; a level built ahead waits for the zoom that wants it
        // (a repaint then would draw the same picture a second time).
        if (set == m_regions && m_drawnRegionLevel >= 0 && regionLevelToDraw() != m_drawnRegionLevel)
            update();
    });
}

void RegionMapView::buildClusterLevelsAhead(int level)
{
    for (const int next : {level - 1, level + 1}) {
        if (next < 0 || next > MarkerClusterer::kMaxLevel || m_clusterer.isBuilt(next)
            || m_clusterLevelsBuilding.contains(next))
            continue;
        m_clusterLevelsBuilding.insert(next);
        // The worker gets its own copy of the points and doesn't touch the clusterer. No repaint
        // follows, as the result is for a level next to the one on screen.
        QtConcurrent::run([points = m_clusterer.points(), next] { return MarkerClusterer::build(points, next); })
            .then(this, [this, generation = m_markersGeneration, next](QList<MapMarkerCluster> clusters) {
                // Markers set since: the grouping is of the old ones.
                if (generation != m_markersGeneration)
                    return;
                // An outdated result returns before this: setMarkers emptied the set, and an entry
                // for this level may by now stand for a build from the new markers.
                m_clusterLevelsBuilding.remove(next);
                m_clusterer.adopt(next, std::move(clusters));
            });
    }
}

// The wanted level if it is built, else the closest one that is. A negative result means there is
// none, and paint then uses the wanted level itself. The background build compares this with the
// last drawn level to see whether a repaint would improve the picture.
int RegionMapView::regionLevelToDraw() const
{
    if (!m_regions)
        return -1;
    const int wanted = MapRegionSet::levelIndexFor(m_zoom);
    return m_regions->isLevelBuilt(wanted) ? wanted : m_regions->nearestBuiltLevel(wanted);
}

void RegionMapView::drawMarker(QPainter *painter, QPointF at, int marker)
{
    QRectF box(QPointF(), m_markerSize);
    box.moveCenter(at);
    const double pinSize = m_compact ? 10 : 15;
    const QString name = m_labelled ? m_markers.value(marker).name : QString();
    QFont font(m_fontFamily);
    font.setPixelSize(9);
    const QFontMetricsF fm(font);
    const double labelHeight = m_labelled ? fm.height() : 0;
    // Label and pin are stacked and centred together in the box. With a label 11 high, a pin of 15
    // and the middle at 100, the label starts at 87 and the pin at 98. Without labels the pin
    // alone is centred.
    double y = box.center().y() - (labelHeight + pinSize) / 2;
    if (m_labelled) {
        painter->setFont(font);
        painter->setPen(m_markerLabelColor);
        const QString text = fm.elidedText(name, Qt::ElideRight, box.width());
        painter->drawText(QRectF(box.left(), y, box.width(), labelHeight), Qt::AlignHCenter | Qt::AlignVCenter, text);
        y += labelHeight;
    }
    regionMapDrawPin(painter, QRectF(box.center().x() - pinSize / 2, y, pinSize, pinSize), m_pinColor);
}

void RegionMapView::drawCluster(QPainter *painter, QPointF at, int count)
{
    QRectF box(0, 0, kClusterSize, kClusterSize);
    // The same box as the one hitAt tests, so the area drawn is the area that takes a tap.
    box.moveCenter(at);
    QColor fill(0xFF0FE0B1u);
    fill.setAlphaF(0.2f);
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    painter->drawRoundedRect(box, 17.5, 17.5);
    QFont font(m_fontFamily);
    font.setPixelSize(m_clusterTextSize);
    font.setWeight(QFont::Weight(m_clusterTextWeight));
    painter->setFont(font);
    painter->setPen(Qt::white);
    painter->drawText(box, Qt::AlignCenter, QString::number(count));
}

QFont RegionMapView::regionLabelFont() const
{
    QFont font(m_fontFamily);
    font.setPixelSize(10);
    return font;
}

// The cached texts are keyed by region index and laid out in one font, so a new region set or font
// family makes them all stale.
void RegionMapView::syncLabelCache() const
{
    if (m_regions == m_labelCacheSet && m_fontFamily == m_labelCacheFamily)
        return;
    m_labelCacheSet = m_regions;
    m_labelCacheFamily = m_fontFamily;
    m_labelTexts.clear();
}

// Lays a label out on first use and keeps it. The reference points into the cache: use it before
// asking for another label, which may add to the cache or clear it. A region set must be present
// and the index within it.
const QStaticText &RegionMapView::labelText(int region) const
{
    syncLabelCache();
    auto text = m_labelTexts.find(region);
    if (text == m_labelTexts.end()) {
        text = m_labelTexts.insert(region, QStaticText(m_regions->regions().at(region).name));
        text->setTextFormat(Qt::PlainText);
        text->prepare(QTransform(), regionLabelFont());
    }
    return *text;
}

// Lays out up to 16 labels, then yields to the event loop and carries on, so a large set doesn't
// block input. Regions without a label aren't counted. It stops if the set changes; paint restarts
// it for the new one.
void RegionMapView::prepareLabelsAhead()
{
    if (!m_regions || m_labelsAheadSet != m_regions)
        return;
    const QList<MapRegion> &regions = m_regions->regions();
    constexpr int kPerTurn = 16;
    for (int done = 0; m_labelsAheadNext < regions.size() && done < kPerTurn; ++m_labelsAheadNext) {
        const MapRegion &region = regions.at(m_labelsAheadNext);
        if (region.name.isEmpty() || !region.carriesLabel)
            continue;
        (void)labelText(m_labelsAheadNext);
        ++done;
    }
    if (m_labelsAheadNext < regions.size())
        QTimer::singleShot(0, this, &RegionMapView::prepareLabelsAhead);
}

QList<RegionMapView::RegionLabel> RegionMapView::visibleRegionLabels() const
{
    QList<RegionLabel> labels;
    if (!m_regionsVisible || !m_regions || m_regions->isEmpty() || width() <= 0 || height() <= 0)
        return labels;
    const double s = MapProjection::scale(m_zoom);
    const QPolygonF corners{toWorld(QPointF(0, 0)), toWorld(QPointF(width(), 0)), toWorld(QPointF(width(), height())),
                            toWorld(QPointF(0, height()))};
    // On a turned map this box is larger than what is seen, so it serves as a quick first filter;
    // the test on the label's own box settles the rest.
    const QRectF viewWorld = corners.boundingRect();
    const QRectF inside = boundingRect();
    const double labelHeight = QFontMetricsF(regionLabelFont()).height();
    const QList<MapRegion> &regions = m_regions->regions();
    for (qsizetype i = 0; i < regions.size(); ++i) {
        const MapRegion &region = regions.at(i);
        if (region.name.isEmpty() || !region.carriesLabel || !region.worldBounds.intersects(viewWorld))
            continue;
        const double w = labelText(int(i)).size().width();
        // A label wider than its region is left out: a region of 0.5 map pixels at scale 64 is 32
        // pixels wide, too narrow for a label of 40. The width is the unturned one, so turning the
        // map doesn't affect this test.
        if (region.worldBounds.width() * s < w)
            continue;
        const QPointF at = toScreen(region.labelAnchor);
        const QRectF box(at.x() - w / 2, at.y() - labelHeight / 2, w, labelHeight);
        if (inside.contains(box))
            labels.append({region.name, box, int(i)});
    }
    return labels;
}

void RegionMapView::paint(QPainter *painter)
{
    if (!m_readyQueued && width() > 0 && height() > 0) {
        m_readyQueued = true;
        // After the frame that shows the map, on the item's own thread.
        QMetaObject::invokeMethod(this, [this] {
            m_ready = true;
            Q_EMIT mapReady();
        }, Qt::QueuedConnection);
    }
    painter->setRenderHint(QPainter::Antialiasing, true);
    const double s = MapProjection::scale(m_zoom);
    // The world under the item: the bounding box of its corners, the map being turned.
    const QPolygonF corners{toWorld(QPointF(0, 0)), toWorld(QPointF(width(), 0)), toWorld(QPointF(width(), height())),
                            toWorld(QPointF(0, height()))};
    const QRectF viewWorld = corners.boundingRect();

    // A frame without regions waits for no level.
    m_drawnRegionLevel = -1;
    if (m_regionsVisible && m_regions && !m_regions->isEmpty() && m_regionOpacity > 0) {
        painter->save();
        painter->setOpacity(m_regionOpacity);
        // The painter applies these in reverse: a map point is moved relative to the centre,
        // scaled, turned and shifted to the item's middle. This must match toScreen, which places
        // the labels and markers.
        painter->translate(width() / 2, height() / 2);
        painter->rotate(m_rotation);
        painter->scale(s, s);
        painter->translate(-m_center);
        QPen pen(m_borderColor, 1);
        // Without this the pen would be scaled with the map, and borders would grow thicker at
        // each zoom.
        pen.setCosmetic(true);
        painter->setPen(pen);
        painter->setBrush(m_regionFillColor);
        // Building a level takes longer than a frame: until the one this
        // zoom wants is ready, the closest built one is drawn. Only the very
        // first frame builds on this thread.
        if (m_labelsAheadSet != m_regions) {
            // The first paint of a new set starts label layout from its first region; the stored
            // set also tells prepareLabelsAhead when its work is out of date.
            m_labelsAheadSet = m_regions;
            m_labelsAheadNext = 0;
            QTimer::singleShot(0, this, &RegionMapView::prepareLabelsAhead);
        }
        const int wanted = MapRegionSet::levelIndexFor(m_zoom);
        int drawn = regionLevelToDraw();
        if (drawn < 0)
            drawn = wanted;
        else if (drawn != wanted)
            buildRegionLevelInBackground(wanted);
        m_drawnRegionLevel = drawn;
        // The levels next to it, before a zoom reaches them.
        buildRegionLevelInBackground(wanted - 1);
        buildRegionLevelInBackground(wanted + 1);
        const QList<MapRegion> &regions = m_regions->regions();
        for (int i = 0; i < regions.size(); ++i) {
            if (regions.at(i).worldBounds.intersects(viewWorld))
                painter->drawPath(m_regions->levelPath(drawn, i));
        }
        if (!m_regions->lines().isEmpty()) {
            // The region fill is still set, and it would colour the areas enclosed by open lines.
            painter->setBrush(Qt::NoBrush);
            painter->drawPath(m_regions->levelLines(drawn));
        }
        painter->restore();
        // Labels at the centroid, upright whatever the rotation.
        painter->save();
        painter->setOpacity(m_regionOpacity);
        painter->setFont(regionLabelFont());
        painter->setPen(Qt::white);
        for (const RegionLabel &label : visibleRegionLabels()) {
            const QStaticText &text = labelText(label.region);
            const QSizeF size = text.size();
            painter->drawStaticText(QPointF(label.box.center().x() - size.width() / 2,
                                            label.box.center().y() - size.height() / 2),
                                    text);
        }
        painter->restore();
    }

    if (!m_hull.isEmpty()) {
        QPolygonF hull;
        for (const QPointF &p : m_hull)
            hull.append(toScreen(p));
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(0xFF00FF00u));
        painter->drawPolygon(hull);
    }

    if (m_markersVisible && !m_markers.isEmpty()) {
        // The groupings a zoom step reaches next, before it does.
        buildClusterLevelsAhead(MarkerClusterer::levelFor(m_zoom));
        // A marker whose middle is off the view can still reach into it: one 60 wide centred at
        // -20 ends at 10. The view is widened by a whole marker so that such markers don't pop in
        // at the edge.
        const QRectF view = boundingRect().adjusted(-m_markerSize.width(), -m_markerSize.height(),
                                                    m_markerSize.width(), m_markerSize.height());
        for (const MapMarkerCluster &c : m_clusterer.clustersForZoom(m_zoom)) {
            if (m_spread.level >= 0 && c.members == m_spread.members)
                continue;
            if (c.members.size() == 1) {
                const QPointF at = toScreen(m_clusterer.points().at(c.members.first()));
                if (view.contains(at))
                    drawMarker(painter, at, c.members.first());
            } else {
                const QPointF at = toScreen(c.world);
                if (view.contains(at))
                    drawCluster(painter, at, int(c.members.size()));
            }
        }
        if (m_spread.level >= 0) {
            const QPointF centre = toScreen(m_spread.world);
            // The lines come first, since drawCluster changes the pen and the centre and markers
            // should cover their ends. The spread is painted after the other clusters and so lies
            // on top, in line with hitAt.
            painter->setPen(QPen(QColor(0x99FFFFFFu), 1));
            for (const QPointF &o : m_spread.offsets)
                painter->drawLine(centre, centre + o);
            drawCluster(painter, centre, int(m_spread.members.size()));
            for (qsizetype i = 0; i < m_spread.members.size(); ++i)
                drawMarker(painter, centre + m_spread.offsets.at(i), m_spread.members.at(i));
        }
    }
}
