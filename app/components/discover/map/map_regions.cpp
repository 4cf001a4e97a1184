/*
 * Turns GeoJSON text into region outlines, label anchors and drawable paths, and shares one loaded
 * set with its users. MapRegionStore::ensureLoaded() starts a worker that runs parseFiles(), which
 * appends both files to a set and calls finish(); the watcher's handler then publishes the set and
 * emits loadedChanged(). Paths are not built during the load: the first request for a drawing
 * level projects and simplifies the rings under a mutex. Hit tests work in degrees on the
 * unsimplified rings.
 */
#include "components/discover/map/map_regions.h"

#include "components/discover/map/map_projection.h"
#include "common/platform/memory_release.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>
#include <vector>

Q_LOGGING_CATEGORY(lcMapRegions, "ondrix.map.regions")

namespace {

// A function-local static is constructed on first use, so an override can be set however early the
// caller runs.
QString &mapRegionsDirectoryOverride()
{
    static QString value;
    return value;
}

// Points come out with longitude as x and latitude as y, the order GeoJSON uses. Entries with
// fewer than two numbers are dropped, and a third one such as a height is ignored.
QList<QPointF> mapRegionsReadRing(const QJsonArray &ring)
{
    QList<QPointF> points;
    points.reserve(ring.size());
    for (const QJsonValue &p : ring) {
        const QJsonArray pair = p.toArray();
        if (pair.size() >= 2)
            points.append(QPointF(pair.at(0).toDouble(), pair.at(1).toDouble()));
    }
    return points;
}

// A ring that crosses the 180th meridian jumps from +180 to -180 in the files:
// it is carried on past the meridian instead, so a country lying on both sides
// (Russia, Fiji) is drawn whole rather than as a band across the world. A ring
// around a pole (Antarctica) crosses once and closes along that pole.
void mapRegionsUnwrapRing(QList<QPointF> &ring)
{
    if (ring.size() < 2)
        return;
    double shift = 0;
    for (qsizetype i = 1; i < ring.size(); ++i) {
        // The previous point already carries its shift, so the next one has to be compared with
        // the running shift added. For 179, -179, -178 the first step is -358, the shift becomes
        // 360 and the point 181; the next step is then 1 and gives 182.
        const double step = ring.at(i).x() + shift - ring.at(i - 1).x();
        if (step > 180)
            shift -= 360;
        else if (step < -180)
            shift += 360;
        ring[i].rx() += shift;
    }
    // Crossings there and back cancel out, so a shift left at the end means the ring went once
    // round the world and its ends lie 360 degrees apart. Two corners on the pole, under the last
    // and the first point, close it. The sign of the first latitude picks the pole.
    if (shift != 0) {
        const double pole = ring.first().y() < 0 ? -MapProjection::kMaxLatitude : MapProjection::kMaxLatitude;
        const QPointF first = ring.first(), last = ring.last();
        ring.append(QPointF(last.x(), pole));
        ring.append(QPointF(first.x(), pole));
        ring.append(first);
    }
}

QList<QPointF> mapRegionsToWorld(const QList<QPointF> &lngLat)
{
    QList<QPointF> world;
    world.reserve(lngLat.size());
    for (const QPointF &p : lngLat)
        world.append(MapProjection::project(p.y(), p.x()));
    return world;
}

// Douglas-Peucker on a ring or line, keeping its first and last point.
QList<QPointF> mapRegionsSimplify(const QList<QPointF> &points, double tolerance)
{
    const qsizetype n = points.size();
    // The full-outline level passes a tolerance of 0 and gets its points back unchanged.
    if (n < 3 || tolerance <= 0)
        return points;
    std::vector<char> keep(size_t(n), 0);
    keep[0] = keep[size_t(n - 1)] = 1;
    const double tol2 = tolerance * tolerance;
    // Spans still to be examined wait on an explicit stack, so a long coastline cannot exhaust the
    // call stack as deep recursion might.
    std::vector<std::pair<qsizetype, qsizetype>> stack{{0, n - 1}};
    while (!stack.empty()) {
        const auto [a, b] = stack.back();
        stack.pop_back();
        const QPointF pa = points.at(a), pb = points.at(b);
        const double dx = pb.x() - pa.x(), dy = pb.y() - pa.y();
        const double len2 = dx * dx + dy * dy;
        double best = -1;
        qsizetype bestIndex = -1;
        for (qsizetype i = a + 1; i < b; ++i) {
            const QPointF p = points.at(i);
            double d2;
            // A closed ring starts with a span whose two ends are the same point. The chord then
            // has no length to divide by, and the distance to that point is used instead.
            if (len2 == 0) {
                d2 = (p.x() - pa.x()) * (p.x() - pa.x()) + (p.y() - pa.y()) * (p.y() - pa.y());
            } else {
                const double cross = dx * (p.y() - pa.y()) - dy * (p.x() - pa.x());
                d2 = cross * cross / len2;
            }
            if (d2 > best) {
                best = d2;
                bestIndex = i;
            }
        }
        // bestIndex stays -1 when the span has no inner points. Both halves share the kept point,
        // so the pieces stay joined.
        if (bestIndex > 0 && best > tol2) {
            keep[size_t(bestIndex)] = 1;
            stack.push_back({a, bestIndex});
            stack.push_back({bestIndex, b});
        }
    }
    QList<QPointF> out;
    for (qsizetype i = 0; i < n; ++i)
        if (keep[size_t(i)])
            out.append(points.at(i));
    return out;
}

void mapRegionsAddPolygon(QPainterPath &path, const QList<QPointF> &ring)
{
    // A small island whose closed ring simplifies down to its two equal end points stops here and
    // leaves its path empty.
    if (ring.size() < 3)
        return;
    path.addPolygon(QPolygonF(ring));
    path.closeSubpath();
}

// The area a ring encloses (shoelace), whichever way it runs.
double mapRegionsArea(const QList<QPointF> &world)
{
    // The index wraps round to close the ring. A ring that already repeats its first point is
    // measured the same, because the extra edge has no length and adds 0.
    double a = 0;
    for (qsizetype i = 0, n = world.size(); i < n; ++i) {
        const QPointF p = world.at(i), q = world.at((i + 1) % n);
        a += p.x() * q.y() - q.x() * p.y();
    }
    return std::abs(a) / 2;
}

QPointF mapRegionsCentroid(const QList<QPointF> &world)
{
    // The sum a is twice the signed area, which is why the divisor below is 3a and not 6a. Its
    // sign matches that of cx and cy, so the centre is the same whichever way the ring runs.
    double a = 0, cx = 0, cy = 0;
    for (qsizetype i = 0, n = world.size(); i < n; ++i) {
        const QPointF p = world.at(i), q = world.at((i + 1) % n);
        const double f = p.x() * q.y() - q.x() * p.y();
        a += f;
        cx += (p.x() + q.x()) * f;
        cy += (p.y() + q.y()) * f;
    }
    // A ring without area, such as one folded onto a line, would divide by nearly zero; the middle
    // of its box stands in.
    if (std::abs(a) < 1e-12) {
        QRectF r = QPolygonF(world).boundingRect();
        return r.center();
    }
    return {cx / (3 * a), cy / (3 * a)};
}

} // namespace

