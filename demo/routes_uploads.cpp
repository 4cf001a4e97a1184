/*
 * Handles uploads from the signed address to the finished record. StorageRoutes does the storing;
 * its song maker drafts a record when an address is asked for, and its stored hook moves that
 * draft into the library catalogue once the file arrives. Covers take a shorter path: they are
 * checked, kept in memory and served back by their path. Drafts, covers and counters are static,
 * so handlers share them without capturing them. The storage object must be built before its
 * presign handlers are fetched and wrapped with the sign-in check.
 */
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
#include <optional>

// The image type of an uploaded cover, told by its first bytes; empty for anything else.
static QByteArray coverImageType(const MultipartPart &part)
{
    // The type is judged from the content alone, so a wrong file name or declared type makes no
    // difference. keepCover also derives the stored file's extension from the result.
    const QByteArray &d = part.data;
    if (d.startsWith("\x89PNG\r\n\x1a\n"))
        return "image/png";
    if (d.startsWith("\xff\xd8\xff"))
        return "image/jpeg";
    if (d.startsWith("GIF87a") || d.startsWith("GIF89a"))
        return "image/gif";
    // RIFF is a container that also holds WAV and AVI files, so the format name at offset 8 must
    // match too. Twelve bytes cover the tag, the four-byte size and that name.
    if (d.size() >= 12 && d.startsWith("RIFF") && d.mid(8, 4) == "WEBP")
        return "image/webp";
    return QByteArray();
}

