#pragma once
// The compact artists map of the home page: the shared map state with the
// home section's zoom (1.5) on the maps' common first centre, its coordinates shown from the preference cache
// first and then refreshed from the platform, and taps that open the artists
// map screen. Its "Filter" button opens the discover filters on the discover
// branch.

#include "components/discover/map/artists_map_state.h"

#include <QCoroTask>
#include <QtQml/qqmlregistration.h>

class HomeMapSectionModel : public ArtistsMapState {
    Q_OBJECT
    QML_ELEMENT

public:
    static constexpr double kInitialZoom = 1.5;
    static constexpr const char *kCoordinatesCacheKey = "discoverMapCoordinatesData";

    explicit HomeMapSectionModel(QObject *parent = nullptr);

    void onPolygonTap(double latitude, double longitude) override;
    void onMarkerTap(const MapMarker &marker) override;
    Q_INVOKABLE void openMapScreen();
    Q_INVOKABLE void openFilters();

    QCoro::Task<void> getMapCoordinates(bool getDataFromCache = true);

protected:
    void startCoordinatesLoad() override;
};