// Text that fails the check is turned down before anything is appended, so a false return leaves
// the set as it was. Features of other geometry types, or without usable coordinates, are passed
// over without an error.
bool MapRegionSet::appendGeoJson(const QByteArray &text, QString *error)
{
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &parseError);
    const QJsonObject root = doc.object();
    if (parseError.error != QJsonParseError::NoError || !root.value(QLatin1String("features")).isArray()) {
        if (error)
            *error = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                  : QStringLiteral("not a feature collection");
        return false;
    }
    const QJsonArray features = root.value(QLatin1String("features")).toArray();
    for (const QJsonValue &f : features) {
        // The counter is a member and runs on across calls, so features of the second file never
        // share a number with those of the first. finish() relies on this when it picks one label
        // per feature.
        const int featureIndex = m_features++;
        const QJsonObject feature = f.toObject();
        const QJsonValue nameValue = feature.value(QLatin1String("properties")).toObject().value(QLatin1String("name"));
        const QString name = nameValue.isString() ? nameValue.toString() : QString();
        const QJsonObject geometry = feature.value(QLatin1String("geometry")).toObject();
        const QString type = geometry.value(QLatin1String("type")).toString();
        const QJsonArray coordinates = geometry.value(QLatin1String("coordinates")).toArray();
        auto addPolygon = [&](const QJsonArray &rings) {
            if (rings.isEmpty())
                return;
            MapRegion region;
            region.name = name;
            region.outer = mapRegionsReadRing(rings.at(0).toArray());
            // An outer ring with fewer than three points encloses nothing, and its holes are
            // dropped with it.
            if (region.outer.size() < 3)
                return;
            mapRegionsUnwrapRing(region.outer);
            for (qsizetype i = 1; i < rings.size(); ++i) {
                region.holes.append(mapRegionsReadRing(rings.at(i).toArray()));
                mapRegionsUnwrapRing(region.holes.last());
            }
            region.bounds = QPolygonF(region.outer).boundingRect();
            region.feature = featureIndex;
            m_regions.append(std::move(region));
        };
        if (type == QLatin1String("Polygon")) {
            addPolygon(coordinates);
        } else if (type == QLatin1String("MultiPolygon")) {
            for (const QJsonValue &part : coordinates)
                addPolygon(part.toArray());
        } else if (type == QLatin1String("LineString")) {
            m_lines.append(mapRegionsReadRing(coordinates));
        } else if (type == QLatin1String("MultiLineString")) {
            for (const QJsonValue &part : coordinates)
                m_lines.append(mapRegionsReadRing(part.toArray()));
        }
    }
    return true;
}

