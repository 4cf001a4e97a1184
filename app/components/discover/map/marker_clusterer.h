#pragma once
// Groups map markers by their distance on screen, for each whole zoom level:
// a marker joins the first cluster whose seed lies within the radius at that
// level, else it seeds a new one. Levels are computed on first use and kept
// until the markers change.

#include <QList>
#include <QPointF>
#include <QRectF>

#include <array>
#include <optional>

struct MapMarkerCluster {
    QPointF world;      // mean of its markers, zoom-0 map pixels
    QList<int> members; // indexes into the markers, in marker order
    QRectF worldBounds; // of its markers
};

class MarkerClusterer {
public:
    static constexpr double kRadius = 45.0; // logical pixels
    static constexpr int kMaxLevel = 20;    // markers are grouped at every zoom up to 20

    // Marker positions in zoom-0 map pixels, in marker order.
    void setPoints(QList<QPointF> world);
    const QList<QPointF> &points() const { return m_points; }

    // The level whose grouping shows at a camera zoom.
    static int levelFor(double zoom);
    const QList<MapMarkerCluster> &clustersAt(int level);
    const QList<MapMarkerCluster> &clustersForZoom(double zoom) { return clustersAt(levelFor(zoom)); }
    bool isBuilt(int level) const { return level >= 0 && level <= kMaxLevel && m_levels[size_t(level)].has_value(); }
    // The grouping of `points` at a level, from scratch; any thread.
    static QList<MapMarkerCluster> build(const QList<QPointF> &points, int level);
    // Takes a level built elsewhere from these same points, unless it is built.
    void adopt(int level, QList<MapMarkerCluster> clusters);

private:
    QList<QPointF> m_points;
    std::array<std::optional<QList<MapMarkerCluster>>, kMaxLevel + 1> m_levels;
};
