// Likes of songs, albums, playlists, profiles and videos.
#include "demo/demo_bearer.h"
#include "demo/demo_data.h"
#include "demo/demo_reply.h"
#include "demo/demo_routes.h"

#include "support/fake_platform.h"

#include <QJsonArray>

namespace {

// Liked items per user ("<target>:<id>"), kept for the run.
const QString kLikes = QStringLiteral("likes");

// The request names the wanted state instead of toggling it: "unfan" is "f" to like and "t" to
// unlike, so sending the same request twice leaves the same list.
ScriptedReply like(DemoData &data, const QJsonObject &user, const RecordedRequest &request)
{
    static const QStringList targets{"song", "album", "playlist", "profile", "video"};
    const QString target = request.field("target");
    const QString id = request.field("id");
    const QString unfan = request.field("unfan");
    bool idOk = false;
    // Only the flag matters; the id stays text, as it becomes part of the stored item.
    id.toLongLong(&idOk);
    if (!targets.contains(target) || !idOk || (unfan != QLatin1String("t") && unfan != QLatin1String("f")))
        return DemoReply::fail(QStringLiteral("Invalid like."));

    QJsonObject all = data.object(kLikes);
    QJsonArray liked = all.value(keywordOf(user)).toArray();
    const QString item = target + QLatin1Char(':') + id;
    // The item is removed in both cases, so liking again cannot add a duplicate. Going backwards
    // keeps the remaining indexes valid after removeAt.
    for (qsizetype i = liked.size() - 1; i >= 0; --i) {
        if (liked.at(i).toString() == item)
            liked.removeAt(i);
    }
    const bool isLiked = unfan == QLatin1String("f");
    if (isLiked)
        liked.append(item);
    // The list and the map are local values, so the change lasts only once both are put back.
    all.insert(keywordOf(user), liked);
    data.setValue(kLikes, all);
    return DemoReply::ok({{"isLiked", isLiked}, {"message", isLiked ? QStringLiteral("Liked") : QStringLiteral("Unliked")}});
}

void registerMusicRoutes(FakePlatform &platform, DemoData &data)
{
    platform.on("POST", "/api/v1/music/actions/like-item",
                withBearerUser(data, [&data](const QJsonObject &user, const RecordedRequest &r) { return like(data, user, r); }));
}

const DemoRouteArea musicArea("music", registerMusicRoutes);

} // namespace
