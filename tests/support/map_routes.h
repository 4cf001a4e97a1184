#pragma once
// The platform's artists-map routes: the coordinates of the locations where
// artists live, and the map page's discover requests narrowed to a location
// (the path from the filters, the listings with their category counts, the
// playable songs), over the profiles and songs of a library catalogue.
//
// Served by the test platform and by the demo, each with its own data.

#include "support/fake_platform.h"
#include "support/library_routes.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <memory>

struct MapCatalogue {
    // Coordinates entries as the platform sends them: {"name", "lat", "lng"},
    // one per artist (so a location may come more than once).
    QJsonArray coordinates;
    // The profiles and songs listed for a location ("location" of a profile
    // is matched against the location's name through `regionOfLocation`).
    std::shared_ptr<LibraryCatalogue> library;
    // The region name of a profile's location ("Lisbon" -> "Portugal").
    std::function<QString(const QString &profileLocation)> regionOfLocation;
    // Lets a test change a reply before it goes (delay it, hold it, fail it).
    std::function<ScriptedReply(const RecordedRequest &, ScriptedReply)> shape;
};

namespace MapRoutes {
inline const QString kCoordinates = QStringLiteral("/api/v1/discover/coordinates");
inline const QString kUrlPath = QStringLiteral("/api/v1/discover/url-path-from-filters");
inline const QString kListings = QStringLiteral("/api/v1/discover/listings");
inline const QString kPlayable = QStringLiteral("/api/v1/discover/playable-discover-songs");
} // namespace MapRoutes

void installMapRoutes(FakePlatform &platform, std::shared_ptr<MapCatalogue> catalogue);
// The coordinates route alone, for a platform whose discover routes serve the
// map page's listings too.
void installMapCoordinatesRoute(FakePlatform &platform, std::shared_ptr<MapCatalogue> catalogue);

// Two small region files in `dir`: countries.geo.json with Landia (-20..20
// longitude, -10..10 latitude, a lake -2..2 as its hole), the two Isles
// (a multi-polygon at 30..32 and 34..36 longitude, 0..2 latitude), a
// nameless islet (-40..-38, 30..32) and a border line; us-states.json with
// Statia (5..10 longitude, 0..5 latitude) inside Landia.
bool writeMapRegionFixture(const QString &dir);
