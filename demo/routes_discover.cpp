// Discover: tabs, presets, filters, search and links over the demo's library
// catalogue (shared with the library area) through the discover routes of
// tests/support, with the profile categories, play counts, videos and drops
// of discover.json. The suggestion lists are the onboarding area's
// (suggestions.json, which holds the locations as well).
#include "demo/demo_data.h"
#include "demo/demo_library_catalogue.h"
#include "demo/demo_routes.h"

#include "support/discover_routes.h"
#include "support/fake_platform.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

void registerDiscoverRoutes(FakePlatform &platform, DemoData &data)
{
    auto catalogue = std::make_shared<DiscoverCatalogue>();
    catalogue->library = demoLibraryCatalogue();
    catalogue->serveSuggestions = false;
    const QJsonObject discover = data.object("discover");
    catalogue->drops = discover.value("drops").toArray();
    const QJsonObject categories = discover.value("categories").toObject();
    for (auto it = categories.begin(); it != categories.end(); ++it)
        catalogue->categories.insert(it.key(), it.value().toString());
    // The artists map names regions; its listings filter by them.
    const QJsonObject regions = data.object("map_coordinates").value("regions").toObject();
    catalogue->regionOfLocation = [regions](const QString &city) { return regions.value(city).toString(city); };
    const QJsonObject playCounts = discover.value("play_counts").toObject();
    const QJsonArray videos = discover.value("videos").toArray();
    // The library area fills the catalogue after this one registers: the
    // videos and play counts go in with the first request.
    auto applied = std::make_shared<bool>(false);
    catalogue->beforeRequest = [playCounts, videos, applied](DiscoverCatalogue &c) {
        LibraryCatalogue &library = *c.library;
        if (*applied || library.songs.isEmpty())
            return;
        *applied = true;
        for (const QJsonValue &value : videos) {
            const QJsonObject video = value.toObject();
            const qint64 id = video.value("id").toInteger();
            library.videos.insert(id, video);
        }
        for (auto it = playCounts.begin(); it != playCounts.end(); ++it) {
            const qint64 id = it.key().toLongLong();
            if (library.songs.contains(id))
                library.songs[id].insert("playCount", it.value());
        }
    };
    installDiscoverRoutes(platform, catalogue);
}

const DemoRouteArea discoverArea("discover", registerDiscoverRoutes);

} // namespace