void MapRegionSet::finish()
{
    {
        // The lock covers the drawing levels but not the regions written below, so finish() has to
        // run before the set is shared, as parseFiles() does. Path references handed out earlier
        // do not outlive the clearing.
        QMutexLocker lock(&m_levelsMutex);
        for (Level &level : m_levels) {
            level.paths.clear();
            level.lines = QPainterPath();
            level.built.store(false, std::memory_order_release);
        }
    }
    // Per feature, the part of the largest area on the map carries the name.
    QHash<int, std::pair<int, double>> largest;
    for (int i = 0; i < m_regions.size(); ++i) {
        MapRegion &region = m_regions[i];
        const QList<QPointF> outer = mapRegionsToWorld(region.outer);
        region.worldBounds = QPolygonF(outer).boundingRect();
        region.labelAnchor = mapRegionsCentroid(outer);
        region.carriesLabel = false;
        // The area is taken after projection, so the part that looks biggest on the map wins. On
        // equal areas the strict comparison keeps the earlier part.
        const double area = mapRegionsArea(outer);
        const auto best = largest.constFind(region.feature);
        if (best == largest.constEnd() || area > best->second)
            largest.insert(region.feature, {i, area});
    }
    // Iterating a QHash yields its values, so index is a position in m_regions and not the feature
    // number.
    for (const auto &[index, area] : std::as_const(largest))
        m_regions[index].carriesLabel = true;
}

void MapRegionSet::buildLevel(Level &level, size_t index) const
{
    // The tolerance is given in screen pixels but the rings are in zoom-0 pixels, so it is divided
    // by the scale. Index 1 stands for zoom 2 and gives 0.3 / 4 = 0.075. The index past the last
    // simplified zoom gets 0, the full outline.
    const double tolerance = index < kSimplifiedLevels.size()
                                 ? kSimplifyTolerance / MapProjection::scale(kSimplifiedLevels[index])
                                 : 0.0;
    level.paths.clear();
    level.paths.reserve(m_regions.size());
    for (const MapRegion &region : m_regions) {
        QPainterPath path;
        path.setFillRule(Qt::OddEvenFill);
        mapRegionsAddPolygon(path, mapRegionsSimplify(mapRegionsToWorld(region.outer), tolerance));
        for (const QList<QPointF> &hole : region.holes)
            mapRegionsAddPolygon(path, mapRegionsSimplify(mapRegionsToWorld(hole), tolerance));
        // An empty path is appended too: paths are looked up by region index, and leaving one out
        // would shift the regions after it.
        level.paths.append(path);
    }
    QPainterPath lines;
    for (const QList<QPointF> &line : m_lines) {
        const QList<QPointF> pts = mapRegionsSimplify(mapRegionsToWorld(line), tolerance);
        if (pts.size() < 2)
            continue;
        lines.moveTo(pts.first());
        for (qsizetype i = 1; i < pts.size(); ++i)
            lines.lineTo(pts.at(i));
    }
    level.lines = lines;
}

