/*
 * Answers the client's player requests from in-memory data, so a test steers replies by changing
 * that data. install() binds handlers to routes on the FakePlatform; each handler reads the data
 * when a request arrives, so later changes take effect without a new install(). Writes feed later
 * reads: queue edits show in the next queue fetch, and accepted play ends lower the balance that
 * later replies report. clear() restores the starting data but leaves the routes alone. The
 * handlers hold a pointer to this object, so it must outlive its routes.
 */
#include "support/player_test_platform.h"

#include "common/services/endpoints.h"

#include <QJsonArray>
#include <QUrl>

namespace {

// Sets "success" last, so a "success" key already in `body` is replaced by true.
ScriptedReply ok(QJsonObject body = {})
{
    body.insert(QStringLiteral("success"), true);
    return ScriptedReply::json(body);
}

ScriptedReply fail(const QString &message, int status)
{
    return ScriptedReply::json(QJsonObject{{"success", false}, {"message", message}}, status);
}

// Returns 0 when the text is no number, which could pass for an id, so callers must test `ok`
// before acting on the result.
qint64 idOf(const QString &text, bool *ok) { return text.toLongLong(ok); }

} // namespace

// Keeps only the path of an endpoint URL, dropping scheme, host and query, because routes are
// registered and requests counted by path.
QString PlayerTestPlatform::path(const QString &endpoint)
{
    return QUrl(endpoint).path();
}

QJsonObject PlayerTestPlatform::makeSong(qint64 id, const QJsonObject &extra)
{
    QJsonObject song{
        {"id", id},
        {"title", QStringLiteral("Song %1").arg(id)},
        {"artistName", QStringLiteral("Artist")},
        {"artistKeyword", QStringLiteral("artist")},
        {"path", QStringLiteral("https://media.test/song-%1.wav").arg(id)},
        {"artwork", ""},
        {"gate_denied", false},
        {"first_stream_options", "paid"},
        {"download_type", "paid"},
        {"vidovor7", false},
    };
    // Inserting after the defaults lets a key in `extra` replace the default of the same name as
    // well as add new ones.
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
        song.insert(it.key(), it.value());
    return song;
}

void PlayerTestPlatform::addSongs(const QList<qint64> &ids)
{
    for (qint64 id : ids)
        songs.insert(id, makeSong(id));
}

void PlayerTestPlatform::clear()
{
    songs.clear();
    albums.clear();
    profiles.clear();
    playlists.clear();
    radio.clear();
    savedQueues.clear();
    holdReorders = false;
    refuseReorders = false;
    serverQueue.clear();
    profileMaps.clear();
    // PlayerFixture::begin() stores "listener" as the signed-in user's profile keyword, so this
    // map must exist under that key for the user's own profile to be found.
    profileMaps.insert(QStringLiteral("listener"),
                       QJsonObject{{"title", "Listener"},
                                   {"own", true},
                                   {"has_songs", false},
                                   {"entity", QJsonObject{{"type", "profile"}, {"id", 901}, {"keyword", "listener"},
                                                          {"has_music", false}, {"account_type", "listener"}}},
                                   {"tabs", QJsonObject{{"reviews_tab", true}, {"playlists_tab", true},
                                                        {"fandlib_empty", true}}}});
    // These values repeat the member initialisers in the header, so a cleared object equals a
    // fresh one; change both together. PlayerFixture::begin() copies them into WalletState right
    // after clear().
    balanceUnits = 100000000000;
    unpaidUnits = 0;
    plimPerMinute = 0.05;
    refusedSongs.clear();
    refusedListenEndSongs.clear();
    acceptedListenEnds.clear();
    nextListenId = 9001;
    videos.clear();
    refuseVideoStarts = false;
    videoPlays.clear();
    acceptedVideoPlayEnds.clear();
}

// Keeps the order of `ids` and skips those without a song, so a list may name songs a test never
// added.
QJsonArray PlayerTestPlatform::songsOf(const QList<qint64> &ids) const
{
    QJsonArray out;
    for (qint64 id : ids) {
        if (songs.contains(id))
            out.append(songs.value(id));
    }
    return out;
}

// An unknown type or id gives an empty list. Album, profile and playlist ids come back as stored,
// without a check that their songs exist; only a single song is checked.
QList<qint64> PlayerTestPlatform::entitySongIds(const QString &type, qint64 id) const
{
    if (type == QLatin1String("album"))
        return albums.value(id);
    if (type == QLatin1String("profile"))
        return profiles.value(id);
    if (type == QLatin1String("playlist"))
        return playlists.value(id);
    if (type == QLatin1String("song") && songs.contains(id))
        return {id};
    return {};
}

