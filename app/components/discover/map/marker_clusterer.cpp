/*
 * Groups nearby markers into clusters for each whole zoom level. clustersAt() builds a level from
 * the points on first use and keeps it, while adopt() accepts a level computed elsewhere. build()
 * uses nothing but its arguments and class constants, and setPoints() discards the stored levels
 * because their members are indexes into the old list.
 */
#include "components/discover/map/marker_clusterer.h"

#include "components/discover/map/map_projection.h"

#include <unordered_map>
#include <vector>

#include <algorithm>
#include <cmath>

void MarkerClusterer::setPoints(QList<QPointF> world)
{
    m_points = std::move(world);
    for (auto &level : m_levels)
        level.reset();
}

// Fractional zooms round up, so 3.2 uses level 4. The small subtraction keeps a zoom of 3 with a
// trace of rounding error at level 3.
int MarkerClusterer::levelFor(double zoom)
{
    // The grouping of the next whole level up: two groups never show closer
    // than half the radius.
    return std::clamp(int(std::ceil(zoom - 1e-9)), 0, kMaxLevel);
}

const QList<MapMarkerCluster> &MarkerClusterer::clustersAt(int level)
{
    level = std::clamp(level, 0, kMaxLevel);
    auto &slot = m_levels[size_t(level)];
    if (!slot)
        slot = build(m_points, level);
    return *slot;
}

// A level already built is kept. Nothing here compares the clusters with the current points, so
// the caller must not hand over groups made from an earlier list.
void MarkerClusterer::adopt(int level, QList<MapMarkerCluster> clusters)
{
    if (level < 0 || level > kMaxLevel || isBuilt(level))
        return;
    m_levels[size_t(level)] = std::move(clusters);
}

QList<MapMarkerCluster> MarkerClusterer::build(const QList<QPointF> &points, int level)
{
    const double scale = MapProjection::scale(level);
    const double r2 = kRadius * kRadius;
    const qsizetype n = points.size();
    QList<MapMarkerCluster> clusters;
    // Seeds (the first marker of each cluster, on screen) by grid cell of the
    // radius, as chains through `next`: a marker looks only at the 3 x 3
    // cells around it.
    std::vector<QPointF> seeds;
    std::vector<QPointF> sums;
    std::vector<int> next;
    seeds.reserve(size_t(n));
    sums.reserve(size_t(n));
    next.reserve(size_t(n));
    std::unordered_map<quint64, int> heads;
    heads.reserve(size_t(n));
    // Both cell numbers are cut to 32 bits first; a negative cy would otherwise spread its sign
    // over the half that holds cx.
    auto key = [](qint64 cx, qint64 cy) { return (quint64(quint32(cx)) << 32) | quint32(cy); };
    for (int i = 0; i < n; ++i) {
        const QPointF world = points.at(i);
        const QPointF p = world * scale;
        // Cells are as wide as the radius, so a seed in reach is at most one cell away. floor()
        // keeps -0.5 in cell -1, where a plain cast would put it in cell 0.
        const qint64 cx = qint64(std::floor(p.x() / kRadius));
        const qint64 cy = qint64(std::floor(p.y() / kRadius));
        int found = -1;
        for (qint64 dx = -1; dx <= 1; ++dx) {
            for (qint64 dy = -1; dy <= 1; ++dy) {
                const auto it = heads.find(key(cx + dx, cy + dy));
                if (it == heads.end())
                    continue;
                // The oldest cluster in reach wins, whatever cell it seeds.
                for (int c = it->second; c >= 0; c = next[size_t(c)]) {
                    if (found >= 0 && c > found)
                        continue;
                    // Distance is measured to the seed, which stays put, and not to the moving
                    // centre. The grouping therefore depends on the order of the points.
                    const double ddx = seeds[size_t(c)].x() - p.x(), ddy = seeds[size_t(c)].y() - p.y();
                    if (ddx * ddx + ddy * ddy <= r2)
                        found = c;
                }
            }
        }
        if (found < 0) {
            found = int(clusters.size());
            clusters.append(MapMarkerCluster{world, {}, QRectF(world, QSizeF(0, 0))});
            seeds.push_back(p);
            sums.push_back(QPointF());
            // A new cluster becomes the head of its cell's chain and points to the former head, or
            // to -1. next, seeds and sums grow together with clusters, so one index fits them all.
            auto [it, inserted] = heads.try_emplace(key(cx, cy), found);
            next.push_back(inserted ? -1 : it->second);
            if (!inserted)
                it->second = found;
        }
        MapMarkerCluster &cluster = clusters[found];
        cluster.members.append(i);
        sums[size_t(found)] += world;
        cluster.world = sums[size_t(found)] / double(cluster.members.size());
        // Zero-sized rectangles do not unite: grow the box by hand.
        QRectF &b = cluster.worldBounds;
        const double left = std::min(b.left(), world.x()), right = std::max(b.right(), world.x());
        const double top = std::min(b.top(), world.y()), bottom = std::max(b.bottom(), world.y());
        b = QRectF(QPointF(left, top), QPointF(right, bottom));
    }
    return clusters;
}