const MapRegionSet::Level &MapRegionSet::level(size_t index) const
{
    Level &level = m_levels[index];
    // Double-checked locking: the acquire load pairs with the release store, so a thread that sees
    // the flag also sees the finished paths, without taking the mutex. The second look under the
    // lock stops a thread that had to wait from building the level again.
    if (!level.built.load(std::memory_order_acquire)) {
        QMutexLocker lock(&m_levelsMutex);
        if (!level.built.load(std::memory_order_relaxed)) {
            buildLevel(level, index);
            level.built.store(true, std::memory_order_release);
        }
    }
    return level;
}

// Indexes out of range answer false, which lets nearestBuiltLevel() probe past both ends without
// checks of its own.
bool MapRegionSet::isLevelBuilt(int level) const
{
    return level >= 0 && level < levelCount() && m_levels[size_t(level)].built.load(std::memory_order_acquire);
}

int MapRegionSet::nearestBuiltLevel(int level) const
{
    for (int d = 0; d < levelCount(); ++d) {
        // The finer side is tried first and so wins a tie: asked for 2 with 1 and 3 built, the
        // answer is 3.
        if (isLevelBuilt(level + d))
            return level + d;
        if (isLevelBuilt(level - d))
            return level - d;
    }
    return -1;
}

size_t MapRegionSet::levelFor(double zoom)
{
    // A level simplified for zoom L is fine up to, not including, the next one.
    size_t level = 0;
    for (size_t i = 0; i < kSimplifiedLevels.size(); ++i)
        if (zoom >= kSimplifiedLevels[i])
            level = i;
    // The coarsest level also serves zooms below 0. The last simplified one covers two zoom steps
    // like the others: 9.9 still gives index 4, while 10 gives index 5, the full outline.
    if (zoom >= kSimplifiedLevels.back() + 2)
        level = kSimplifiedLevels.size();
    return level;
}

// The first call for a level builds it on the calling thread. The reference points into the set,
// so the caller must keep the set alive while using it.
const QPainterPath &MapRegionSet::path(int region, double zoom) const
{
    return level(levelFor(zoom)).paths.at(region);
}

const QPainterPath &MapRegionSet::linePath(double zoom) const
{
    return level(levelFor(zoom)).lines;
}

bool MapRegionSet::ringContains(const QList<QPointF> &ring, double x, double y)
{
    bool inside = false;
    for (qsizetype i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const QPointF a = ring.at(i), b = ring.at(j);
        // The edge counts if exactly one end lies above y, so a corner shared by two edges is not
        // counted twice when the ray passes through it. Level edges fail this first test, which
        // also keeps the division away from zero.
        if ((a.y() > y) != (b.y() > y) && x < (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()) + a.x())
            inside = !inside;
    }
    return inside;
}

int MapRegionSet::regionAt(double latitude, double longitude) const
{
    // The search runs backwards because later regions lie on top: with the states read after the
    // countries, a point in a state finds the state before the country around it.
    for (int i = int(m_regions.size()) - 1; i >= 0; --i) {
        // Latitude is the y of these boxes, so top() is the southern edge and bottom() the
        // northern one. A longitude of -179 is also tried as 181, where an unwrapped ring may hold
        // it.
        const MapRegion &region = m_regions.at(i);
        // A ring carried past the 180th meridian holds the point a turn further on.
        for (const double lng : {longitude, longitude + 360, longitude - 360}) {
            // The box is inclusive: a point on its edge still gets the exact test.
            if (lng < region.bounds.left() || lng > region.bounds.right() || latitude < region.bounds.top()
                || latitude > region.bounds.bottom())
                continue;
            if (ringContains(region.outer, lng, latitude))
                return i;
        }
    }
    return -1;
}

