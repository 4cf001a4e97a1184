#include "components/discover/map/region_map_view.h"

#include "components/discover/map/map_projection.h"

#include <QCursor>
#include <QFont>
#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

QPolygonF regionMapConvexHull(QList<QPointF> points)
{
    std::sort(points.begin(), points.end(), [](QPointF a, QPointF b) {
        return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
    });
    if (points.size() < 3)
        return QPolygonF(points);
    auto cross = [](QPointF o, QPointF a, QPointF b) {
        return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
    };
    QList<QPointF> hull(points.size() * 2);
    qsizetype k = 0;
    for (qsizetype i = 0; i < points.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    for (qsizetype i = points.size() - 2, t = k + 1; i >= 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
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
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        if (m_animation.state() != QAbstractAnimation::Running)
            return;
        const double t = v.toDouble();
        setCamera(m_animFromCenter + (m_animToCenter - m_animFromCenter) * t,
                  m_animFromZoom + (m_animToZoom - m_animFromZoom) * t);
    });
    connect(&m_animation, &QVariantAnimation::finished, this, [this] {
        setCamera(m_animToCenter, m_animToZoom);
        m_hull.clear();
        if (auto done = std::exchange(m_animDone, {}))
            done();
        update();
    });
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { setRegionOpacity(v.toDouble()); });
    MapRegionStore &store = MapRegionStore::instance();
    connect(&store, &MapRegionStore::loadedChanged, this, &RegionMapView::syncRegions);
    store.ensureLoaded();
    syncRegions();
}

void RegionMapView::syncRegions()
{
    m_regions = MapRegionStore::instance().regions();
    Q_EMIT regionsChanged();
    maybeFadeIn();
    update();
}

double RegionMapView::centerLatitude() const { return MapProjection::unproject(m_center).x(); }
double RegionMapView::centerLongitude() const { return MapProjection::unproject(m_center).y(); }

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

#define ONDRIX_MAP_STYLE_SETTER(Name, member, Type)                                                          \
    void RegionMapView::Name(Type v)                                                                          \
    {                                                                                                         \
        if (member == v)                                                                                      \
            return;                                                                                           \
        member = v;                                                                                           \
        Q_EMIT styleChanged();                                                                                \
        update();                                                                                             \
    }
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

void RegionMapView::maybeFadeIn()
{
    // Once, the first time the regions show.
    if (m_fadeInMs <= 0 || m_fadedIn || !m_regionsVisible || !m_regions || m_regions->isEmpty())
        return;
    m_fadedIn = true;
    m_fade.setDuration(m_fadeInMs);
    m_fade.setStartValue(0.0);
    m_fade.setEndValue(1.0);
    m_fade.setEasingCurve(QEasingCurve::InOutCirc);
    setRegionOpacity(0.0);
    m_fade.start();
}

void RegionMapView::setMarkers(const QVariantList &markers)
{
    m_markers = markers;
    QList<QPointF> world;
    world.reserve(markers.size());
    for (const QVariant &m : markers) {
        const QVariantMap entry = m.toMap();
        world.append(MapProjection::project(entry.value(QStringLiteral("lat")).toDouble(),
                                            entry.value(QStringLiteral("lng")).toDouble()));
    }
    m_clusterer.setPoints(std::move(world));
    closeSpread();
    Q_EMIT markersChanged();
    update();
}

QPointF RegionMapView::toScreen(QPointF world) const
{
    const double s = MapProjection::scale(m_zoom);
    return (world - m_center) * s + QPointF(width() / 2, height() / 2);
}

QPointF RegionMapView::toWorld(QPointF screen) const
{
    const double s = MapProjection::scale(m_zoom);
    return (screen - QPointF(width() / 2, height() / 2)) / s + m_center;
}

QPointF RegionMapView::screenPoint(double latitude, double longitude) const
{
    return toScreen(MapProjection::project(latitude, longitude));
}

QPointF RegionMapView::coordinateAt(QPointF position) const { return MapProjection::unproject(toWorld(position)); }