void PlayerTestPlatform::install()
{
    FakePlatform &p = m_platform;

    p.on("GET", path(ProfileEndpoints::getProfileByKeyword()), [this](const RecordedRequest &r) {
        const QString keyword = r.queryValue(QStringLiteral("keyword"));
        if (!profileMaps.contains(keyword))
            return fail(QStringLiteral("Profile not found."), 404);
        return ok(QJsonObject{{"profile", profileMaps.value(keyword)}});
    });
    p.on("GET", path(PlaylistEndpoints::getPlayQueue()), [this](const RecordedRequest &) {
        QJsonArray entries;
        // Unlike songsOf(), this keeps an entry for an id that has no song, with an empty map as
        // its "song".
        for (qint64 id : serverQueue)
            entries.append(QJsonObject{{"song", songs.value(id)}});
        return ok({{"queue", entries}});
    });
    p.on("POST", path(PlaylistEndpoints::addItemToPlayQueue()), [this](const RecordedRequest &r) {
        bool idOk = false;
        const qint64 id = idOf(r.field("id"), &idOk);
        const QList<qint64> ids = entitySongIds(r.field("type"), id);
        if (!idOk || ids.isEmpty())
            return fail(QStringLiteral("Nothing to add."), 404);
        // The entity's songs lead the queue the client reads back (newest
        // first), in their order.
        for (qint64 songId : ids)
            serverQueue.removeAll(songId);
        // Appending backwards puts the entity's first song at the newest end. With queue 1, 2, 3
        // and album 4, 2, the removal leaves 1, 3 and this makes 1, 3, 2, 4, which the client
        // shows as 4, 2, 3, 1.
        for (qsizetype i = ids.size() - 1; i >= 0; --i)
            serverQueue.append(ids.at(i));
        return ok({{"message", "Added to play queue"}});
    });
    p.on("POST", path(PlaylistEndpoints::removeSongFromPlayQueue()), [this](const RecordedRequest &r) {
        bool idOk = false;
        const qint64 id = idOf(r.field("songid"), &idOk);
        if (!idOk || !serverQueue.contains(id))
            return fail(QStringLiteral("Not in the play queue."), 404);
        serverQueue.removeAll(id);
        return ok({{"message", "Removed from play queue"}});
    });

    p.on("POST", path(PlaylistEndpoints::savePlayQueueAsPlaylist()), [this](const RecordedRequest &r) {
        if (r.field("name").isEmpty())
            return fail(QStringLiteral("Please enter playlist name"), 400);
        // Must be read before the insert below, after which the name is always present. Saving
        // under a known name overwrites the stored ids.
        const bool update = savedQueues.contains(r.field("name"));
        savedQueues.insert(r.field("name"), r.field("song_ids"));
        return ok({{"message", update ? "Playlist updated" : "Playlist saved"}});
    });
    p.on("POST", path(PlaylistEndpoints::clearPlayQueue()), [this](const RecordedRequest &) {
        serverQueue.clear();
        return ok({{"message", "Play queue cleared"}});
    });
    // "queue_ids": the ids oldest first, joined by ",".
    p.on("POST", path(PlaylistEndpoints::reorderPlayQueue()), [this](const RecordedRequest &r) {
        // The refusal stands unless every id parses, so one bad id leaves the old order untouched.
        ScriptedReply reply = fail(QStringLiteral("Could not reorder the play queue."), 400);
        if (!refuseReorders) {
            QList<qint64> ids;
            bool allOk = true;
            // Empty parts are skipped: "3,,5" gives 3, 5, and an empty field gives no ids, which
            // empties the queue.
            for (const QString &part : r.field("queue_ids").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                bool idOk = false;
                ids.append(idOf(part, &idOk));
                allOk = allOk && idOk;
            }
            if (allOk) {
                serverQueue = ids;
                reply = ok({{"message", "Play queue reordered"}});
            }
        }
        // Applies to refusals and successes alike. The queue has already changed by now, so a held
        // success delays only what the client hears.
        reply.holdOpen = holdReorders;
        return reply;
    });
    // Builds one handler per entity type. `type` and `param` are captured by copy because they are
    // gone once this outer lambda returns. A numeric id that is unknown succeeds with an empty
    // "songs" list; only a non-numeric one is refused.
    const auto playable = [this](const QString &type, const QString &param) {
        return [this, type, param](const RecordedRequest &r) {
            bool idOk = false;
            const qint64 id = idOf(r.queryValue(param), &idOk);
            if (!idOk)
                return fail(QStringLiteral("Invalid id."), 400);
            return ok({{"songs", songsOf(entitySongIds(type, id))}});
        };
    };
    p.on("GET", path(PlayerEndpoints::getPlayableAlbumSongs()), playable("album", "albumid"));
    p.on("GET", path(PlayerEndpoints::getPlayableProfileSongs()), playable("profile", "profileid"));
    p.on("GET", path(PlayerEndpoints::getPlayablePlaylistSongs()), playable("playlist", "playlistid"));
    p.on("GET", path(PlayerEndpoints::getPlayableRadioSongs()),
         [this](const RecordedRequest &) { return ok({{"songs", songsOf(radio)}}); });

    p.on("GET", path(PlayerEndpoints::getSongPlayData()), [this](const RecordedRequest &r) {
        bool idOk = false;
        const qint64 id = idOf(r.queryValue("songid"), &idOk);
        // Comes before the refusal check, so a song in refusedSongs must also be in `songs` to be
        // answered 403 instead of 404.
        if (!idOk || !songs.contains(id))
            return fail(QStringLiteral("Song not found."), 404);
        if (refusedSongs.contains(id))
            return fail(refusedSongs.value(id), 403);
        // A copy, so the balance added to the reply never ends up in the stored song.
        QJsonObject song = songs.value(id);
        song.insert(QStringLiteral("wallet_balance"), balanceUnits);
        return ok({{"song", song}});
    });
    p.on("GET", path(WalletEndpoints::getPLIMRate()), [this](const RecordedRequest &) {
        // Built without ok(), so this reply carries no "success" key.
        return ScriptedReply::json(
            QJsonObject{{"plim_price", 0.0125}, {"plim_per_minute", plimPerMinute}, {"hbar_price", 0.07}});
    });
    p.on("GET", path(WalletEndpoints::getPLIMBalance()), [this](const RecordedRequest &) {
        return ok({{"plim_balance", balanceUnits}, {"unpaid_tokens", unpaidUnits}});
    });

    p.on("POST", path(PlayerEndpoints::recordSongListenOrVideoPlayStart()), [this](const RecordedRequest &r) {
        if (r.field("entity_type") == QLatin1String("video")) {
            bool idOk = false;
            const qint64 videoId = idOf(r.field("entity_id"), &idOk);
            if (!idOk || !videos.contains(videoId) || refuseVideoStarts)
                return fail(QStringLiteral("Unknown video."), 404);
            const qint64 listenId = nextListenId++;
            // Remembers which video the listen id belongs to, so that the end request can be
            // matched to it. Song starts draw from the same counter but are not remembered.
            videoPlays.insert(listenId, videoId);
            return ok({{"listen_id", listenId}});
        }
        if (r.field("entity_type") != QLatin1String("song"))
            return fail(QStringLiteral("Unknown entity."), 400);
        return ok({{"listen_id", nextListenId++}});
    });
    p.on("POST", path(PlayerEndpoints::recordSongListenOrVideoPlayPause()),
         [](const RecordedRequest &) { return ok(); });
    p.on("POST", path(PlayerEndpoints::recordSongListenOrVideoPlayResumption()),
         [](const RecordedRequest &) { return ok(); });
    p.on("POST", path(PlayerEndpoints::recordSongListenOrVideoPlayEnd()), [this](const RecordedRequest &r) {
        // The presence of the "video_id" field, even an empty one, marks a video play end; all
        // other ends are treated as songs.
        if (r.fieldNames().contains(QStringLiteral("video_id"))) {
            bool videoOk = false;
            const qint64 videoId = idOf(r.field("video_id"), &videoOk);
            const qint64 seconds = r.field("seconds").toLongLong();
            const QString listenId = r.field("listen_id");
            // A listen id, when sent, must be a play of this video, closed once.
            if (!videoOk || !videos.contains(videoId) || seconds < 1
                || (!listenId.isEmpty() && videoPlays.take(listenId.toLongLong()) != videoId))
                return fail(QStringLiteral("Invalid video play."), 400);
            QJsonObject record;
            for (const QString &name : r.fieldNames())
                record.insert(name, r.field(name));
            acceptedVideoPlayEnds.append(record);
            balanceUnits -= qint64(plimPerMinute * 100000000.0 * double(seconds) / 60.0);
            return ok({{"balance", balanceUnits}});
        }
        bool idOk = false;
        const qint64 songId = idOf(r.field("song_id"), &idOk);
        // A refused end returns before anything is recorded or charged.
        if (!idOk || refusedListenEndSongs.contains(songId))
            return fail(QStringLiteral("Listen refused."), 400);
        QJsonObject record;
        for (const QString &name : r.fieldNames())
            record.insert(name, r.field(name));
        acceptedListenEnds.append(record);
        const qint64 seconds = r.field("seconds").toLongLong();
        // The rate is per minute and the balance in units of 10^-8: at 0.05 a minute, 30 seconds
        // cost 0.05 * 100000000 * 30 / 60 = 2500000 units. The cast drops any fraction, and a
        // missing "seconds" reads as 0 and costs nothing.
        balanceUnits -= qint64(plimPerMinute * 100000000.0 * double(seconds) / 60.0);
        return ok({{"balance", balanceUnits}});
    });
}
