// Minting: the create-drop form, locked files and the profile's online
// songs (tests/support/minting_routes.h) over drops.json and songs.json; a
// drop made here shows on its drop page at once.
#include "demo/demo_data.h"
#include "demo/demo_routes.h"

#include "support/minting_routes.h"

#include <QJsonArray>

namespace {

// What storage holds is not kept by the demo: an uploaded picture reads
// back as a one-pixel image, anything else as a few bytes of its type.
ScriptedReply uploadedObject(const RecordedRequest &request)
{
    static const QByteArray pixel = QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==");
    const QString path = request.path.toLower();
    if (path.endsWith(QLatin1String(".png")) || path.endsWith(QLatin1String(".jpg")) || path.endsWith(QLatin1String(".jpeg"))
        || path.endsWith(QLatin1String(".gif")))
        return ScriptedReply::text(pixel, 200, "image/png");
    return ScriptedReply::text(QByteArray(16, '\0'), 200, "application/octet-stream");
}

void registerMintingRoutes(FakePlatform &platform, DemoData &data)
{
    DropCatalogue catalogue;
    catalogue.read = [&data] { return data.object("drops"); };
    catalogue.write = [&data](const QJsonObject &value) { data.setValue("drops", value); };
    catalogue.viewer = [&data](const RecordedRequest &request) { return data.bearerUser(request); };
    catalogue.userByKeyword = [&data](const QString &keyword) { return data.userByKeyword(keyword); };
    catalogue.epoch = data.loadedAt();
    MintingRoutes::installAll(platform, catalogue, [&data](const QString &keyword) {
        QJsonArray songs;
        for (const QJsonValue &v : data.array("songs")) {
            const QJsonObject song = v.toObject();
            if (song.value("artistKeyword").toString() == keyword)
                songs.append(QJsonObject{{"id", song.value("id")}, {"title", song.value("title")}, {"path", song.value("path")}});
        }
        return songs;
    });
    platform.onPrefix("GET", QStringLiteral("/media/uploads/"), uploadedObject);

    // The seeded collectibles keep the market's songs; a tier minted here
    // has the songs it came with.
    const auto marketSongs = platform.handler("GET", QStringLiteral("/api/v1/nft/nft-songs"));
    platform.on("GET", QStringLiteral("/api/v1/nft/nft-songs"), [&data, marketSongs](const RecordedRequest &r) {
        if (marketSongs) {
            ScriptedReply known = marketSongs(r);
            if (known.status == 200)
                return known;
        }
        const QString token = r.queryValue(QStringLiteral("token_id"));
        for (const QJsonValue &v : data.object("drops").value(QStringLiteral("drop_tiers")).toArray()) {
            const QJsonObject tier = v.toObject();
            if (tier.value(QStringLiteral("token_id")).toString() != token || !tier.contains(QStringLiteral("songs")))
                continue;
            QJsonArray songs;
            for (const QJsonValue &song : tier.value(QStringLiteral("songs")).toArray())
                songs.append(QJsonObject{{"song", QJsonObject{{"title", song.toObject().value("title")}, {"subtitle", ""}}},
                                         {"song_metadata_url", ""}});
            return ScriptedReply::json(QJsonObject{{"success", true}, {"songs", songs}});
        }
        return ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Collectible not found."}}, 404);
    });
}

const DemoRouteArea mintingArea("minting", registerMintingRoutes);

} // namespace
