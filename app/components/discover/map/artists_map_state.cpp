/*
 * Drives one map view from two loads that run independently: the region shapes, shared through
 * MapRegionStore, and the coordinates that become markers. The map may be attached before or after
 * the markers arrive, so both setMapView and setMapData hand them over. Work that finishes late is
 * held back by isLive and, for coordinates, by a generation number that each request and
 * disposeState raise. A region search tries at once and then repeats on a timer until the shapes
 * are there.
 */
#include "components/discover/map/artists_map_state.h"

#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "components/discover/map/map_regions.h"
#include "components/discover/map/region_map_view.h"
#include "ff/frame_scheduler.h"
#include "ff/haptic_feedback.h"


// Returned by reference, so an assignment changes the interval for every instance; it takes effect
// the next time the timer is started.
int &ArtistsMapState::regionPollIntervalMs()
{
    static int interval = 500;
    return interval;
}

// Single shot, because pollRegion starts the timer again only while it still has to wait; a
// finished search therefore needs no stop.
ArtistsMapState::ArtistsMapState(double initialZoom, QObject *parent)
    : FFModel(parent), m_currentMapZoom(initialZoom)
{
    m_regionPoll.setSingleShot(true);
    connect(&m_regionPoll, &QTimer::timeout, this, &ArtistsMapState::pollRegion);
}

void ArtistsMapState::setMapView(RegionMapView *map)
{
    if (m_map == map)
        return;
    // Without this the former map would go on changing the zoom and reporting taps here.
    for (const auto &c : std::as_const(m_mapConnections))
        disconnect(c);
    m_mapConnections.clear();
    m_map = map;
    if (map) {
        map->setInitialZoom(m_currentMapZoom);
        m_mapConnections = {
            connect(map, &RegionMapView::cameraEvent, this, &ArtistsMapState::onMapEvent),
            connect(map, &RegionMapView::mapReady, this, &ArtistsMapState::onMapReady),
            connect(map, &RegionMapView::mapTapped, this,
                    [this](double lat, double lng, QPointF) { onPolygonTap(lat, lng); }),
            connect(map, &RegionMapView::markerTapped, this, &ArtistsMapState::onMarkerTap),
        };
        map->setMarkers(m_coordinates);
        // The zoom the camera starts at when it fits the starting latitudes.
        if (map->zoom() != m_currentMapZoom) {
            m_currentMapZoom = map->zoom();
            Q_EMIT currentMapZoomChanged();
        }
        // A map that was ready before it was attached has already sent its signal. The queued call
        // makes up for it, and runs the hook only after this method has finished.
        if (map->isReady())
            QMetaObject::invokeMethod(this, &ArtistsMapState::onMapReady, Qt::QueuedConnection);
    }
    Q_EMIT mapViewChanged();
}

// m_started comes first because isLive depends on it: setCoordinatesLoading would otherwise ignore
// a call from startCoordinatesLoad.
void ArtistsMapState::initState(QObject *)
{
    m_started = true;
    loadGeoJson();
    startCoordinatesLoad();
}

void ArtistsMapState::disposeState()
{
    // Replies and polls that arrive later find a stale generation.
    ++m_coordinatesGeneration;
    m_regionPoll.stop();
    // Releases whatever the callback captured. A search cut off here ends without
    // regionSearchEnded.
    m_regionFound = {};
    setMapView(nullptr);
}

void ArtistsMapState::loadGeoJson()
{
    MapRegionStore &store = MapRegionStore::instance();
    if (store.isLoaded())
        return;
    // The flag and the connection are in place before ensureLoaded, so a load that finishes inside
    // that call is still noticed. Once the flag is cleared, later signals from the store do
    // nothing here.
    m_geoJsonLoading = true;
    Q_EMIT loadingChanged();
    connect(&store, &MapRegionStore::loadedChanged, this, [this] {
        if (!isLive() || !MapRegionStore::instance().isLoaded() || !m_geoJsonLoading)
            return;
        m_geoJsonLoading = false;
        Q_EMIT loadingChanged();
    });
    store.ensureLoaded();
}

void ArtistsMapState::setCoordinatesLoading(bool loading)
{
    if (!isLive() || m_coordinatesLoading == loading)
        return;
    m_coordinatesLoading = loading;
    Q_EMIT loadingChanged();
}

// The number is taken before the wait and compared after it: if request 2 starts while request 1
// is under way, the reply to 1 finds the counter at 2 and yields nothing. `self` has to be tested
// first, since the object may be gone by the time the coroutine resumes.
QCoro::Task<std::optional<QJsonObject>> ArtistsMapState::fetchCoordinates()
{
    QPointer<ArtistsMapState> self(this);
    const quint64 generation = ++m_coordinatesGeneration;
    const ApiReply reply(co_await APIService::getRequest(DiscoverEndpoints::getMapCoordinates(), true));
    // A newer request, or a view that went away, owns the markers now.
    if (!self || !isLive() || generation != m_coordinatesGeneration)
        co_return std::nullopt;
    if (!reply.success())
        co_return std::nullopt;
    co_return std::optional<QJsonObject>(reply.map());
}

