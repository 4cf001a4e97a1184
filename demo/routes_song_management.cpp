#include "demo/demo_bearer.h"
#include "demo/demo_data.h"
#include "demo/demo_library_catalogue.h"
#include "demo/demo_routes.h"

#include "support/fake_platform.h"
#include "support/song_management_routes.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <memory>

// A song owner's management: the demo artist's songs with their metadata,
// collaborators, custom splits, stream options, promotion and listens
// (data/song_management.json), and the artist agreement.
static void registerSongManagementRoutes(FakePlatform &platform, DemoData &data)
{
    // The demo serves for the life of the program.
    static std::unique_ptr<SongManagementRoutes> routes;
    const QString songPath = QStringLiteral("/api/v1/dashboard/music/song/");
    // The media area's song route keeps its privacy and ownership rules.
    const FakePlatform::Handler earlier = platform.handlerReaching("GET", songPath + QLatin1Char('0'));
    routes = std::make_unique<SongManagementRoutes>(
        platform, data.object(QStringLiteral("song_management")),
        [](qint64 songId, const QString &viewer) { return demoLibraryCatalogue()->songListing(songId, viewer); },
        [&data](const RecordedRequest &request) -> std::optional<QString> {
            const std::optional<QJsonObject> user = data.bearerUser(request);
            if (!user)
                return std::nullopt;
            return keywordOf(*user);
        });
    // An accepted agreement is kept where the profile reads it, so the
    // profile says signed from then on and shows the address.
    const QString agreementPath = QStringLiteral("/api/v1/dashboard/music/save-artist-agreement");
    const FakePlatform::Handler save = platform.handler("POST", agreementPath);
    platform.on("POST", agreementPath, [save, &data](const RecordedRequest &request) {
        const ScriptedReply answer = save(request);
        const std::optional<QJsonObject> user = data.bearerUser(request);
        if (answer.status != 200 || !user
            || QJsonDocument::fromJson(answer.body).object().value(QLatin1String("success")) != QJsonValue(true))
            return answer;
        QJsonObject agreements = data.object(QStringLiteral("artist_agreements"));
        agreements.insert(keywordOf(*user), routes->agreement(keywordOf(*user)));
        data.setValue(QStringLiteral("artist_agreements"), agreements);
        return answer;
    });
    // The own music read lists the collaboration requests addressed to the
    // user; their web addresses name this platform.
    const QString musicPath = QStringLiteral("/api/v1/dashboard/music/user-music");
    const FakePlatform::Handler music = platform.handler("GET", musicPath);
    if (music) {
        const QString origin = platform.origin();
        platform.on("GET", musicPath, [music, origin, &data](const RecordedRequest &request) {
            const ScriptedReply answer = music(request);
            const std::optional<QJsonObject> user = data.bearerUser(request);
            QJsonObject body = QJsonDocument::fromJson(answer.body).object();
            if (answer.status != 200 || !user || body.value(QLatin1String("success")) != QJsonValue(true))
                return answer;
            const QJsonObject lists = routes->collaborationLists(keywordOf(*user));
            for (auto it = lists.begin(); it != lists.end(); ++it) {
                QJsonArray rows;
                for (const QJsonValue &row : it.value().toArray()) {
                    QJsonObject c = row.toObject();
                    for (const char *key : {"song_url", "artist_url"}) {
                        if (c.contains(QLatin1String(key)))
                            c.insert(QLatin1String(key), c.value(QLatin1String(key)).toString().replace(
                                                             QLatin1String("{origin}"), origin));
                    }
                    rows << c;
                }
                body.insert(it.key(), rows);
            }
            return ScriptedReply::json(body);
        });
    }
    if (!earlier)
        return;
    platform.onPrefix("GET", songPath, [earlier, songPath](const RecordedRequest &request) {
        const ScriptedReply answer = earlier(request);
        const QJsonObject body = QJsonDocument::fromJson(answer.body).object();
        if (answer.status != 200 || body.value(QLatin1String("success")) != QJsonValue(true))
            return answer;
        const qint64 id = request.path.mid(songPath.size()).toLongLong();
        QJsonObject reply = body;
        reply.insert(QStringLiteral("song"), routes->withManagementFields(id, body.value(QLatin1String("song")).toObject()));
        return ScriptedReply::json(reply);
    });
}

// After the library, whose catalogue lists the songs.
static const DemoRouteArea songManagementArea("song_management", registerSongManagementRoutes);
