#include "demo/demo_bearer.h"
#include "demo/demo_data.h"
#include "demo/demo_library_catalogue.h"
#include "demo/demo_reply.h"
#include "demo/demo_routes.h"

#include "support/fake_platform.h"
#include "support/storage_routes.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

#include <memory>

// Uploads: presigned storage (single and multipart), the song records made at
// presign time, covers, proof-of-rights documents and the gallery. Two sizes
// show the failure paths: a file of 12 announced megabytes has its completion
// refused, one of 17 gets 403 from storage at its second part, one of 23
// waits at its second part until the client gives it up. A song whose
// file is stored joins its artist's library, still processing.
static void registerUploadRoutes(FakePlatform &platform, DemoData &data)
{
    StorageRoutes::Options options;
    options.refuseCompletionFor = [](qint64 megabytes) -> std::optional<QString> {
        if (megabytes == 12)
            return QStringLiteral("The upload could not be completed");
        return std::nullopt;
    };
    options.forbiddenPartFor = [](qint64 megabytes) { return megabytes == 17 ? 2 : 0; };
    // One of 23 stays in progress: its second part is never answered.
    options.stalledPartFor = [](qint64 megabytes) { return megabytes == 23 ? 2 : 0; };
    // The demo serves for the life of the program.
    static std::unique_ptr<StorageRoutes> storage;
    storage = std::make_unique<StorageRoutes>(platform, options);
    // Song records made at presign time, by object name, until their file is stored.
    struct PendingSong {
        QJsonObject song;
        QString artistKeyword;
    };
    static QHash<QString, PendingSong> pending;
    static qint64 nextSongId = 9801;
    pending.clear();
    storage->setSongMaker([&data](const RecordedRequest &request, const QString &objectName) {
        const QString stem = objectName.section(QLatin1Char('.'), 0, 0);
        QJsonObject song{{"id", nextSongId++},     {"title", QStringLiteral("New upload ") + stem.right(6)},
                         {"is_own_song", true},    {"processing", true},
                         {"path", QString()},      {"artwork", QString()},
                         {"length", 0},            {"playCount", 0},
                         {"gate_denied", false}};
        if (request.hasQuery(QStringLiteral("albumid")))
            song.insert(QStringLiteral("album"), request.queryValue(QStringLiteral("albumid")));
        const std::optional<QJsonObject> user = data.bearerUser(request);
        const QString keyword = user ? keywordOf(*user) : QString();
        song.insert("artistKeyword", keyword);
        pending.insert(objectName, PendingSong{song, keyword});
        return song;
    });
    storage->setStoredHook([](const StorageRoutes::StoredObject &object) {
        const auto it = pending.constFind(object.name);
        if (it == pending.cend())
            return;
        const PendingSong added = *it;
        pending.erase(it);
        if (added.artistKeyword.isEmpty())
            return;
        LibraryCatalogue &catalogue = *demoLibraryCatalogue();
        const qint64 id = added.song.value("id").toInteger();
        catalogue.songs.insert(id, added.song);
        QJsonArray &songs = catalogue.libraries[added.artistKeyword][QStringLiteral("songs")];
        songs.prepend(id);
    });
    // Storage answers whoever holds the signed address; the platform's own
    // routes want the signed-in user. Gallery photos are kept by the profile pages.
    const auto withUser = [&data](const char *message, QStringList required) {
        return withBearerUser(data, [message, required](const QJsonObject &, const RecordedRequest &request) {
            for (const QString &field : required) {
                if (request.field(field).isEmpty())
                    return DemoReply::fail(QStringLiteral("Missing ") + field);
            }
            return DemoReply::ok({{"message", QString::fromUtf8(message)}});
        });
    };
    const auto presign = platform.handler("GET", QStringLiteral("/api/v1/s3/s3-signed-request"));
    platform.on("GET", QStringLiteral("/api/v1/s3/s3-signed-request"),
                withBearerUser(data, [presign](const QJsonObject &, const RecordedRequest &r) { return presign(r); }));
    const auto presignSong = platform.handler("GET", QStringLiteral("/api/v1/s3/s3-signed-request-for-song-upload"));
    platform.on("GET", QStringLiteral("/api/v1/s3/s3-signed-request-for-song-upload"),
                withBearerUser(data, [presignSong](const QJsonObject &, const RecordedRequest &r) { return presignSong(r); }));

    platform.on("POST", "/api/v1/dashboard/music/song-cover-image", withUser("Cover image uploaded", {"cover_file", "songid"}));
    platform.on("POST", "/api/v1/dashboard/music/album-cover-image", withUser("Cover image uploaded", {"cover_file", "albumid"}));
    platform.on("POST", "/api/v1/dashboard/music/song-cover-video", withUser("Cover video added", {"video_url", "songid"}));
    platform.on("POST", "/api/v1/dashboard/music/album-cover-video", withUser("Cover video added", {"video_url", "albumid"}));
    platform.on("POST", "/api/v1/song/song-proof-of-rights",
                withUser("Documents saved", {"songId", "proofOfRightsDocuments"}));
    platform.on("POST", "/api/v1/dashboard/profile/add-video-url-to-gallery", withUser("Video added", {"video_url"}));
    platform.on("POST", "/api/v1/dashboard/profile/add-youtube-video-to-gallery", withUser("Video added", {"video_id"}));
}

static const DemoRouteArea uploadsArea("uploads", registerUploadRoutes);
