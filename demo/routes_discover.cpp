// Discover: tabs, presets, filters, search and links over the demo's library
// catalogue (shared with the library area) through the discover routes of
// tests/support, with the profile categories, play counts and videos of
// discover.json and the public drops of drops.json (those the drop pages
// open, so a drop found in discover opens). The suggestion lists are the onboarding area's
// (suggestions.json, which holds the locations as well).
#include "demo/demo_data.h"
#include "demo/demo_library_catalogue.h"
#include "demo/demo_routes.h"

#include "support/discover_routes.h"
#include "support/drop_routes.h"
#include "support/fake_platform.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// The discover listing of each public drop of drops.json, live while its sale
// runs; a blank cover is left out (the card then shows its gradient).
QJsonArray demoDropListings(const DemoData &data)
{
    QJsonArray out;
    for (const QJsonValue &value : data.object("drops").value("drops").toArray()) {
        const QJsonObject drop = value.toObject();
        if (drop.value("is_private").toBool())
            continue;
        const QString creator = drop.value("creator_keyword").toString();
        const QJsonObject owner = data.userByKeyword(creator).value_or(QJsonObject());
        const bool live = DropRoutes::isLive(data.loadedAt(), drop);
        QJsonObject listing{{"title", drop.value("name")},
                            {"subtitle", owner.value("name").toString()},
                            {"entity", QJsonObject{{"type", "drop"},
                                                   {"id", drop.value("drop_id")},
                                                   {"slug", drop.value("slug")},
                                                   {"creator_profile_keyword", creator},
                                                   {"is_live", live},
                                                   {"has_active_sales", drop.value("has_active_sales").toBool()}}}};
        const QString cover = drop.value("default_image").toString().trimmed();
        if (!cover.isEmpty()) {
            listing.insert("thumbnail", cover);
            listing.insert("image", cover);
        }
        out.append(listing);
    }
    return out;
}

void registerDiscoverRoutes(FakePlatform &platform, DemoData &data)
{
    auto catalogue = std::make_shared<DiscoverCatalogue>();
    catalogue->library = demoLibraryCatalogue();
    catalogue->serveSuggestions = false;
    const QJsonObject discover = data.object("discover");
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
    const DemoData *demo = &data;
    catalogue->beforeRequest = [playCounts, videos, applied, demo](DiscoverCatalogue &c) {
        // The drops as they stand now (a minting drop may have finished).
        c.drops = demoDropListings(*demo);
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
