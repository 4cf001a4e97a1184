// Reviews, song and album management, song reports and saving songs into a
// playlist: the media routes of the local platforms
// (tests/support/media_routes.h) over the demo data set. The playable songs
// that saving asks for come from the player's area.
#include "demo/demo_data.h"
#include "demo/demo_routes.h"

#include "support/fake_platform.h"
#include "support/media_routes.h"

namespace {

void registerMediaActionRoutes(FakePlatform &platform, DemoData &data)
{
    MediaCatalogue catalogue;
    catalogue.read = [&data](const QString &name) { return data.value(name); };
    catalogue.write = [&data](const QString &name, const QJsonValue &value) { data.setValue(name, value); };
    catalogue.viewer = [&data](const RecordedRequest &request) { return data.bearerUser(request); };
    MediaRoutes::installReviews(platform, catalogue);
    MediaRoutes::installSongManagement(platform, catalogue);
    MediaRoutes::installSaveToPlaylist(platform, catalogue);
}

const DemoRouteArea mediaActionsArea("media_actions", registerMediaActionRoutes);

} // namespace
