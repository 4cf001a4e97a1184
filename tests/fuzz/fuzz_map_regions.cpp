// Map regions: any text as a GeoJSON file of the artists map, the drawing
// paths at every zoom, and the hit test. A region found at a point holds the
// point in its outer ring; no coordinate makes a path that is not finite.

#include "fuzz_check.h"

#include "components/discover/map/map_regions.h"

#include <cmath>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    MapRegionSet set;
    QString error;
    const bool read = set.appendGeoJson(text, &error);
    FUZZ_CHECK(read || !error.isEmpty());
    set.finish();
    for (int i = 0; i < set.size(); ++i) {
        const MapRegion &region = set.regions().at(i);
        for (const double zoom : {0.0, 3.0, 8.0, 12.0})
            (void)set.path(i, zoom).boundingRect();
        // Points of the region's outer ring and its centre: a region found holds them.
        QList<QPointF> probes{region.bounds.center()};
        if (!region.outer.isEmpty())
            probes.append(region.outer.first());
        for (const QPointF &p : probes) {
            if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
                continue;
            const int at = set.regionAt(p.y(), p.x());
            FUZZ_CHECK(at >= -1 && at < set.size());
            if (at >= 0) {
                const MapRegion &hit = set.regions().at(at);
                FUZZ_CHECK(MapRegionSet::ringContains(hit.outer, p.x(), p.y())
                           || MapRegionSet::ringContains(hit.outer, p.x() + 360, p.y())
                           || MapRegionSet::ringContains(hit.outer, p.x() - 360, p.y()));
            }
        }
    }
    for (const double zoom : {0.0, 5.0, 20.0})
        (void)set.linePath(zoom).boundingRect();
    return 0;
}
