#include "demo/demo_bearer.h"
#include "demo/demo_data.h"
#include "demo/demo_reply.h"
#include "demo/demo_routes.h"

#include "support/fake_platform.h"
#include "support/storage_routes.h"

#include <QJsonObject>

#include <memory>

// Uploads: presigned storage (single and multipart), the song records made at
// presign time, covers, proof-of-rights documents and the gallery. Two sizes
// show the failure paths: a file of 12 announced megabytes has its completion
// refused, one of 17 gets 403 from storage at its second part.
static void registerUploadRoutes(FakePlatform &platform, DemoData &data)
{
    StorageRoutes::Options options;
    options.refuseCompletionFor = [](qint64 megabytes) -> std::optional<QString> {
        if (megabytes == 12)
            return QStringLiteral("The upload could not be completed");
        return std::nullopt;
    };
    options.forbiddenPartFor = [](qint64 megabytes) { return megabytes == 17 ? 2 : 0; };
    // The demo serves for the life of the program.
    static std::unique_ptr<StorageRoutes> storage;
    storage = std::make_unique<StorageRoutes>(platform, options);
    storage->setSongMaker([](const RecordedRequest &request, const QString &objectName) {
        QJsonObject song{{"title", objectName}, {"is_own_song", true}};
        if (request.hasQuery(QStringLiteral("albumid")))
            song.insert(QStringLiteral("album"), request.queryValue(QStringLiteral("albumid")));
        return song;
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