void RegionMapView::setCamera(QPointF worldCenter, double zoom)
{
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    if (worldCenter == m_center && zoom == m_zoom)
        return;
    if (m_spread.level >= 0 && MarkerClusterer::levelFor(zoom) != m_spread.level)
        closeSpread();
    m_center = worldCenter;
    m_zoom = zoom;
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

std::pair<QPointF, double> RegionMapView::fitCamera(const QRectF &world, double padding, double maxZoom,
                                                    double minZoom) const
{
    const double w = std::max(1.0, width() - 2 * padding);
    const double h = std::max(1.0, height() - 2 * padding);
    double zoom = maxZoom;
    if (world.width() > 0 || world.height() > 0) {
        const double sx = world.width() > 0 ? w / world.width() : std::numeric_limits<double>::infinity();
        const double sy = world.height() > 0 ? h / world.height() : std::numeric_limits<double>::infinity();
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
    fitBounds(b.top(), b.left(), b.bottom(), b.right(), 0, kMaxZoom, 0, false);
    return true;
}

void RegionMapView::animateTo(QPointF worldCenter, double zoom, std::function<void()> done)
{
    stopAnimation();
    m_animFromCenter = m_center;
    m_animFromZoom = m_zoom;
    m_animToCenter = worldCenter;
    m_animToZoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    m_animDone = std::move(done);
    m_animation.start();
}

void RegionMapView::stopAnimation()
{
    if (m_animation.state() == QAbstractAnimation::Running) {
        m_animation.stop();
        m_hull.clear();
        m_animDone = {};
    }
}

bool RegionMapView::isAnimating() const { return m_animation.state() == QAbstractAnimation::Running; }

QList<MapMarkerCluster> RegionMapView::visibleClusters() { return m_clusterer.clustersForZoom(m_zoom); }

QList<int> RegionMapView::visibleClusterSizes()
{
    QList<int> sizes;
    for (const MapMarkerCluster &c : m_clusterer.clustersForZoom(m_zoom))
        sizes.append(int(c.members.size()));
    return sizes;
}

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
        angle += separation / legLength + i * 0.0005;
        out.append(QPointF(std::cos(angle), std::sin(angle)) * legLength);
        legLength += lengthFactor / angle;
    }
    return out;
}

void RegionMapView::closeSpread()
{
    if (m_spread.level < 0)
        return;
    m_spread = Spread{};
    update();
}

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
        Q_EMIT markerTapped(m_markers.value(hit.marker).toMap());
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
    closeSpread();
    const QPointF ll = coordinateAt(position);
    Q_EMIT mapTapped(ll.x(), ll.y(), position);
}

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
    if (together || zoom >= kMaxZoom) {
        const QList<int> members = cluster.members;
        const QPointF world = cluster.world;
        animateTo(world, m_zoom, [this, members, world] {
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
    m_hull = regionMapConvexHull(points);
    animateTo(center, zoom);
}

void RegionMapView::zoomAround(QPointF position, double zoom)
{
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    const QPointF anchor = toWorld(position);
    const double s = MapProjection::scale(zoom);
    const QPointF center = anchor - (position - QPointF(width() / 2, height() / 2)) / s;
    setCamera(center, zoom);
}

void RegionMapView::mousePressEvent(QMouseEvent *event)
{
    stopAnimation();
    // A drag on the map pans it; the page around it must not take it over.
    setKeepMouseGrab(true);
    m_pressed = true;
    m_dragging = false;
    m_pressPos = m_lastPos = event->position();
    event->accept();
}

void RegionMapView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    const QPointF pos = event->position();
    if (!m_dragging && (pos - m_pressPos).manhattanLength() > 4)
        m_dragging = true;
    if (m_dragging) {
        const double s = MapProjection::scale(m_zoom);
        setCamera(m_center - (pos - m_lastPos) / s, m_zoom);
    }
    m_lastPos = pos;
    event->accept();
}

void RegionMapView::mouseReleaseEvent(QMouseEvent *event)
{
    const bool tap = m_pressed && !m_dragging;
    m_pressed = m_dragging = false;
    setKeepMouseGrab(false);
    event->accept();
    if (tap)
        tapAt(event->position());
}

void RegionMapView::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    if (hitAt(event->position()).kind != HitKind::None)
        return;
    zoomAround(event->position(), m_zoom + 1);
}

void RegionMapView::wheelEvent(QWheelEvent *event)
{
    stopAnimation();
    const double delta = event->angleDelta().y() * kWheelVelocity;
    zoomAround(event->position(), m_zoom + delta);
    event->accept();
}