QString GeoJsonAsset::directory()
{
    // The override comes first, then the environment variable. Neither folder is checked for
    // files, so a wrong one shows up as open errors in parseFiles().
    if (!mapRegionsDirectoryOverride().isEmpty())
        return mapRegionsDirectoryOverride();
    const QByteArray env = qgetenv("ONDRIX_MAP_REGIONS_DIR");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    // The build copies the files next to the library ("data/assets/map").
    const QStringList candidates{
        QCoreApplication::applicationDirPath() + QStringLiteral("/data/assets/map"),
        QCoreApplication::applicationDirPath() + QStringLiteral("/assets/map"),
#ifdef ONDRIX_BUILD_MAP_ASSETS_DIR
        QStringLiteral(ONDRIX_BUILD_MAP_ASSETS_DIR),
#endif
    };
    for (const QString &dir : candidates)
        if (QFileInfo::exists(dir + QStringLiteral("/countries.geo.json")))
            return dir;
    // With no countries file found anywhere, the first candidate is still returned, so the problem
    // report names a concrete path.
    return candidates.first();
}

QString GeoJsonAsset::allCountriesPath() { return directory() + QStringLiteral("/countries.geo.json"); }
QString GeoJsonAsset::usStatesPath() { return directory() + QStringLiteral("/us-states.json"); }
void GeoJsonAsset::setDirectoryOverride(const QString &directory) { mapRegionsDirectoryOverride() = directory; }

MapRegionStore &MapRegionStore::instance()
{
    // The store is created once and never deleted, so its destructor does not run among the static
    // destructors at exit.
    static MapRegionStore *store = new MapRegionStore;
    return *store;
}

// A file that cannot be opened or parsed is noted in problems and skipped, and the other one still
// counts. The result is therefore never null, though it may be empty. The order of the two paths
// matters, since regionAt() prefers later regions.
MapRegionSetPtr MapRegionStore::parseFiles(const QString &countriesPath, const QString &usStatesPath,
                                           QStringList *problems)
{
    auto set = std::make_shared<MapRegionSet>();
    for (const QString &path : {countriesPath, usStatesPath}) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            if (problems)
                problems->append(QStringLiteral("%1: %2").arg(path, file.errorString()));
            continue;
        }
        QString error;
        if (!set->appendGeoJson(file.readAll(), &error) && problems)
            problems->append(QStringLiteral("%1: %2").arg(path, error));
    }
    set->finish();
    return set;
}

// The flags and the generation have no lock, so calls to this and to reset() belong on the store's
// own thread, where the finished handler runs too.
void MapRegionStore::ensureLoaded()
{
    if (m_loaded || m_loading)
        return;
    m_loading = true;
    const quint64 generation = ++m_generation;
    // The paths are worked out here and copied into the worker, which thus never reads the
    // directory override while another thread may change it.
    const QString countries = GeoJsonAsset::allCountriesPath();
    const QString states = GeoJsonAsset::usStatesPath();
    auto *watcher = new QFutureWatcher<std::pair<MapRegionSetPtr, QStringList>>(this);
    // The handler is connected before setFuture(), so a quick worker cannot finish unnoticed. It
    // returns on an old generation without touching m_loading, which may by then belong to a newer
    // load.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        // A reset while the worker ran: its result belongs to the old files.
        if (generation != m_generation)
            return;
        const auto [set, problems] = watcher->result();
        // One line, not one per view: a missing file is a set-up matter.
        if (!problems.isEmpty())
            qCInfo(lcMapRegions).noquote() << "map regions incomplete (run scripts/setup.sh):"
                                           << problems.join(QStringLiteral("; "));
        // The set counts as loaded even when files were missing, so there is no new attempt until
        // reset(). All three members are set before the signal, so listeners find the new regions
        // in place.
        m_regions = set;
        m_loading = false;
        m_loaded = true;
        // The parse's text and tree (several times the files' size) are free
        // now, in the middle of a worker's arena: give them back, or they stay
        // resident for as long as the program runs.
        MemoryRelease::returnFreeMemory();
        Q_EMIT loadedChanged();
    });
    watcher->setFuture(QtConcurrent::run([countries, states] {
        QStringList problems;
        MapRegionSetPtr set = parseFiles(countries, states, &problems);
        return std::make_pair(set, problems);
    }));
}

void MapRegionStore::reset()
{
    // Raising the number disowns a load under way: the worker runs to its end, but its handler
    // sees the mismatch and drops the result.
    ++m_generation;
    const bool wasLoaded = m_loaded;
    m_loading = false;
    m_loaded = false;
    // A new set replaces the old one instead of emptying it, so holders of the earlier shared
    // pointer can go on drawing from it.
    m_regions = std::make_shared<MapRegionSet>();
    if (wasLoaded)
        Q_EMIT loadedChanged();
}
