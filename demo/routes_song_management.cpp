#include "demo/demo_bearer.h"
#include "demo/demo_data.h"
#include "demo/demo_library_catalogue.h"
#include "demo/demo_routes.h"

#include "support/fake_platform.h"
#include "support/song_management_routes.h"

#include <memory>

// A song owner's management: the demo artist's songs with their metadata,
// collaborators, custom splits, stream options, promotion and listens
// (data/song_management.json), and the artist agreement.
static void registerSongManagementRoutes(FakePlatform &platform, DemoData &data)
{
    // The demo serves for the life of the program.
    static std::unique_ptr<SongManagementRoutes> routes;
    routes = std::make_unique<SongManagementRoutes>(
        platform, data.object(QStringLiteral("song_management")),
        [](qint64 songId, const QString &viewer) { return demoLibraryCatalogue()->songListing(songId, viewer); },
        [&data](const RecordedRequest &request) -> std::optional<QString> {
            const std::optional<QJsonObject> user = data.bearerUser(request);
            if (!user)
                return std::nullopt;
            return keywordOf(*user);
        });
}

// After the library, whose catalogue lists the songs.
static const DemoRouteArea songManagementArea("song_management", registerSongManagementRoutes);