// Uploads: presigned storage (single and multipart), the song records made at
// presign time, covers, proof-of-rights documents and the gallery. Two sizes
// show the failure paths: a file of 12 announced megabytes has its completion
// refused, one of 17 gets 403 from storage at its second part, one of 23
// waits at its second part until the client gives it up. A song whose
// file is stored joins its artist's library, still processing.
static void registerUploadRoutes(FakePlatform &platform, DemoData &data)
{
    StorageRoutes::Options options;
    // An empty result lets the completion go ahead; a text refuses it with that message.
    options.refuseCompletionFor = [](qint64 megabytes) -> std::optional<QString> {
        if (megabytes == 12)
            return QStringLiteral("The upload could not be completed");
        return std::nullopt;
    };
    // The result is the number of the part to refuse, with 0 for none, as the parts of a multipart
    // upload are numbered from 1.
    options.forbiddenPartFor = [](qint64 megabytes) { return megabytes == 17 ? 2 : 0; };
    // One of 23 stays in progress: its second part is never answered.
    options.stalledPartFor = [](qint64 megabytes) { return megabytes == 23 ? 2 : 0; };
    // The demo serves for the life of the program.
    static std::unique_ptr<StorageRoutes> storage;
    storage = std::make_unique<StorageRoutes>(platform, options);
    // Song records made at presign time, by object name, until their file is stored.
    struct PendingSong {
        // The record as answered at presign time, with its artist beside it so the stored hook can
        // tell whose library to extend.
        QJsonObject song;
        QString artistKeyword;
    };
    static QHash<QString, PendingSong> pending;
    static qint64 nextSongId = 9801;
    // Drafts belong to the storage object just replaced, so they are dropped. The id counter is
    // left running, so a later registration does not hand out an id again.
    pending.clear();
    storage->setSongMaker([&data](const RecordedRequest &request, const QString &objectName) {
        // The name up to its first dot: "ab12cd34ef.mp3" gives "ab12cd34ef", and its last six
        // characters make the title "New upload cd34ef".
        const QString stem = objectName.section(QLatin1Char('.'), 0, 0);
        QJsonObject song{{"id", nextSongId++},     {"title", QStringLiteral("New upload ") + stem.right(6)},
                         {"is_own_song", true},    {"processing", true},
                         {"path", QString()},      {"artwork", QString()},
                         {"length", 0},            {"playCount", 0},
                         {"gate_denied", false}};
        if (request.hasQuery(QStringLiteral("albumid")))
            song.insert(QStringLiteral("album"), request.queryValue(QStringLiteral("albumid")));
        // The user is looked up here because the song maker is given only the request. Without one
        // the keyword stays empty, and the stored hook later discards the draft.
        const std::optional<QJsonObject> user = data.bearerUser(request);
        const QString keyword = user ? keywordOf(*user) : QString();
        song.insert("artistKeyword", keyword);
        // Kept last, since the draft is a copy: a field added to the song after this would reach
        // the client but not the library.
        pending.insert(objectName, PendingSong{song, keyword});
        return song;
    });
    storage->setStoredHook([&data](const StorageRoutes::StoredObject &object) {
        const auto it = pending.constFind(object.name);
        // Objects with no draft, such as files that are not songs, need nothing more.
        if (it == pending.cend())
            return;
        // Copied before the erase, which makes the iterator invalid. Erasing also means that a
        // second report for the same object finds no draft and cannot add the song twice.
        const PendingSong added = *it;
        pending.erase(it);
        if (added.artistKeyword.isEmpty())
            return;
        LibraryCatalogue &catalogue = *demoLibraryCatalogue();
        const qint64 id = added.song.value("id").toInteger();
        // The song goes into the catalogue under its id, and the artist's library lists only that
        // id, at the front so the newest upload comes first. The square brackets create the
        // library or its list if the artist has none yet.
        catalogue.songs.insert(id, added.song);
        QJsonArray &songs = catalogue.libraries[added.artistKeyword][QStringLiteral("songs")];
        songs.prepend(id);
        demoAddUploadedSong(data, added.artistKeyword, id, added.song.value("album").toString());
    });
    // Storage answers whoever holds the signed address; the platform's own
    // routes want the signed-in user. Gallery photos are kept by the profile pages.
    const auto withUser = [&data](const char *message, QStringList required) {
        return withBearerUser(data, [message, required](const QJsonObject &, const RecordedRequest &request) {
            // The fields are checked in the order given, and the first empty one is named in the
            // refusal. Routes made this way only check and confirm; they store nothing.
            for (const QString &field : required) {
                if (request.field(field).isEmpty())
                    return DemoReply::fail(QStringLiteral("Missing ") + field);
            }
            return DemoReply::ok({{"message", QString::fromUtf8(message)}});
        });
    };
    // Fetched after the storage object is built and before the path is registered again, so the
    // wrapper adds the sign-in check in front of the storage's own handler.
    const auto presign = platform.handler("GET", QStringLiteral("/api/v1/s3/s3-signed-request"));
    platform.on("GET", QStringLiteral("/api/v1/s3/s3-signed-request"),
                withBearerUser(data, [presign](const QJsonObject &, const RecordedRequest &r) { return presign(r); }));
    const auto presignSong = platform.handler("GET", QStringLiteral("/api/v1/s3/s3-signed-request-for-song-upload"));
    platform.on("GET", QStringLiteral("/api/v1/s3/s3-signed-request-for-song-upload"),
                withBearerUser(data, [presignSong](const QJsonObject &, const RecordedRequest &r) { return presignSong(r); }));

    // Cover images of songs and albums: kept for the run and served back, so
    // the rows and album heads show them once read again.
    static QHash<QString, QPair<QByteArray, QByteArray>> covers; // path -> content type, bytes
    // The counter goes on when the covers are cleared, so each kept cover gets a new path, and a
    // client that cached an earlier picture does not show it for the new one.
    static int nextCover = 1;
    covers.clear();
    // Checks a cover sent for one of the user's own songs or albums (`records`)
    // and keeps it under `folder`; the refusal when it cannot be kept.
    const auto keepCover = [](const QJsonObject &user, const RecordedRequest &request, const QString &idField,
                              const QHash<qint64, QJsonObject> &records, const QString &noun, const QString &folder,
                              qint64 *id, QString *path) -> std::optional<ScriptedReply> {
        // The file is checked first, then that the record exists, then that it belongs to the
        // user. id and path are filled for the caller, who may use them only when no refusal comes
        // back.
        const MultipartPart cover = request.part(QStringLiteral("cover_file"));
        if (!cover.isFile() || cover.data.isEmpty())
            return DemoReply::fail(QStringLiteral("Missing cover_file"));
        const QByteArray type = coverImageType(cover);
        if (type.isEmpty())
            return DemoReply::fail(QStringLiteral("The cover must be a PNG, JPEG, GIF or WebP image."));
        bool idOk = false;
        *id = request.field(idField).toLongLong(&idOk);
        // Text that is not a number is answered like an unknown id, with 404.
        if (!idOk || !records.contains(*id))
            return DemoReply::fail(noun + QStringLiteral(" not found."), 404);
        if (records.value(*id).value("artistKeyword").toString() != keywordOf(user))
            return DemoReply::fail(QStringLiteral("You can only change the cover of your own %1s.").arg(noun.toLower()), 403);
        *path = QStringLiteral("/media/uploads/%1/%2-%3.%4").arg(folder).arg(*id).arg(nextCover++).arg(QString::fromLatin1(type.mid(6)));
        // The path is built from the record's id, the counter and the type without its "image/"
        // part: the first PNG for song 9801 becomes "/media/uploads/song-covers/9801-1.png". An
        // earlier cover of the same song keeps its own path and is still served.
        covers.insert(*path, qMakePair(type, cover.data));
        return std::nullopt;
    };
    platform.on("POST", "/api/v1/dashboard/music/song-cover-image",
                withBearerUser(data, [&data, keepCover](const QJsonObject &user, const RecordedRequest &request) {
                    LibraryCatalogue &catalogue = *demoLibraryCatalogue();
                    qint64 id = 0;
                    QString path;
                    if (const std::optional<ScriptedReply> refused = keepCover(user, request, QStringLiteral("songid"), catalogue.songs,
                                                                              QStringLiteral("Song"), QStringLiteral("song-covers"), &id, &path))
                        return *refused;
                    // Written only after keepCover has accepted the file, so a refused upload
                    // leaves the song's present artwork in place.
                    catalogue.songs[id].insert(QStringLiteral("artwork"), path);
                    // The player and the song pages read the demo's own song records.
                    QJsonArray songs = data.array("songs");
                    for (qsizetype i = 0; i < songs.size(); ++i) {
                        QJsonObject song = songs.at(i).toObject();
                        // The default of -1 keeps a record without a numeric id from being taken
                        // for a match.
                        if (song.value("id").toInteger(-1) == id) {
                            song.insert(QStringLiteral("artwork"), path);
                            songs.replace(i, song);
                        }
                    }
                    data.setValue(QStringLiteral("songs"), songs);
                    return DemoReply::ok({{"message", QStringLiteral("Cover image uploaded")}});
                }));
    // Works like the song cover route but changes only the catalogue's album, under full_cover;
    // there is no second record to keep in step.
    platform.on("POST", "/api/v1/dashboard/music/album-cover-image",
                withBearerUser(data, [keepCover](const QJsonObject &user, const RecordedRequest &request) {
                    LibraryCatalogue &catalogue = *demoLibraryCatalogue();
                    qint64 id = 0;
                    QString path;
                    if (const std::optional<ScriptedReply> refused = keepCover(user, request, QStringLiteral("albumid"), catalogue.albums,
                                                                              QStringLiteral("Album"), QStringLiteral("album-covers"), &id, &path))
                        return *refused;
                    catalogue.albums[id].insert(QStringLiteral("full_cover"), path);
                    return DemoReply::ok({{"message", QStringLiteral("Album cover uploaded")}});
                }));
    for (const QString &folder : {QStringLiteral("/media/uploads/song-covers/"), QStringLiteral("/media/uploads/album-covers/")}) {
        // Served without a sign-in check, as image requests made by a page usually carry no bearer
        // token. The full path is the key, so an address under the folder that was never issued
        // gives 404.
        platform.onPrefix("GET", folder, [](const RecordedRequest &request) {
            const auto it = covers.constFind(request.path);
            if (it == covers.cend())
                return ScriptedReply::text("Not found", 404, "text/plain");
            return ScriptedReply::text(it->second, 200, it->first);
        });
    }
    // Removing a song's cover image or video: the song shows its default look again.
    for (const bool video : {false, true}) {
        // Both routes share one handler body; the flag chooses the path, the field to clear and
        // the message.
        const QString prefix = video ? QStringLiteral("/api/v1/dashboard/music/song-cover-video/")
                                     : QStringLiteral("/api/v1/dashboard/music/song-cover-image/");
        platform.onPrefix("DELETE", prefix, withBearerUser(data, [&data, prefix, video](const QJsonObject &user, const RecordedRequest &request) {
                              LibraryCatalogue &catalogue = *demoLibraryCatalogue();
                              bool idOk = false;
                              const qint64 id = request.path.mid(prefix.size()).toLongLong(&idOk);
                              if (!idOk || !catalogue.songs.contains(id))
                                  return DemoReply::fail(QStringLiteral("Song not found."), 404);
                              // Checked after the song is known to exist, so an unknown id gives
                              // 404 and another artist's song gives 403.
                              if (catalogue.songs.value(id).value("artistKeyword").toString() != keywordOf(user))
                                  return DemoReply::fail(QStringLiteral("You can only change the cover of your own songs."), 403);
                              const QString key = video ? QStringLiteral("video_artwork") : QStringLiteral("artwork");
                              // The field is emptied rather than removed, so readers still find
                              // the key. The demo's song records below must be cleared as well, or
                              // the player would go on showing the old cover.
                              catalogue.songs[id].insert(key, QString());
                              QJsonArray songs = data.array("songs");
                              for (qsizetype i = 0; i < songs.size(); ++i) {
                                  QJsonObject song = songs.at(i).toObject();
                                  if (song.value("id").toInteger(-1) == id) {
                                      song.insert(key, QString());
                                      songs.replace(i, song);
                                  }
                              }
                              data.setValue(QStringLiteral("songs"), songs);
                              return DemoReply::ok({{"message", video ? QStringLiteral("Cover video deleted")
                                                                      : QStringLiteral("Cover image deleted")}});
                          }));
    }
    // The required fields differ by route: the two cover routes need the record's id beside the
    // address, while the gallery routes need only the video.
    platform.on("POST", "/api/v1/dashboard/music/song-cover-video", withUser("Cover video added", {"video_url", "songid"}));
    platform.on("POST", "/api/v1/dashboard/music/album-cover-video", withUser("Cover video added", {"video_url", "albumid"}));
    platform.on("POST", "/api/v1/song/song-proof-of-rights",
                withUser("Documents saved", {"songId", "proofOfRightsDocuments"}));
    platform.on("POST", "/api/v1/dashboard/profile/add-video-url-to-gallery", withUser("Video added", {"video_url"}));
    platform.on("POST", "/api/v1/dashboard/profile/add-youtube-video-to-gallery", withUser("Video added", {"video_id"}));
}

// Static, so the area is registered by its constructor before main runs, while the routes
// themselves are set up when the function is called with a platform and data.
static const DemoRouteArea uploadsArea("uploads", registerUploadRoutes);
