#pragma once
// The artists map: the regions (filled, bordered, labelled outlines) under the
// markers, which are grouped into clusters by their distance on screen. It
// keeps its own camera (centre, zoom and rotation, spherical Mercator, zoom
// 0.5 to 15), pans by dragging (with a fling on release), zooms by wheel,
// pinch, double tap and double-tap-drag, turns with two fingers, and reports
// every camera change, its first frame, taps on the map and taps on markers.
// Mouse and touch drive the same gestures. A tap
// on a cluster zooms in to its markers, or spreads them around it when zooming
// cannot part them.
//
// Painted with QPainter from outlines prepared once (map_regions.h): the same
// code draws on every scene graph back end, the software one of the tests
// included.

#include "components/discover/map/map_gesture_race.h"
#include "components/discover/map/marker_clusterer.h"
#include "components/discover/map/map_regions.h"
#include "common/models/map_values.h"

#include <QColor>
#include <QPolygonF>
#include <QSet>
#include <QHash>
#include <QStaticText>
#include <QElapsedTimer>
#include <QMap>
#include <QPointF>
#include <QFont>
#include <QQuickPaintedItem>
#include <QSizeF>
#include <QVariantAnimation>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

class RegionMapView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double zoom READ zoom NOTIFY cameraChanged)
    Q_PROPERTY(double centerLatitude READ centerLatitude NOTIFY cameraChanged)
    Q_PROPERTY(double centerLongitude READ centerLongitude NOTIFY cameraChanged)
    // Degrees, clockwise on screen; labels and markers stay upright.
    Q_PROPERTY(double mapRotation READ mapRotation NOTIFY cameraChanged)
    // The zoom the camera starts at (before the first camera move).
    Q_PROPERTY(double initialZoom READ initialZoom WRITE setInitialZoom NOTIFY initialZoomChanged)
    Q_PROPERTY(bool regionsVisible READ regionsVisible WRITE setRegionsVisible NOTIFY styleChanged)
    Q_PROPERTY(double regionOpacity READ regionOpacity WRITE setRegionOpacity NOTIFY styleChanged)
    // Above 0: the regions fade in over this many milliseconds when they first show.
    Q_PROPERTY(int fadeInMs READ fadeInMs WRITE setFadeInMs NOTIFY styleChanged)
    Q_PROPERTY(bool markersVisible READ markersVisible WRITE setMarkersVisible NOTIFY styleChanged)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor NOTIFY styleChanged)
    Q_PROPERTY(QColor regionFillColor READ regionFillColor WRITE setRegionFillColor NOTIFY styleChanged)
    Q_PROPERTY(QColor pinColor READ pinColor WRITE setPinColor NOTIFY styleChanged)
    Q_PROPERTY(QColor markerLabelColor READ markerLabelColor WRITE setMarkerLabelColor NOTIFY styleChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily WRITE setFontFamily NOTIFY styleChanged)
    Q_PROPERTY(QSizeF markerSize READ markerSize WRITE setMarkerSize NOTIFY styleChanged)
    Q_PROPERTY(bool compactMarkers READ compactMarkers WRITE setCompactMarkers NOTIFY styleChanged)
    Q_PROPERTY(bool labelledMarkers READ labelledMarkers WRITE setLabelledMarkers NOTIFY styleChanged)
    Q_PROPERTY(int clusterTextSize READ clusterTextSize WRITE setClusterTextSize NOTIFY styleChanged)
    Q_PROPERTY(int clusterTextWeight READ clusterTextWeight WRITE setClusterTextWeight NOTIFY styleChanged)
    Q_PROPERTY(bool ready READ isReady NOTIFY mapReady)
    Q_PROPERTY(int regionCount READ regionCount NOTIFY regionsChanged)

