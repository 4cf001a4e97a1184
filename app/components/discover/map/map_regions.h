#pragma once
// The regions of the artists map: the countries of the world, then the states
// of the USA, read from the two GeoJSON files that set-up installs next to the
// application library. The files are parsed once per process on a worker
// thread and the result is shared, read-only, by every map view.

#include <QJsonObject>
#include <QList>
#include <QLoggingCategory>
#include <QMutex>
#include <QObject>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <array>
#include <atomic>
#include <memory>

Q_DECLARE_LOGGING_CATEGORY(lcMapRegions)

// One filled outline: a polygon of a feature, or one part of a multi-polygon.
struct MapRegion {
    QString name; // the feature's `name` property; empty when it has none
    // Rings as (longitude, latitude) points; the hit test reads them as plane
    // coordinates.
    QList<QPointF> outer;
    QList<QList<QPointF>> holes;
    QRectF bounds;     // of the outer ring, (longitude, latitude)
    QRectF worldBounds; // of the outer ring in zoom-0 map pixels
    QPointF labelAnchor; // centroid of the outer ring, zoom-0 map pixels
    int feature = -1;     // the feature it is a part of, in file order
    // The one part of its feature that shows the name: the largest. A
    // country of many islands is named once, not on every island.
    bool carriesLabel = false;
};

class MapRegionSet {
public:
    // Zooms at which the outlines are simplified anew; above the last the
    // full outline is drawn.
    static constexpr std::array<int, 5> kSimplifiedLevels{0, 2, 4, 6, 8};
    // Outline simplification tolerance, in logical pixels on screen.
    static constexpr double kSimplifyTolerance = 0.3;

    // Appends the polygons and lines of one GeoJSON text, in file order.
    // False (with `error`) when the text is not a feature collection.
    bool appendGeoJson(const QByteArray &text, QString *error = nullptr);
    // Places the labels and readies the drawing levels; call once after the
    // last appendGeoJson. A level's paths are built when first drawn: a map
    // seen only from afar never holds the full outlines.
    void finish();

    const QList<MapRegion> &regions() const { return m_regions; }
    const QList<QList<QPointF>> &lines() const { return m_lines; }
    int size() const { return int(m_regions.size()); }
    bool isEmpty() const { return m_regions.isEmpty(); }

    // The last created region whose outer ring holds the point (even-odd
    // ray casting; holes do not count), or -1.
    int regionAt(double latitude, double longitude) const;

    // The region's outline in zoom-0 map pixels, simplified for drawing at
    // `zoom` (holes included, odd-even fill).
    const QPainterPath &path(int region, double zoom) const;
    const QPainterPath &linePath(double zoom) const;

    // The drawing levels by index (0 the coarsest, the last the full
    // outline), so a view can draw a level already built while the one its
    // zoom wants is built on a worker thread.
    static int levelIndexFor(double zoom) { return int(levelFor(zoom)); }
    static constexpr int levelCount() { return int(kSimplifiedLevels.size() + 1); }
    bool isLevelBuilt(int level) const;
    // The built level closest to `level` (the finer of two at the same
    // distance), or -1 when none is.
    int nearestBuiltLevel(int level) const;
    // Builds the level unless it is (any thread; blocks while another builds).
    void buildLevel(int level) const { (void)this->level(size_t(level)); }
    const QPainterPath &levelPath(int level, int region) const { return this->level(size_t(level)).paths.at(region); }
    const QPainterPath &levelLines(int level) const { return this->level(size_t(level)).lines; }

    static bool ringContains(const QList<QPointF> &ring, double x, double y);

private:
    QList<MapRegion> m_regions;
    QList<QList<QPointF>> m_lines;
    int m_features = 0;
    // Per simplification level, then per region; the last level is the full
    // outline. Views on other threads may ask for the same level at once.
    struct Level {
        std::atomic<bool> built{false};
        QList<QPainterPath> paths;
        QPainterPath lines;
    };
    static size_t levelFor(double zoom);
    const Level &level(size_t index) const;
    void buildLevel(Level &level, size_t index) const;
    mutable std::array<Level, kSimplifiedLevels.size() + 1> m_levels;
    mutable QMutex m_levelsMutex;
};

using MapRegionSetPtr = std::shared_ptr<const MapRegionSet>;

// Where the two region files are: the folder named by ONDRIX_MAP_REGIONS_DIR,
// else "assets/map" next to the application library.
class GeoJsonAsset {
public:
    static QString allCountriesPath();
    static QString usStatesPath();
    static QString directory();
    // Tests point the store at fixtures of their own; empty restores the default.
    static void setDirectoryOverride(const QString &directory);
};

// The process-wide regions: loaded on first demand, on a worker thread.
class MapRegionStore : public QObject {
    Q_OBJECT

public:
    static MapRegionStore &instance();

    // Starts the load unless it has run or is running.
    void ensureLoaded();
    bool isLoaded() const { return m_loaded; }
    bool isLoading() const { return m_loading; }
    // The regions; an empty set until loaded, and when a file is missing or bad.
    MapRegionSetPtr regions() const { return m_regions; }
    // Forgets the regions (a load under way is dropped when it ends), so the
    // next ensureLoaded reads the files again. For tests.
    void reset();

    // Parses the two files into one set (countries first), on the calling thread.
    static MapRegionSetPtr parseFiles(const QString &countriesPath, const QString &usStatesPath,
                                      QStringList *problems = nullptr);

Q_SIGNALS:
    void loadedChanged();

private:
    MapRegionStore() = default;

    MapRegionSetPtr m_regions = std::make_shared<MapRegionSet>();
    bool m_loaded = false;
    bool m_loading = false;
    quint64 m_generation = 0;
};
