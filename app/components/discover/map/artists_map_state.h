#pragma once
// What the two artists maps (the map screen and the home section) share: the
// loading flags of the regions and of the coordinates, the de-duplicated
// coordinates that become the markers, the zoom the view believes in force,
// the reset centre, the zoom and reset controls and the search for the region
// under a point. Each view has its own; the regions themselves are parsed once
// per process (MapRegionStore).

#include "components/discover/map/region_map_view.h"
#include "ff/ff_model.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointF>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <optional>

class ArtistsMapState : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the map views")
    Q_PROPERTY(bool geoJsonLoading READ geoJsonLoading NOTIFY loadingChanged)
    Q_PROPERTY(bool coordinatesLoading READ coordinatesLoading NOTIFY loadingChanged)
    Q_PROPERTY(double currentMapZoom READ currentMapZoom NOTIFY currentMapZoomChanged)
    // The view's map; set by the view, which the state then drives.
    Q_PROPERTY(RegionMapView *mapView READ mapView WRITE setMapView NOTIFY mapViewChanged)

public:
    // How often a region search asks again while the regions load, and how
    // many times at most (the regions always end loading, but a search must
    // never poll for ever).
    static int &regionPollIntervalMs();
    static constexpr int kRegionPollLimit = 240;
    static constexpr double kZoomMin = 0.5;
    static constexpr double kZoomMax = 15.0;

    explicit ArtistsMapState(double initialZoom, QObject *parent = nullptr);

    bool geoJsonLoading() const { return m_geoJsonLoading; }
    bool coordinatesLoading() const { return m_coordinatesLoading; }
    double currentMapZoom() const { return m_currentMapZoom; }
    // The markers of the coordinates, in order.
    const QList<MapMarker> &coordinates() const { return m_coordinates; }
    RegionMapView *mapView() const { return m_map; }
    void setMapView(RegionMapView *map);
    std::optional<QPointF> resetCenter() const { return m_resetCenter; }

    // The controls.
    Q_INVOKABLE void zoomMap(bool zoomIn);
    Q_INVOKABLE void resetMap();

    // The map view's callbacks.
    void onMapEvent(double cameraZoom);
    void onMapReady();
    virtual void onPolygonTap(double latitude, double longitude) = 0;
    virtual void onMarkerTap(const MapMarker &marker) = 0;

    // Finds the region under the point, waiting for the regions while they
    // load; a later search replaces one still waiting. On a find, after the
    // current frame, the map fits the region and `found` gets its name.
    void findRegion(double latitude, double longitude, std::function<void(int region, const QString &name)> found);
    bool regionSearchPending() const { return m_regionPoll.isActive(); }

Q_SIGNALS:
    void loadingChanged();
    void currentMapZoomChanged();
    void coordinatesChanged();
    void mapViewChanged();
    // A region search came to an end: `region` is -1 when none holds the point.
    void regionSearchEnded(int region);

protected:
    void initState(QObject *context) override;
    void disposeState() override;

    // The view's first frame; the reset centre is already remembered.
    virtual void mapReadyHook() {}
    // Starts the view's coordinates load.
    virtual void startCoordinatesLoad() = 0;

    // GET of the coordinates. The reply map when it says success and is the
    // answer to the latest request of this state; none otherwise (a failed
    // reply, a stale one, or a state gone meanwhile: check `alive`).
    QCoro::Task<std::optional<QJsonObject>> fetchCoordinates();
    void setCoordinatesLoading(bool loading);
    // The markers from a successful coordinates reply.
    void setMapData(const QJsonObject &reply);
    // Between the start of initState and dispose: the view is on screen.
    bool isLive() const { return m_started && !isDisposed(); }
    quint64 coordinatesGeneration() const { return m_coordinatesGeneration; }

private:
    void loadGeoJson();
    void pollRegion();

    bool m_started = false;
    QPointer<RegionMapView> m_map;
    QList<QMetaObject::Connection> m_mapConnections;
    bool m_geoJsonLoading = false;
    bool m_coordinatesLoading = false;
    double m_currentMapZoom;
    QList<MapMarker> m_coordinates;
    std::optional<QPointF> m_resetCenter; // latitude, longitude
    quint64 m_coordinatesGeneration = 0;

    QTimer m_regionPoll;
    QPointF m_regionPoint;
    int m_regionPolls = 0;
    std::function<void(int, const QString &)> m_regionFound;
};