public:
    static constexpr double kMinZoom = 0.5;
    static constexpr double kMaxZoom = 15.0;
    static constexpr double kInitialLatitude = 50.5;
    static constexpr double kInitialLongitude = 30.51;
    static constexpr double kWheelVelocity = 0.005;
    static constexpr double kClusterSize = 35.0;
    static constexpr double kClusterFitPadding = 35.0;
    static constexpr int kAnimationMs = 500;
    static constexpr double kSpreadCircleRadius = 40.0;
    static constexpr int kSpreadCircleMax = 8;
    // A press that moves less than this (manhattan, logical pixels) is a tap.
    static constexpr double kMouseSlop = 4;
    static constexpr double kTouchSlop = 8;
    // The second press of a double tap lands within this of the first tap.
    static constexpr double kDoubleTapSlop = 40;
    // Double-tap-drag: zoom levels per logical pixel moved down (up zooms out).
    static constexpr double kDoubleTapDragZoomPerPixel = 0.01;
    // Fling: releases slower than the minimum stop dead; faster ones are capped,
    // then slow down evenly at the deceleration (logical pixels per second).
    static constexpr double kFlingMinVelocity = 100;
    static constexpr double kFlingMaxVelocity = 6000;
    static constexpr double kFlingDeceleration = 4000;
    // Only pointer samples this recent count for the release velocity.
    static constexpr int kVelocityWindowMs = 100;

    explicit RegionMapView(QQuickItem *parent = nullptr);

    double zoom() const { return m_zoom; }
    double centerLatitude() const;
    double centerLongitude() const;
    double mapRotation() const { return m_rotation; }
    double initialZoom() const { return m_initialZoom; }
    void setInitialZoom(double zoom);
    bool regionsVisible() const { return m_regionsVisible; }
    void setRegionsVisible(bool v);
    double regionOpacity() const { return m_regionOpacity; }
    void setRegionOpacity(double v);
    int fadeInMs() const { return m_fadeInMs; }
    void setFadeInMs(int ms);
    bool markersVisible() const { return m_markersVisible; }
    void setMarkersVisible(bool v);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &c);
    QColor regionFillColor() const { return m_regionFillColor; }
    void setRegionFillColor(const QColor &c);
    QColor pinColor() const { return m_pinColor; }
    void setPinColor(const QColor &c);
    QColor markerLabelColor() const { return m_markerLabelColor; }
    void setMarkerLabelColor(const QColor &c);
    QString fontFamily() const { return m_fontFamily; }
    void setFontFamily(const QString &f);
    QSizeF markerSize() const { return m_markerSize; }
    void setMarkerSize(const QSizeF &s);
    bool compactMarkers() const { return m_compact; }
    void setCompactMarkers(bool v);
    bool labelledMarkers() const { return m_labelled; }
    void setLabelledMarkers(bool v);
    int clusterTextSize() const { return m_clusterTextSize; }
    void setClusterTextSize(int v);
    int clusterTextWeight() const { return m_clusterTextWeight; }
    void setClusterTextWeight(int v);
    // One marker each, in order.
    const QList<MapMarker> &markers() const { return m_markers; }
    void setMarkers(const QList<MapMarker> &markers);
    bool isReady() const { return m_ready; }
    int regionCount() const { return m_regions ? m_regions->size() : 0; }
    MapRegionSetPtr regionSet() const { return m_regions; }
    // The drawing level of the regions the last frame drew, -1 when it drew none.
    int drawnRegionLevel() const { return m_drawnRegionLevel; }
    // Whether the markers' grouping at a clustering level is ready.
    bool isClusterLevelBuilt(int level) const { return m_clusterer.isBuilt(level); }
    // True while a drawing level asked for by this view is being built.
    bool isBuildingRegionLevels() const { return !m_regionLevelsBuilding.isEmpty(); }

    // Camera moves, clamped to the zoom range. Each one reports a camera event.
    Q_INVOKABLE void moveCamera(double latitude, double longitude, double zoom);
    // The same, also turning the map to `rotation` degrees.
    Q_INVOKABLE void moveCamera(double latitude, double longitude, double zoom, double rotation);
    // Turns the map about the point of the item at `position`, which stays put.
    Q_INVOKABLE void rotateAround(QPointF position, double rotation);
    // Fits the box (degrees) into the map less `padding` on every side, at
    // most `maxZoom`, at least `minZoom` (the zoom range still applies).
    Q_INVOKABLE void fitBounds(double south, double west, double north, double east, double padding = 0,
                               double maxZoom = kMaxZoom, double minZoom = 0, bool animate = false);
    // Fits the bounding box of a region's outer ring, without padding or animation.
    Q_INVOKABLE bool fitRegion(int region);
    // What a tap at `position` (item coordinates) does.
    Q_INVOKABLE void tapAt(QPointF position);
    Q_INVOKABLE QPointF screenPoint(double latitude, double longitude) const;
    // {latitude, longitude} at a point of the item, as x and y.
    Q_INVOKABLE QPointF coordinateAt(QPointF position) const;

    // What shows at the present zoom: the size of each cluster (1 for a
    // lone marker), in cluster order; and the markers spread open, if any.
    QList<int> visibleClusterSizes();
    QList<MapMarkerCluster> visibleClusters();
    int spreadMarkerCount() const { return int(m_spread.members.size()); }
    bool isAnimating() const;
    bool isFlinging() const;
    // Spread offsets of `count` markers around a cluster, logical pixels.
    static QList<QPointF> spreadOffsets(int count);

    // The region names drawn at the present camera, each with its box in
    // item coordinates: one per feature, where its outline is wide enough,
    // and only where the whole box lies inside the item (no label cut by an
    // edge).
    struct RegionLabel {
        QString name;
        QRectF box;
        int region = -1;
    };
    QList<RegionLabel> visibleRegionLabels() const;

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void cameraChanged();
    // Every camera change (move, zoom, fit), with the camera's zoom.
    void cameraEvent(double zoom);
    // Once, after the first frame that showed the map.
    void mapReady();
    void mapTapped(double latitude, double longitude, QPointF position);
    void markerTapped(const MapMarker &marker);
    void initialZoomChanged();
    void styleChanged();
    void markersChanged();
    void regionsChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;
    void wheelEvent(QWheelEvent *event) override;
    void touchEvent(QTouchEvent *event) override;
    void hoverMoveEvent(QHoverEvent *event) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    struct Spread {
        int level = -1;
        QPointF world;
        QList<int> members;
        QList<QPointF> offsets;
    };
    enum class HitKind { None, Marker, Cluster, SpreadCentre };
    struct Hit {
        HitKind kind = HitKind::None;
        int marker = -1;
        int cluster = -1;
    };

    enum class PointerKind { Mouse, Touch };

    void setCamera(QPointF worldCenter, double zoom, double rotation);
    void setCamera(QPointF worldCenter, double zoom) { setCamera(worldCenter, zoom, m_rotation); }
    void zoomAround(QPointF position, double zoom);
    // Moves the map by a distance on screen (the content follows the pointer).
    void panBy(QPointF screenDelta);
    // Screen offset from the item's centre to world offset from the camera's centre, and back.
    QPointF screenToWorldOffset(QPointF offset, double zoom, double rotation) const;
    QPointF worldToScreenOffset(QPointF offset) const;
    void animateTo(QPointF worldCenter, double zoom, std::function<void()> done = {});
    void stopAnimation();
    void stopFling();
    void startFling(QPointF velocity);
    // The one-pointer gestures, shared by mouse and a single finger.
    void pointerPress(QPointF pos, quint64 timestamp, PointerKind kind);
    void pointerMove(QPointF pos, quint64 timestamp);
    void pointerRelease(QPointF pos, quint64 timestamp);
    void pointerCancel();
    void addVelocitySample(QPointF pos, quint64 timestamp);
    QPointF releaseVelocity() const;
    void applyTwoFingerStep(const MapGestureRace::Step &step);
    QPointF toScreen(QPointF world) const;
    QFont regionLabelFont() const;
    QPointF toWorld(QPointF screen) const;
    Hit hitAt(QPointF position);
    void onClusterTap(const MapMarkerCluster &cluster);
    void closeSpread();
    void syncRegions();
    void maybeFadeIn();
    // Builds a drawing level of the regions on a worker thread, then repaints
    // if the last frame drew a stand-in that a closer level now replaces.
    void buildRegionLevelInBackground(int level);
    // The built level closest to the one the zoom wants, -1 when none is.
    int regionLevelToDraw() const;
    // Groups the markers at the levels beside `level` on a worker thread.
    void buildClusterLevelsAhead(int level);
    void drawMarker(QPainter *painter, QPointF at, int marker);
    void drawCluster(QPainter *painter, QPointF at, int count);
    std::pair<QPointF, double> fitCamera(const QRectF &world, double padding, double maxZoom, double minZoom) const;

    MapRegionSetPtr m_regions;
    MarkerClusterer m_clusterer;
    QList<MapMarker> m_markers;
    QPointF m_center;
    double m_zoom = 2.0;
    double m_initialZoom = 2.0;
    double m_rotation = 0;
    bool m_cameraMoved = false;
    bool m_ready = false;
    bool m_readyQueued = false;
    QSet<int> m_regionLevelsBuilding;
    int m_drawnRegionLevel = -1;
    // Clustering levels under way on a worker, for the markers of this generation.
    QSet<int> m_clusterLevelsBuilding;
    quint64 m_markersGeneration = 0;
    // Region names laid out once per font and region set, not every frame,
    // and ahead of need a few at a time between frames.
    void syncLabelCache() const;
    const QStaticText &labelText(int region) const;
    void prepareLabelsAhead();
    mutable MapRegionSetPtr m_labelCacheSet;
    mutable QString m_labelCacheFamily;
    mutable QHash<int, QStaticText> m_labelTexts;
    MapRegionSetPtr m_labelsAheadSet;
    int m_labelsAheadNext = 0;
    bool m_regionsVisible = true;
    double m_regionOpacity = 1.0;
    bool m_markersVisible = true;
    QColor m_borderColor = QColor(0xFF0FE0B1u);
    QColor m_regionFillColor = QColor(0x1A0FE0B1u);
    QColor m_pinColor = QColor(0xFF0FE0B1u);
    QColor m_markerLabelColor = QColor(0xFF999999u);
    QString m_fontFamily = QStringLiteral("RocGrotesk");
    QSizeF m_markerSize{100, 33};
    bool m_compact = false;
    bool m_labelled = true;
    int m_clusterTextSize = 11;
    int m_clusterTextWeight = 700;
    Spread m_spread;
    // The convex outline of a cluster being zoomed into, zoom-0 pixels.
    QPolygonF m_hull;

    int m_fadeInMs = 0;
    bool m_fadedIn = false;
    QVariantAnimation m_fade;
    QVariantAnimation m_animation;
    QPointF m_animFromCenter, m_animToCenter;
    double m_animFromZoom = 0, m_animToZoom = 0;
    std::function<void()> m_animDone;

    // One-pointer gestures.
    PointerKind m_pointerKind = PointerKind::Mouse;
    QPointF m_pressPos, m_lastPos;
    bool m_pressed = false, m_dragging = false;
    // The last tap that may start a double tap (timestamps of the events, ms).
    bool m_hasLastTap = false;
    quint64 m_lastTapTime = 0;
    QPointF m_lastTapPos;
    // The press is the second of a double tap: a release zooms in a step, a
    // drag zooms continuously about the press point.
    bool m_secondTap = false;
    double m_doubleTapStartZoom = 0;
    struct VelocitySample {
        QPointF pos;
        quint64 time;
    };
    QList<VelocitySample> m_velocity;

    // Fling: the camera coasts from its centre by `m_flingWorld` (zoom-0 pixels).
    QVariantAnimation m_fling;
    QPointF m_flingFrom, m_flingWorld;

    // Two fingers.
    QMap<int, QPointF> m_fingers; // down, by touch point id
    MapGestureRace m_race;
    int m_raceIds[2] = {-1, -1};
    double m_pinchStartZoom = 0;
};
