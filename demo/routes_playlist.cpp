// The user's playlists and server play queue.
#include "demo/demo_bearer.h"
#include "demo/demo_data.h"
#include "demo/demo_reply.h"
#include "demo/demo_routes.h"

#include "support/fake_platform.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

#include <optional>

namespace {

// Play queues per user, kept for the run: lists of {"id", "song"}.
const QString kPlayQueues = QStringLiteral("play_queues");

// Gives the first item with this id. An entry without a whole-number id reads as -1, so it is not
// mistaken for id 0.
std::optional<QJsonObject> byId(const QJsonArray &items, qint64 id)
{
    for (const QJsonValue &item : items) {
        if (item.toObject().value("id").toInteger(-1) == id)
            return item.toObject();
    }
    return std::nullopt;
}

// The songs an entity stands for, in order; none when it is unknown or empty.
QJsonArray songsOf(const DemoData &data, const QString &type, qint64 id)
{
    const QJsonArray songs = data.array("songs");
    QJsonArray out;
    if (type == QLatin1String("song")) {
        // Zero or one song comes back; an unknown id leaves the list empty, which addToQueue
        // reports as nothing to add.
        if (const auto song = byId(songs, id))
            out.append(*song);
        return out;
    }
    if (type == QLatin1String("album") || type == QLatin1String("playlist")) {
        const auto entity = byId(data.array(type == QLatin1String("album") ? "albums" : "playlists"), id);
        if (!entity)
            return out;
        // Keeps the order of the entity's own list and skips ids that have no song, so an album
        // whose songs are all unknown counts as empty.
        for (const QJsonValue &songId : entity->value("song_ids").toArray()) {
            if (const auto song = byId(songs, songId.toInteger(-1)))
                out.append(*song);
        }
        return out;
    }
    if (type == QLatin1String("profile")) {
        const std::optional<QJsonObject> profile = data.userByProfileId(id);
        if (!profile)
            return out;
        // A profile has no song list of its own; its songs are found by artist and come in stored
        // order.
        for (const QJsonValue &song : songs) {
            if (song.toObject().value("artistKeyword") == profile->value("keyword"))
                out.append(song);
        }
    }
    // A type that matches none of the branches also ends here, with an empty list.
    return out;
}

// A user's queue; until it first changes, the one play_queue_seeds.json gives
// (song ids, oldest first).
QJsonArray queueOf(const DemoData &data, const QJsonObject &user)
{
    const QJsonObject queues = data.object(kPlayQueues);
    // Tests whether the key exists, not whether the queue has songs: a queue the user has cleared
    // is stored as an empty array and must not fall back to the seed.
    if (queues.contains(keywordOf(user)))
        return queues.value(keywordOf(user)).toArray();
    QJsonArray seeded;
    qint64 entryId = 1;
    // The count moves on only for songs that exist: seed ids 7, 99, 3 with 99 unknown give entries
    // 1 and 2. The result is not saved here; it is rebuilt alike on each read until setQueue
    // stores a queue.
    for (const QJsonValue &songId : data.object("play_queue_seeds").value(keywordOf(user)).toArray()) {
        if (const auto song = byId(data.array("songs"), songId.toInteger(-1)))
            seeded.append(QJsonObject{{"id", entryId++}, {"song", *song}});
    }
    return seeded;
}

// The queue as the user sees it: each song's "fanned" says whether they like it now.
QJsonArray queueWithLikes(const DemoData &data, const QJsonObject &user)
{
    // Likes are kept as text such as "song:12", so the song's id is put into that form before it
    // is looked up.
    const QJsonArray liked = data.object(QStringLiteral("likes")).value(keywordOf(user)).toArray();
    QJsonArray out;
    for (const QJsonValue &entry : queueOf(data, user)) {
        // The entry's own id stays with the store: the platform sends its song.
        QJsonObject song = entry.toObject().value("song").toObject();
        // Works on a copy made for the reply, so the queue in the store does not carry a like that
        // may have changed since.
        song.insert("fanned", liked.contains(QStringLiteral("song:%1").arg(song.value("id").toInteger())));
        out.append(QJsonObject{{"song", song}});
    }
    return out;
}

// Replaces this user's whole queue and leaves the others' alone. From the first call on, queueOf
// returns the stored queue and no longer the seed.
void setQueue(DemoData &data, const QJsonObject &user, const QJsonArray &queue)
{
    QJsonObject all = data.object(kPlayQueues);
    all.insert(keywordOf(user), queue);
    data.setValue(kPlayQueues, all);
}

// Resolves the item to its songs, numbers them after the existing entries and appends them back to
// front: for songs A, B, C the queue gains C, B, A, which read from the end is A, B, C. A song
// already in the queue gets a further entry.
ScriptedReply addToQueue(DemoData &data, const QJsonObject &user, const RecordedRequest &request)
{
    bool idOk = false;
    const qint64 id = request.field("id").toLongLong(&idOk);
    const QString type = request.field("type");
    if (!idOk)
        return DemoReply::fail(QStringLiteral("Invalid item."));
    const QJsonArray songs = songsOf(data, type, id);
    // An unknown type, an unknown id and an entity without songs all end here, before the queue is
    // touched.
    if (songs.isEmpty())
        return DemoReply::fail(QStringLiteral("There is nothing to add from this %1.").arg(type.isEmpty() ? "item" : type), 404);
    QJsonArray queue = queueOf(data, user);
    // One above the highest entry id in use, not the number of entries, because removals leave
    // gaps. A queue with entries 1 and 4 continues at 5, where counting would give 3 and then
    // clash with 4.
    qint64 nextId = 1;
    for (const QJsonValue &entry : queue)
        nextId = std::max(nextId, entry.toObject().value("id").toInteger() + 1);
    // Newest last: the entity's first song goes in last, so the queue read
    // newest first begins with the entity's songs in their order.
    for (qsizetype i = songs.size() - 1; i >= 0; --i)
        queue.append(QJsonObject{{"id", nextId++}, {"song", songs.at(i)}});
    setQueue(data, user, queue);
    return DemoReply::ok({{"message", QStringLiteral("Added to play queue")}});
}

// Builds the queue anew without the named songs. The ids are song ids, not entry ids, so a song
// queued twice loses both entries. An id that is not in the queue is ignored and the call still
// succeeds.
ScriptedReply removeFromQueue(DemoData &data, const QJsonObject &user, const QStringList &songIds)
{
    if (songIds.isEmpty())
        return DemoReply::fail(QStringLiteral("No songs given."));
    QJsonArray kept;
    for (const QJsonValue &entry : queueOf(data, user)) {
        // The request gives ids as text, so the stored number is turned into text before
        // comparing.
        const QString songId = QString::number(entry.toObject().value("song").toObject().value("id").toInteger());
        if (!songIds.contains(songId))
            kept.append(entry);
    }
    setQueue(data, user, kept);
    return DemoReply::ok({{"message", QStringLiteral("Removed from play queue")}});
}

// "queue_ids": the song ids oldest first, joined by ","; every song of the
// queue must be named once.
ScriptedReply reorderQueue(DemoData &data, const QJsonObject &user, const QString &queueIds)
{
    const QJsonArray queue = queueOf(data, user);
    // Looks entries up by song id as text, the form in which the request names them.
    QHash<QString, QJsonValue> bySong;
    for (const QJsonValue &entry : queue)
        bySong.insert(QString::number(entry.toObject().value("song").toObject().value("id").toInteger()), entry);
    // Skipping empty parts lets a stray comma pass, and makes an empty text match an empty queue.
    const QStringList ids = queueIds.split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Catches a client whose view is out of date: "3,1" is refused when the queue meanwhile holds
    // songs 1, 2 and 3, since storing it would drop song 2.
    if (ids.size() != bySong.size())
        return DemoReply::fail(QStringLiteral("The play queue has changed; reload it."));
    QJsonArray reordered;
    for (const QString &id : ids) {
        const auto entry = bySong.constFind(id.trimmed());
        if (entry == bySong.constEnd())
            return DemoReply::fail(QStringLiteral("The play queue has changed; reload it."));
        // The whole entry is moved, so a song keeps its entry id in the new order.
        reordered.append(*entry);
    }
    // Reached only when the ids were all found; a refusal above leaves the stored order as it was.
    setQueue(data, user, reordered);
    return DemoReply::ok({{"message", QStringLiteral("Play queue reordered")}});
}

// Deletes one of the signed-in user's playlists: "/api/v1/playlist/<id>".
ScriptedReply deletePlaylist(DemoData &data, const QJsonObject &user, const RecordedRequest &request)
{
    static const QString prefix = QStringLiteral("/api/v1/playlist/");
    bool idOk = false;
    // What follows the prefix must be a number as a whole: "12" is accepted, while "12/songs" or
    // nothing fails the parse.
    const qint64 id = request.path.mid(prefix.size()).toLongLong(&idOk);
    QJsonArray kept;
    bool found = false;
    for (const QJsonValue &playlist : data.array("playlists")) {
        // With a malformed id nothing matches, so the loop merely copies and the request ends as
        // not found. Another user's playlist returns at once, before anything is written.
        if (idOk && playlist.toObject().value("id").toInteger(-1) == id) {
            if (playlist.toObject().value("owner_keyword").toString() != keywordOf(user))
                return DemoReply::fail(QStringLiteral("You can only delete your own playlists."), 403);
            found = true;
            continue;
        }
        kept.append(playlist);
    }
    if (!found)
        return DemoReply::fail(QStringLiteral("Playlist not found."), 404);
    // The stored list is replaced only after a playlist was really left out of the copy.
    data.setValue(QStringLiteral("playlists"), kept);
    return DemoReply::ok({{"message", QStringLiteral("Playlist deleted successfully")}});
}

void registerPlaylistRoutes(FakePlatform &platform, DemoData &data)
{
    // Matched by prefix because the id is part of the path; deletePlaylist cuts it out again.
    platform.onPrefix("DELETE", "/api/v1/playlist/",
                      withBearerUser(data, [&data](const QJsonObject &user, const RecordedRequest &r) {
                          return deletePlaylist(data, user, r);
                      }));
    platform.on("GET", "/api/v1/playlist/get-users-playlists",
                withBearerUser(data, [&data](const QJsonObject &user, const RecordedRequest &) {
                    QJsonArray names;
                    for (const QJsonValue &playlist : data.array("playlists")) {
                        // The client gets names alone here, without ids or songs.
                        if (playlist.toObject().value("owner_keyword").toString() == keywordOf(user))
                            names.append(playlist.toObject().value("name"));
                    }
                    return DemoReply::ok({{"playlists", names}});
                }));
    platform.on("GET", "/api/v1/playlist/queue/playlist-queue",
                withBearerUser(data, [&data](const QJsonObject &user, const RecordedRequest &) {
                    // Only this reply uses the view with likes. The handlers that change the queue
                    // start from queueOf, whose entries still have the ids they need.
                    return DemoReply::ok({{"queue", queueWithLikes(data, user)}});
                }));
    platform.on("POST", "/api/v1/playlist/queue/add-item-to-playlist-queue",
                withBearerUser(data, [&data](const QJsonObject &user, const RecordedRequest &r) {
                    return addToQueue(data, user, r);
                }));
    platform.on("POST", "/api/v1/playlist/queue/remove-songs-from-playlist-queue",
                withBearerUser(data, [&data](const QJsonObject &user, const RecordedRequest &r) {
                    // Takes the values of a repeated field, so one request can remove several
                    // songs.
                    return removeFromQueue(data, user, r.fieldValues("songids"));
                }));
    // Saving songs as a playlist is served with the media actions
    // (routes_media_actions.cpp), which merge into a playlist of the same name.
    platform.on("POST", "/api/v1/playlist/queue/clear-playlist-queue",
                withBearerUser(data, [&data](const QJsonObject &user, const RecordedRequest &) {
                    // Stores an empty array where deleting the key would bring the seeded queue
                    // back on the next read.
                    setQueue(data, user, QJsonArray());
                    return DemoReply::ok({{"message", QStringLiteral("Play queue cleared")}});
                }));
    platform.on("POST", "/api/v1/playlist/queue/reorder-playlist-queue",
                withBearerUser(data, [&data](const QJsonObject &user, const RecordedRequest &r) {
                    return reorderQueue(data, user, r.field("queue_ids"));
                }));
    platform.on("POST", "/api/v1/playlist/queue/remove-song-from-playlist-queue",
                withBearerUser(data, [&data](const QJsonObject &user, const RecordedRequest &r) {
                    const QString songId = r.field("songid");
                    // An empty id becomes an empty list so that removeFromQueue refuses it. A list
                    // holding one empty text would match no song and still report success.
                    return removeFromQueue(data, user, songId.isEmpty() ? QStringList() : QStringList{songId});
                }));
}

const DemoRouteArea playlistArea("playlist", registerPlaylistRoutes);

} // namespace
