#include "components/discover/map/marker_clusterer.h"

#include "components/discover/map/map_projection.h"

#include <QHash>

#include <algorithm>
#include <cmath>

void MarkerClusterer::setPoints(QList<QPointF> world)
{
    m_points = std::move(world);
    for (auto &level : m_levels)
        level.reset();
}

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
        slot = build(level);
    return *slot;
}

QList<MapMarkerCluster> MarkerClusterer::build(int level) const
{
    const double scale = MapProjection::scale(level);
    const double r2 = kRadius * kRadius;
    struct Seed {
        QPointF screen;
        QPointF sum;
    };
    QList<MapMarkerCluster> clusters;
    QList<Seed> seeds;
    // Seeds by grid cell of the radius: a marker looks only at the 3 x 3 cells around it.
    QHash<quint64, QList<int>> grid;
    auto key = [](qint64 cx, qint64 cy) { return (quint64(quint32(cx)) << 32) | quint32(cy); };
    for (int i = 0; i < m_points.size(); ++i) {
        const QPointF p = m_points.at(i) * scale;
        const qint64 cx = qint64(std::floor(p.x() / kRadius));
        const qint64 cy = qint64(std::floor(p.y() / kRadius));
        int found = -1;
        for (qint64 dx = -1; dx <= 1 && found < 0; ++dx) {
            for (qint64 dy = -1; dy <= 1 && found < 0; ++dy) {
                const auto it = grid.constFind(key(cx + dx, cy + dy));
                if (it == grid.constEnd())
                    continue;
                for (int c : *it) {
                    const QPointF d = seeds.at(c).screen - p;
                    if (d.x() * d.x() + d.y() * d.y() <= r2 && (found < 0 || c < found))
                        found = c;
                }
            }
        }
        if (found < 0) {
            found = int(clusters.size());
            clusters.append(MapMarkerCluster{m_points.at(i), {}, QRectF(m_points.at(i), QSizeF(0, 0))});
            seeds.append(Seed{p, QPointF()});
            grid[key(cx, cy)].append(found);
        }
        MapMarkerCluster &cluster = clusters[found];
        cluster.members.append(i);
        seeds[found].sum += m_points.at(i);
        cluster.world = seeds.at(found).sum / double(cluster.members.size());
        // Zero-sized rectangles do not unite: grow the box by hand.
        const QPointF q = m_points.at(i);
        QRectF &b = cluster.worldBounds;
        const double left = std::min(b.left(), q.x()), right = std::max(b.right(), q.x());
        const double top = std::min(b.top(), q.y()), bottom = std::max(b.bottom(), q.y());
        b = QRectF(QPointF(left, top), QPointF(right, bottom));
    }
    return clusters;
}
