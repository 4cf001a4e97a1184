// The artists map of the demo: the coordinates of the 30 library artists
// (map_coordinates.json: one entry per artist, named after the region of the
// artist's city, so a country with several artists comes several times). The
// map page's listings come from the discover routes.
#include "demo/demo_data.h"
#include "demo/demo_routes.h"

#include "support/fake_platform.h"
#include "support/library_routes.h"
#include "support/map_routes.h"

#include <QJsonArray>

namespace {

void registerMapRoutes(FakePlatform &platform, DemoData &data)
{
    const QJsonObject map = data.object("map_coordinates");
    const QJsonObject regions = map.value("regions").toObject();
    auto library = std::make_shared<LibraryCatalogue>();
    library->mediaOrigin = platform.origin();
    for (const QJsonValue &value : data.object("library").value("artists").toArray()) {
        const QJsonObject artist = value.toObject();
        library->profiles.insert(artist.value("keyword").toString(), artist);
        library->profileOrder.append(artist.value("keyword").toString());
    }
    for (const QJsonValue &song : data.array("songs"))
        library->songs.insert(song.toObject().value("id").toInteger(), song.toObject());
    library->viewer = [&data](const RecordedRequest &request) -> std::optional<QString> {
        const std::optional<QJsonObject> user = data.bearerUser(request);
        return user ? std::optional<QString>(user->value("keyword").toString()) : std::nullopt;
    };

    auto catalogue = std::make_shared<MapCatalogue>();
    for (const QJsonValue &value : map.value("coordinates").toArray()) {
        const QJsonObject entry = value.toObject();
        catalogue->coordinates.append(QJsonObject{{"name", entry.value("name")}, {"lat", entry.value("lat")},
                                                  {"lng", entry.value("lng")}});
    }
    catalogue->library = library;
    catalogue->regionOfLocation = [regions](const QString &city) { return regions.value(city).toString(city); };
    // The map page's listings are discover's (routes_discover.cpp), which
    // know the regions too: listings routes of its own here would answer
    // every discover request, whatever its kind or search, with artists.
    installMapCoordinatesRoute(platform, catalogue);
}

const DemoRouteArea mapArea("map", registerMapRoutes);

} // namespace