void ArtistsMapState::setMapData(const QJsonObject &reply)
{
    if (!isLive())
        return;
    m_coordinates = MapCoordinatesReply::fromJson(reply).markers;
    if (m_map)
        m_map->setMarkers(m_coordinates);
    Q_EMIT coordinatesChanged();
}

// An event that reports the zoom already believed, such as the echo of a step made by zoomMap,
// emits nothing.
void ArtistsMapState::onMapEvent(double cameraZoom)
{
    if (!isLive() || cameraZoom == m_currentMapZoom)
        return;
    m_currentMapZoom = cameraZoom;
    Q_EMIT currentMapZoomChanged();
}

void ArtistsMapState::onMapReady()
{
    if (!isLive() || !m_map)
        return;
    // Stored before the hook runs, so a hook that moves the camera does not shift the centre that
    // reset returns to.
    m_resetCenter = QPointF(m_map->centerLatitude(), m_map->centerLongitude());
    mapReadyHook();
}

void ArtistsMapState::zoomMap(bool zoomIn)
{
    if (!isLive())
        return;
    HapticFeedback::instance().lightImpact();
    // Only the zoom before the step is checked, so a step can pass the limit: from 14.6 it goes to
    // 15.6, and at 15 or more a further zoom in does nothing but the haptic tap.
    if (zoomIn ? m_currentMapZoom >= kZoomMax : m_currentMapZoom <= kZoomMin)
        return;
    // The step goes to the believed zoom; the camera clamps it, and its
    // event brings the believed zoom back in range.
    m_currentMapZoom += zoomIn ? 1.0 : -1.0;
    Q_EMIT currentMapZoomChanged();
    if (m_map)
        m_map->moveCamera(m_map->centerLatitude(), m_map->centerLongitude(), m_currentMapZoom);
}

void ArtistsMapState::resetMap()
{
    if (!isLive() || !m_map)
        return;
    HapticFeedback::instance().lightImpact();
    // Until the map has been ready, the present centre stands in, and reset changes only zoom and
    // bearing. The believed zoom is not set here; it follows from the camera's event.
    const QPointF center = m_resetCenter.value_or(QPointF(m_map->centerLatitude(), m_map->centerLongitude()));
    // Reset also turns the map back north up.
    m_map->moveCamera(center.x(), center.y(), kZoomMin, 0);
}

// A search still waiting is replaced silently: its callback is dropped and no signal is sent for
// it. The count starts again at zero, so the new search gets the full waiting time.
void ArtistsMapState::findRegion(double latitude, double longitude,
                                 std::function<void(int region, const QString &name)> found)
{
    if (!isLive())
        return;
    m_regionPoint = QPointF(latitude, longitude);
    m_regionFound = std::move(found);
    m_regionPolls = 0;
    m_regionPoll.stop();
    pollRegion();
}

void ArtistsMapState::pollRegion()
{
    if (!isLive())
        return;
    if (m_geoJsonLoading || !MapRegionStore::instance().isLoaded()) {
        // The first 240 calls each start a wait and the 241st gives up, which at 500 ms is about
        // 120 seconds.
        if (++m_regionPolls > kRegionPollLimit) {
            m_regionFound = {};
            Q_EMIT regionSearchEnded(-1);
            return;
        }
        m_regionPoll.start(regionPollIntervalMs());
        return;
    }
    const MapRegionSetPtr regions = MapRegionStore::instance().regions();
    const int region = regions->regionAt(m_regionPoint.x(), m_regionPoint.y());
    // Emptied before the result is delivered, so a new search can store its own callback while
    // this one waits for the frame. When no region holds the point the callback is discarded
    // uncalled, and only the signal reports the end.
    auto found = std::exchange(m_regionFound, {});
    if (region < 0) {
        Q_EMIT regionSearchEnded(-1);
        return;
    }
    const QString name = regions->regions().at(region).name;
    QPointer<ArtistsMapState> self(this);
    // The map is fitted before the callback runs, and the signal comes last. A view disposed
    // before this frame gets none of the three.
    FrameScheduler::afterFrame([self, region, name, found] {
        if (!self || !self->isLive())
            return;
        if (self->m_map)
            self->m_map->fitRegion(region);
        if (found)
            found(region, name);
        Q_EMIT self->regionSearchEnded(region);
    }, this);
}