void RegionMapView::touchEvent(QTouchEvent *event)
{
    const auto points = event->points();
    if (points.size() < 2) {
        m_pinching = false;
        // One finger arrives here too when the platform sends no mouse events for it.
        event->ignore();
        return;
    }
    const QPointF a = points.at(0).position(), b = points.at(1).position();
    const QPointF mid = (a + b) / 2;
    const double distance = std::max(1.0, QLineF(a, b).length());
    if (!m_pinching || event->type() == QEvent::TouchBegin) {
        stopAnimation();
        setKeepTouchGrab(true);
        m_pinching = true;
        m_pinchWon = false;
        m_pinchStartDistance = distance;
        m_pinchStartZoom = m_zoom;
        m_pinchStartMid = m_pinchLastMid = mid;
    }
    const double zoom = m_pinchStartZoom + std::log2(distance / m_pinchStartDistance);
    // The race: a zoom change of 0.5 or a move of 40 pixels starts the pinch.
    if (!m_pinchWon && (std::abs(zoom - m_pinchStartZoom) >= 0.5 || QLineF(mid, m_pinchStartMid).length() >= 40))
        m_pinchWon = true;
    if (m_pinchWon) {
        const double s = MapProjection::scale(m_zoom);
        setCamera(m_center - (mid - m_pinchLastMid) / s, m_zoom);
        zoomAround(mid, zoom);
        m_pinchLastMid = mid;
    }
    if (event->type() == QEvent::TouchEnd || event->type() == QEvent::TouchCancel)
        m_pinching = false;
    event->accept();
}

void RegionMapView::hoverMoveEvent(QHoverEvent *event)
{
    if (hitAt(event->position()).kind != HitKind::None)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void RegionMapView::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    update();
}

void RegionMapView::drawMarker(QPainter *painter, QPointF at, int marker)
{
    QRectF box(QPointF(), m_markerSize);
    box.moveCenter(at);
    const double pinSize = m_compact ? 10 : 15;
    const QString name = m_labelled ? m_markers.value(marker).toMap().value(QStringLiteral("name")).toString() : QString();
    QFont font(m_fontFamily);
    font.setPixelSize(9);
    const QFontMetricsF fm(font);
    const double labelHeight = m_labelled ? fm.height() : 0;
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
    const QRectF viewWorld(toWorld(QPointF(0, 0)), toWorld(QPointF(width(), height())));

    if (m_regionsVisible && m_regions && !m_regions->isEmpty() && m_regionOpacity > 0) {
        painter->save();
        painter->setOpacity(m_regionOpacity);
        painter->translate(width() / 2, height() / 2);
        painter->scale(s, s);
        painter->translate(-m_center);
        QPen pen(m_borderColor, 1);
        pen.setCosmetic(true);
        painter->setPen(pen);
        painter->setBrush(m_regionFillColor);
        const QList<MapRegion> &regions = m_regions->regions();
        for (int i = 0; i < regions.size(); ++i) {
            if (regions.at(i).worldBounds.intersects(viewWorld))
                painter->drawPath(m_regions->path(i, m_zoom));
        }
        if (!m_regions->lines().isEmpty()) {
            painter->setBrush(Qt::NoBrush);
            painter->drawPath(m_regions->linePath(m_zoom));
        }
        painter->restore();
        // Labels at the centroid, where the outline is wide enough to hold them.
        painter->save();
        painter->setOpacity(m_regionOpacity);
        QFont font(m_fontFamily);
        font.setPixelSize(10);
        painter->setFont(font);
        painter->setPen(Qt::white);
        const QFontMetricsF fm(font);
        for (const MapRegion &region : regions) {
            if (region.name.isEmpty() || !region.worldBounds.intersects(viewWorld))
                continue;
            const double w = fm.horizontalAdvance(region.name);
            if (region.worldBounds.width() * s < w)
                continue;
            const QPointF at = toScreen(region.labelAnchor);
            painter->drawText(QRectF(at.x() - w / 2, at.y() - fm.height() / 2, w, fm.height()), Qt::AlignCenter,
                              region.name);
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
            painter->setPen(QPen(QColor(0x99FFFFFFu), 1));
            for (const QPointF &o : m_spread.offsets)
                painter->drawLine(centre, centre + o);
            drawCluster(painter, centre, int(m_spread.members.size()));
            for (qsizetype i = 0; i < m_spread.members.size(); ++i)
                drawMarker(painter, centre + m_spread.offsets.at(i), m_spread.members.at(i));
        }
    }
}
