/*
 * Plays the server side of a music library for tests, with all state held in one shared
 * LibraryCatalogue. Its methods turn stored JSON records into listings for a given viewer, and
 * installLibraryRoutes registers handlers on a FakePlatform that read and change the same records,
 * so a POST or DELETE shows in later GETs. API requests pass through libraryRoute, which finds the
 * viewer, runs the catalogue's hooks and answers 401 when there is no viewer; the /media/ routes
 * bypass it. Listings are rebuilt from the records on each request, and ids taken from map keys
 * are sorted first so that replies have a stable order.
 */
#include "support/library_routes.h"

#include <QJsonDocument>
#include <QUrl>

namespace {

// In these sections the saved entries are profile keywords (strings), while the other sections
// hold numeric ids. sectionListings uses this list to choose how to read an entry.
const QStringList kLibraryProfileSections{QStringLiteral("artists"), QStringLiteral("bands"), QStringLiteral("fans"),
                                   QStringLiteral("labels"), QStringLiteral("venues")};
// The section names a request may use; another name is refused with 400. The order matters: tabs()
// walks it and falls back to the first section with content, so a library with songs and bands
// opens on songs.
const QStringList kLibrarySections{QStringLiteral("saved_playlists"), QStringLiteral("artists"), QStringLiteral("albums"),
                            QStringLiteral("songs"),           QStringLiteral("videos"),  QStringLiteral("owned_collectibles"),
                            QStringLiteral("bands"),           QStringLiteral("fans"),    QStringLiteral("labels"),
                            QStringLiteral("venues")};

// The body is a copy, so adding the flag does not touch the caller's object. It is inserted last
// and replaces a "success" key already there.
ScriptedReply libraryOk(QJsonObject body = {})
{
    body.insert(QStringLiteral("success"), true);
    return ScriptedReply::json(body);
}

// The refusal shape shared by the handlers. The default 400 covers malformed input; lookups that
// find nothing pass 404 and ownership failures pass 403.
ScriptedReply libraryFail(const QString &message, int status = 400)
{
    return ScriptedReply::json(QJsonObject{{"success", false}, {"message", message}}, status);
}

// This body has "detail" and "code" but no "success" key, so a client cannot read it the way it
// reads a libraryFail reply.
ScriptedReply libraryUnauthorized()
{
    return ScriptedReply::json(
        QJsonObject{{"detail", "Given token not valid for any token type"}, {"code", "token_not_valid"}}, 401);
}

// Cuts one page out of a full list. An offset past the end gives an empty page, not an error, and
// the last page may be short: offset 3 and count 2 over 4 items give 1 item. The offset must not
// be negative, which readLibraryPage checks.
QJsonArray libraryPage(const QJsonArray &all, int offset, int count)
{
    QJsonArray out;
    for (int i = offset; i < all.size() && out.size() < count; ++i)
        out.append(all.at(i));
    return out;
}

// Both outputs are written even when the result is false, so callers must test the result before
// using them. A count of 0 is refused, an offset of 0 is not.
bool readLibraryPage(const RecordedRequest &r, int *offset, int *count)
{
    // toInt returns 0 on failure, so these flags are what tells a missing or garbled offset from a
    // real 0.
    bool a = false;
    bool b = false;
    *offset = r.queryValue(QStringLiteral("offset")).toInt(&a);
    *count = r.queryValue(QStringLiteral("count")).toInt(&b);
    return a && b && *offset >= 0 && *count > 0;
}

// Text that is not a whole number, such as "" or "12a", becomes -1. Handlers pass that on to their
// normal lookup, which then ends in the usual not-found answer as long as no record is stored
// under -1. A numeric "-5" comes back as -5.
qint64 libraryIdArg(const QString &text)
{
    bool okay = false;
    const qint64 id = text.toLongLong(&okay);
    return okay ? id : -1;
}

} // namespace

// Draws a cover from a number alone, so the same seed gives the same bytes and different covers
// can be told apart. Seed 1 gives a gradient from #3656FF to #D4024A and a circle of radius 41.
QByteArray libraryCoverSvg(int seed)
{
    static const char *colours[] = {"#FF0057", "#3656FF", "#27B4AF", "#FFB601", "#22C55D", "#D4024A", "#5162F9"};
    const char *a = colours[seed % 7];
    // The multiplier spreads the second colour away from the first: seed 0 pairs entries 0 and 2,
    // seed 3 pairs 3 and 4. Seed 6 is the exception, as (18 + 2) % 7 is 6 again and the gradient
    // is flat.
    const char *b = colours[(seed * 3 + 2) % 7];
    return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"300\">"
                      "<defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\">"
                      "<stop offset=\"0\" stop-color=\"")
        + a + "\"/><stop offset=\"1\" stop-color=\"" + b
        + "\"/></linearGradient></defs><rect width=\"300\" height=\"300\" fill=\"url(#g)\"/>"
          "<circle cx=\"150\" cy=\"150\" r=\""
        + QByteArray::number(40 + seed % 80) + "\" fill=\"#111111\" fill-opacity=\"0.35\"/></svg>";
}

// ---- listings ----

QJsonObject LibraryCatalogue::songEntity(qint64 id, const QString &viewer) const
{
    // An unknown id gives an empty record here, and the entity is still built, with null or empty
    // fields. Callers that owe the client a 404 must check songs.contains() first.
    QJsonObject song = songs.value(id);
    const QString artist = song.value("artistKeyword").toString();
    // A stored path that starts with a slash gets mediaOrigin in front, and other paths go out
    // unchanged. "fanned" looks for the text "song:<id>" in the viewer's likes, so that format
    // must stay the same as the one the like-item route writes.
    QJsonObject e{
        {"type", "song"},
        {"id", id},
        {"title", song.value("title")},
        {"artistName", profiles.value(artist).value("name")},
        {"artistKeyword", artist},
        {"path", song.value("path").toString().startsWith(QLatin1Char('/')) ? mediaOrigin + song.value("path").toString()
                                                                            : song.value("path").toString()},
        {"artwork", song.value("artwork").toString()},
        {"video_artwork", song.value("video_artwork").toString()},
        {"length", song.value("length")},
        {"playCount", song.value("playCount")},
        {"private", song.value("private").toBool(false)},
        {"is_own_song", artist == viewer},
        {"fanned", likes.value(viewer).contains(QStringLiteral("song:%1").arg(id))},
        {"release_id", song.value("release_id")},
        {"vidovor7", false},
        // The platform always says whether the viewer may hear the song.
        {"gate_denied", song.value("gate_denied").toBool(false)},
    };
    // These keys are copied only when the stored song has them, so a test can send a reply that
    // lacks them altogether. The fields above are present in every entity, whatever the record
    // holds.
    for (const char *key : {"is_song_nft", "related_nft_token_ids", "first_stream_options", "download_type", "processing"}) {
        if (song.contains(QLatin1String(key)))
            e.insert(QLatin1String(key), song.value(QLatin1String(key)));
    }
    return e;
}

QJsonObject LibraryCatalogue::songListing(qint64 id, const QString &viewer) const
{
    // Missing artwork becomes null in the thumbnail, while the entity inside keeps an empty
    // string. Clients see both forms in one listing.
    const QJsonObject e = songEntity(id, viewer);
    return QJsonObject{{"title", e.value("title")},
                       {"subtitle", e.value("artistName")},
                       {"thumbnail", e.value("artwork").toString().isEmpty() ? QJsonValue() : e.value("artwork")},
                       {"entity", e}};
}

QJsonObject LibraryCatalogue::albumListing(qint64 id, const QString &viewer) const
{
    const QJsonObject album = albums.value(id);
    // Songs follow the order of the album's song_ids, and each is a whole listing with its own
    // viewer-dependent flags, not a bare id.
    QJsonArray list;
    for (const QJsonValue &songId : album.value("song_ids").toArray())
        list.append(songListing(songId.toInteger(), viewer));
    const QString artist = album.value("artistKeyword").toString();
    return QJsonObject{{"title", album.value("title")},
                       {"subtitle", profiles.value(artist).value("name")},
                       {"image", album.value("image")},
                       {"entity", QJsonObject{{"type", "album"},
                                              {"id", id},
                                              {"artistKeyword", artist},
                                              {"songs", list},
                                              {"all_songs_included", true},
                                              {"is_own_album", artist == viewer}}}};
}

QJsonObject LibraryCatalogue::playlistListing(qint64 id, const QString &viewer, bool details) const
{
    // Two ids leave this method: the entity carries the catalogue key, while the outer object
    // carries the record's id, which may differ. Routes that receive the outer id must map it back
    // with libraryPlaylistOfRecord.
    const QJsonObject playlist = playlists.value(id);
    QJsonArray list;
    QJsonArray ids;
    // Both arrays are filled in the same pass, so entry i of "song_ids" belongs to entry i of
    // "songs".
    for (const QJsonValue &songId : playlist.value("song_ids").toArray()) {
        // Ids without a song record are dropped from both arrays: [1, 9, 2] with no song 9 is sent
        // as two songs and the ids [1, 2].
        if (!songs.contains(songId.toInteger()))
            continue;
        list.append(songListing(songId.toInteger(), viewer));
        ids.append(songId.toInteger());
    }
    const QString owner = playlist.value("owner_keyword").toString();
    QJsonObject e{{"type", "playlist"},
                  {"id", id},
                  {"keyword", playlist.value("keyword")},
                  {"songs", list},
                  {"song_ids", ids},
                  {"all_songs_included", true},
                  {"fanned", likes.value(viewer).contains(QStringLiteral("playlist:%1").arg(id))},
                  {"is_own_playlist", owner == viewer}};
    // The privacy flag is left out of ordinary listings; the playlist-details route is the caller
    // that asks for it.
    if (details)
        e.insert("playlist_private", playlist.value("private").toBool(false));
    // The record's own id: the playlist's unless the catalogue gives it one.
    return QJsonObject{{"id", playlist.value("record_id").toInteger(id)},
                       {"title", playlist.value("title")},
                       {"subtitle", QStringLiteral("by ") + profiles.value(owner).value("name").toString()},
                       {"image", playlist.value("image")},
                       {"playlisturl", QStringLiteral("/@%1/playlists/%2").arg(owner, playlist.value("keyword").toString())},
                       {"entity", e}};
}

QJsonObject LibraryCatalogue::profileListing(const QString &keyword, const QString &viewer) const
{
    const QJsonObject profile = profiles.value(keyword);
    QJsonArray list;
    // Profiles do not store their songs, so they are found by scanning the whole catalogue for a
    // matching artistKeyword. Sorting the keys first keeps the order the same from run to run.
    QList<qint64> ids = songs.keys();
    std::sort(ids.begin(), ids.end());
    for (qint64 id : ids) {
        if (songs.value(id).value("artistKeyword").toString() == keyword)
            list.append(songListing(id, viewer));
    }
    return QJsonObject{
        {"title", profile.value("name")},
        {"subtitle", QString()},
        {"location", QJsonObject{{"name", profile.value("location")}}},
        {"instrument_genre_string", profile.value("instrument_genre_string")},
        {"image", profile.value("image")},
        {"entity", QJsonObject{{"type", "profile"},
                               {"id", profile.value("id")},
                               {"keyword", keyword},
                               {"kyc_approved", profile.value("kyc_approved").toBool(false)},
                               {"songs", list},
                               {"all_songs_included", true}}}};
}

QJsonObject LibraryCatalogue::videoListing(qint64 id, const QString &) const
{
    // The viewer parameter is unnamed because nothing in a video listing depends on who asks. The
    // entity has no "songs" either, which is why sectionPlayables leaves videos out.
    const QJsonObject video = videos.value(id);
    const QString owner = video.value("ownerKeyword").toString();
    return QJsonObject{{"title", video.value("title")},
                       {"subtitle", profiles.value(owner).value("name")},
                       {"entity", QJsonObject{{"type", "video"},
                                              {"id", id},
                                              {"keyword", owner},
                                              {"is_s3_video", true},
                                              {"s3_video_url", video.value("s3_video_url")}}}};
}

QJsonObject LibraryCatalogue::profileMusic(const QString &keyword, const QString &viewer) const
{
    // "singles" holds all songs of the artist, including those that also appear on one of the
    // albums below.
    QJsonArray singles;
    QList<qint64> ids = songs.keys();
    std::sort(ids.begin(), ids.end());
    for (qint64 id : ids) {
        if (songs.value(id).value("artistKeyword").toString() == keyword)
            singles.append(songListing(id, viewer));
    }
    QJsonArray albumList;
    QList<qint64> albumIds = albums.keys();
    std::sort(albumIds.begin(), albumIds.end());
    for (qint64 id : albumIds) {
        if (albums.value(id).value("artistKeyword").toString() == keyword)
            albumList.append(albumListing(id, viewer));
    }
    // The success flag is set here, so the profile-music route sends this object as it is, without
    // libraryOk.
    return QJsonObject{{"success", true}, {"singles", singles}, {"albums", albumList}};
}

QJsonObject LibraryCatalogue::tabs(const QString &keyword, const QString &viewer) const
{
    const QJsonObject profile = profiles.value(keyword);
    // A hidden library is not refused. It looks the same as an empty one: tabs all false,
    // "fandlib_empty" true and a null default.
    const bool visible = keyword == viewer || profile.value("public_library").toBool(false);
    const QHash<QString, QJsonArray> library = libraries.value(keyword);
    QJsonObject tabs;
    bool empty = true;
    QString first;
    for (const QString &section : kLibrarySections) {
        // These two get no "_tab" key and do not count towards "fandlib_empty", so a library that
        // holds nothing but saved playlists is reported as empty.
        if (section == QLatin1String("saved_playlists") || section == QLatin1String("owned_collectibles"))
            continue;
        const bool has = visible && !library.value(section).isEmpty();
        tabs.insert(section + QStringLiteral("_tab"), has);
        if (has) {
            empty = false;
            // Set once, so the earliest filled section in kLibrarySections order stays the
            // fallback.
            if (first.isEmpty())
                first = section;
        }
    }
    tabs.insert("fandlib_empty", empty);
    const QString preferred = profile.value("default_section").toString();
    // The profile's own default section wins only if it has content. With "videos" preferred but
    // empty, and artists and songs filled, the default is "artists".
    if (empty)
        tabs.insert("default_fand_lib", QJsonValue::Null);
    else
        tabs.insert("default_fand_lib", !preferred.isEmpty() && !library.value(preferred).isEmpty() ? preferred : first);
    return tabs;
}

QJsonArray LibraryCatalogue::sectionListings(const QString &keyword, const QString &section, const QString &viewer) const
{
    QJsonArray out;
    // The same visibility rule as in tabs(), so the two agree: a section whose tab is false for
    // this viewer also lists nothing.
    const bool visible = keyword == viewer || profiles.value(keyword).value("public_library").toBool(false);
    if (!visible)
        return out;
    const QJsonArray ids = libraries.value(keyword).value(section);
    // Entries keep their saved order, and the routes cut pages from the result. A section without
    // a branch here, such as owned_collectibles, is still a valid request and gives an empty list.
    for (const QJsonValue &id : ids) {
        if (section == QLatin1String("saved_playlists"))
            out.append(playlistListing(id.toInteger(), viewer));
        else if (kLibraryProfileSections.contains(section))
            out.append(profileListing(id.toString(), viewer));
        else if (section == QLatin1String("albums"))
            out.append(albumListing(id.toInteger(), viewer));
        else if (section == QLatin1String("songs"))
            out.append(songListing(id.toInteger(), viewer));
        else if (section == QLatin1String("videos"))
            out.append(videoListing(id.toInteger(), viewer));
    }
    return out;
}

QJsonArray LibraryCatalogue::sectionPlayables(const QString &keyword, const QString &section, const QString &viewer) const
{
    // Works from the finished listings, so the visibility rule of sectionListings applies here
    // too.
    QJsonArray out;
    for (const QJsonValue &listing : sectionListings(keyword, section, viewer)) {
        const QJsonObject e = listing.toObject().value("entity").toObject();
        const QString type = e.value("type").toString();
        if (type == QLatin1String("song")) {
            // A song is sent as a single "song", everything else as a "songs" array. Clients
            // choose by "entity_type", so the two key names must stay distinct.
            out.append(QJsonObject{{"entity_id", e.value("id")}, {"entity_type", "song"}, {"song", listing}});
        } else if (e.value("songs").isArray() && !e.value("songs").toArray().isEmpty()) {
            // Entities without songs are skipped. Pages are cut after this step, so an offset
            // counts playable entities, not saved ones: with three saved albums of which the
            // second is empty, offset 1 is the third album.
            out.append(QJsonObject{{"entity_id", e.value("id")}, {"entity_type", type}, {"songs", e.value("songs")}});
        }
    }
    return out;
}

QJsonArray LibraryCatalogue::profilePlaylistIds(const QString &keyword, const QString &viewer) const
{
    // On their own profile viewers get their saved playlists in saved order, with no filter on
    // owner or privacy. For another profile the list is made of the public playlists that profile
    // owns, by ascending id.
    if (keyword == viewer)
        return libraries.value(keyword).value(QStringLiteral("saved_playlists"));
    QList<qint64> ids = playlists.keys();
    std::sort(ids.begin(), ids.end());
    QJsonArray out;
    for (qint64 id : ids) {
        const QJsonObject p = playlists.value(id);
        if (p.value("owner_keyword").toString() == keyword && !p.value("private").toBool(false))
            out.append(id);
    }
    return out;
}

// ---- routes ----

namespace {

using LibraryCatalogueRef = std::shared_ptr<LibraryCatalogue>;
using LibraryHandle = std::function<ScriptedReply(LibraryCatalogue &, const QString &viewer, const RecordedRequest &)>;

// Wraps a handler with the steps the API routes share. The returned function holds its own
// shared_ptr, so the catalogue lives as long as the platform keeps the route.
FakePlatform::Handler libraryRoute(LibraryCatalogueRef catalogue, LibraryHandle handle)
{
    return [catalogue, handle](const RecordedRequest &request) -> ScriptedReply {
        // A catalogue without a viewer callback counts as nobody signed in, so its requests end in
        // 401. The viewer is settled before beforeRequest runs, so that hook cannot change who
        // this request belongs to.
        const std::optional<QString> viewer = catalogue->viewer ? catalogue->viewer(request) : std::nullopt;
        if (catalogue->beforeRequest)
            catalogue->beforeRequest(*catalogue);
        // Changes made by beforeRequest are visible to the handler, those made by afterRequest
        // first show in the next request. Both hooks also run when the answer is 401.
        ScriptedReply reply = viewer ? handle(*catalogue, *viewer, request) : libraryUnauthorized();
        if (catalogue->afterRequest)
            catalogue->afterRequest(*catalogue);
        // shape runs last and receives the finished reply together with the request, so a test can
        // replace any answer of these routes, a 401 included.
        return catalogue->shape ? catalogue->shape(request, std::move(reply)) : reply;
    };
}

// A playlist the viewer owns, or the refusal.
// The playlist a record id names: the deletion and the cover upload name a
// playlist by its record's id, which is the playlist's own unless the
// catalogue gives the record another.
qint64 libraryPlaylistOfRecord(const LibraryCatalogue &c, qint64 recordId)
{
    // Explicit record ids are searched before the playlist's own id is tried. If playlist 5 has
    // record_id 70, then 70 finds playlist 5.
    for (auto it = c.playlists.cbegin(); it != c.playlists.cend(); ++it) {
        if (it.value().contains("record_id"))
            if (it.value().value("record_id").toInteger() == recordId)
                return it.key();
    }
    // A playlist that has a record_id no longer answers to its own key: in the same example,
    // asking for 5 gives -1. The -1 then becomes a 404 in libraryOwnerRefusal.
    const auto own = c.playlists.constFind(recordId);
    return own != c.playlists.cend() && !own.value().contains("record_id") ? recordId : -1;
}

// Returns the reply to send, or nullopt when the viewer may go on. Existence is checked before
// ownership, so an id of -1 from a failed parse ends as 404. Handlers rely on this check before
// they write through c.playlists[id], because operator[] would create a playlist that does not
// exist.
std::optional<ScriptedReply> libraryOwnerRefusal(const LibraryCatalogue &c, qint64 id, const QString &viewer)
{
    if (!c.playlists.contains(id))
        return libraryFail(QStringLiteral("Playlist not found."), 404);
    if (c.playlists.value(id).value("owner_keyword").toString() != viewer)
        return libraryFail(QStringLiteral("You can only change your own playlists."), 403);
    return std::nullopt;
}

QJsonArray librarySongsOfEntity(const LibraryCatalogue &c, const QString &type, qint64 id)
{
    // A song yields itself if the catalogue has it; albums and playlists yield their stored
    // song_ids in order. An unknown type or id leaves the array empty, which the queue route
    // reports as 404.
    QJsonArray ids;
    if (type == QLatin1String("song") && c.songs.contains(id))
        ids.append(id);
    else if (type == QLatin1String("album"))
        ids = c.albums.value(id).value("song_ids").toArray();
    else if (type == QLatin1String("playlist"))
        ids = c.playlists.value(id).value("song_ids").toArray();
    return ids;
}

} // namespace

void installLibraryRoutes(FakePlatform &platform, std::shared_ptr<LibraryCatalogue> catalogue,
                          LibraryRouteOptions options)
{
    // songEntity needs the origin to make media paths absolute. It is stored on the shared
    // catalogue, so installing the same catalogue on a second platform redirects the paths for
    // both.
    catalogue->mediaOrigin = platform.origin();

    // The player's full lists of an entity's playable songs.
    const auto playable = [catalogue](const QString &type, const QString &key) {
        // Type and key are captured by copy, since the handler runs long after this call has
        // returned.
        return libraryRoute(catalogue, [type, key](LibraryCatalogue &c, const QString &viewer, const RecordedRequest &r) {
            // An id that is missing or unknown is not refused here; the reply is a success with
            // whatever songs match, normally none.
            const qint64 id = libraryIdArg(r.queryValue(key));
            QJsonArray ids;
            if (type == QLatin1String("album"))
                ids = c.albums.value(id).value("song_ids").toArray();
            else if (type == QLatin1String("playlist"))
                ids = c.playlists.value(id).value("song_ids").toArray();
            else {
                // The request gives the profile's numeric id, but songs name their artist by
                // keyword. So the profile with that id is looked up first and its map key is
                // compared with each song's artistKeyword.
                QList<qint64> all = c.songs.keys();
                std::sort(all.begin(), all.end());
                for (auto it = c.profiles.cbegin(); it != c.profiles.cend(); ++it)
                    if (it->value("id").toInteger() == id)
                        for (qint64 songId : all)
                            if (c.songs.value(songId).value("artistKeyword").toString() == it.key())
                                ids.append(songId);
            }
            QJsonArray songs;
            // Ids without a song record are dropped. The player gets the bare entity under
            // "entity", without the title and thumbnail wrapper of a listing.
            for (const QJsonValue &songId : ids)
                if (c.songs.contains(songId.toInteger()))
                    songs.append(QJsonObject{{"entity", c.songEntity(songId.toInteger(), viewer)}});
            return libraryOk({{"songs", songs}});
        });
    };
    if (options.playableSongs) {
        platform.on("GET", "/api/v1/music/player/playable-album-songs", playable("album", "albumid"));
        platform.on("GET", "/api/v1/music/player/playable-profile-songs", playable("profile", "profileid"));
        platform.on("GET", "/api/v1/music/player/playable-playlist-songs", playable("playlist", "playlistid"));
    }
    platform.onPrefix("GET", "/media/library/audio/", [catalogue](const RecordedRequest &r) {
        // The id is the part of the name before the first dot: "/media/library/audio/12.mp3" gives
        // 12. A name that is not a number gives 0.
        const qint64 id = r.path.mid(QStringLiteral("/media/library/audio/").size()).section(QLatin1Char('.'), 0, 0).toLongLong();
        // Lets a test make one song fail to load while the others still play.
        if (catalogue->unavailableAudio.contains(id))
            return ScriptedReply::text("unavailable", 500);
        // The body is one byte value repeated 2048 times. The value comes from the id, so a test
        // can tell which song was fetched; ids 251 apart, such as 1 and 252, get the same body.
        return ScriptedReply::text(QByteArray(2048, char(id % 251)), 200, "audio/mpeg");
    });

    platform.on("GET", "/api/v1/profile/profile-tabs", libraryRoute(catalogue, [](LibraryCatalogue &c, const QString &viewer, const RecordedRequest &r) {
        const QString keyword = r.queryValue("keyword");
        if (!c.profiles.contains(keyword))
            return libraryFail(QStringLiteral("Profile not found."), 404);
        return libraryOk({{"tabs", c.tabs(keyword, viewer)}});
    }));

    platform.on("GET", "/api/v1/profile/profile-playlists", libraryRoute(catalogue, [](LibraryCatalogue &c, const QString &viewer, const RecordedRequest &r) {
        int offset = 0;
        int count = 0;
        const QString keyword = r.queryValue("keyword");
        if (!c.profiles.contains(keyword))
            return libraryFail(QStringLiteral("Profile not found."), 404);
        if (!readLibraryPage(r, &offset, &count))
            return libraryFail(QStringLiteral("Invalid page."));
        QJsonArray list;
        // The page is cut from the ids, so only the playlists on it are expanded into listings.
        for (const QJsonValue &id : libraryPage(c.profilePlaylistIds(keyword, viewer), offset, count))
            list.append(c.playlistListing(id.toInteger(), viewer));
        return libraryOk({{"playlists", list}});
    }));

    platform.on("GET", "/api/v1/profile/profile-library-section-data", libraryRoute(catalogue, [](LibraryCatalogue &c, const QString &viewer, const RecordedRequest &r) {
        int offset = 0;
        int count = 0;
        const QString keyword = r.queryValue("keyword");
        const QString section = r.queryValue("section");
        if (!c.profiles.contains(keyword))
            return libraryFail(QStringLiteral("Profile not found."), 404);
        if (!kLibrarySections.contains(section) || !readLibraryPage(r, &offset, &count))
            return libraryFail(QStringLiteral("Invalid section or page."));
        // Here the whole section is expanded before the page is cut, so the offset counts
        // listings, not saved ids.
        return libraryOk({{"listings", libraryPage(c.sectionListings(keyword, section, viewer), offset, count)}});
    }));

    platform.on("GET", "/api/v1/profile/playable-profile-playlists-songs", libraryRoute(catalogue, [](LibraryCatalogue &c, const QString &viewer, const RecordedRequest &r) {
        int offset = 0;
        int count = 0;
        const QString keyword = r.queryValue("keyword");
        if (!c.profiles.contains(keyword) || !readLibraryPage(r, &offset, &count))
            return libraryFail(QStringLiteral("Invalid profile or page."));
        // The same result as the next route gives for section "saved_playlists", but without a
        // section parameter.
        return libraryOk({{"playable_entities", libraryPage(c.sectionPlayables(keyword, "saved_playlists", viewer), offset, count)}});
    }));

    platform.on("GET", "/api/v1/profile/profile-library-section-playable-songs", libraryRoute(catalogue, [](LibraryCatalogue &c, const QString &viewer, const RecordedRequest &r) {
        int offset = 0;
        int count = 0;
        const QString keyword = r.queryValue("keyword");
        const QString section = r.queryValue("section");
        if (!c.profiles.contains(keyword) || !kLibrarySections.contains(section) || !readLibraryPage(r, &offset, &count))
            return libraryFail(QStringLiteral("Invalid profile, section or page."));
        return libraryOk({{"playable_entities", libraryPage(c.sectionPlayables(keyword, section, viewer), offset, count)}});
    }));

    if (options.accounts) {
    platform.on("GET", "/api/v1/profile/profile-user-wallet-id", libraryRoute(catalogue, [](LibraryCatalogue &c, const QString &, const RecordedRequest &r) {
        const QString keyword = r.queryValue("keyword");
        if (!c.profiles.contains(keyword))
            return libraryFail(QStringLiteral("Profile not found."), 404);
        const QJsonValue wallet = c.profiles.value(keyword).value("wallet");
        // The key is present even when the profile has no wallet, as null, so an unknown profile
        // (404) and a missing wallet remain two different answers.
        return libraryOk({{"wallet_id", wallet.isString() ? wallet : QJsonValue(QJsonValue::Null)}});
    }));

    platform.on("GET", "/api/v1/nft/hedera-account-nft-details", libraryRoute(catalogue, [](LibraryCatalogue &c, const QString &, const RecordedRequest &r) {
        const QString account = r.queryValue("accountId");
        const QString lastId = r.queryValue("lastNftId");
        const QString lastSerial = r.queryValue("lastNftSerial");
        bool countOk = false;
        const int count = r.queryValue("count").toInt(&countOk);
        // This route pages by cursor, not by offset, so it cannot use readLibraryPage. The client
        // sends the token id and serial number of the last item it has.
        if (account.isEmpty() || !countOk || count <= 0)
            return libraryFail(QStringLiteral("Invalid account or page."));
        const QJsonArray held = c.nfts.value(account);
        qsizetype from = 0;
        // A last id of "0" asks for the first page. For other cursors the start is first set to
        // the end of the list, so a cursor that matches nothing gives an empty page with no more
        // data instead of starting again from the top.
        if (lastId != QLatin1String("0")) {
            from = held.size();
            for (qsizetype i = 0; i < held.size(); ++i) {
                // Token id and serial number must both match, because several held items can share
                // a token id. The page then starts one past the match.
                const QJsonObject nft = held.at(i).toObject();
                if (nft.value("token_id").toString() == lastId
                    && QString::number(nft.value("serial_number").toInteger()) == lastSerial)
                    from = i + 1;
            }
        }
        QJsonArray list;
        for (qsizetype i = from; i < held.size() && list.size() < count; ++i)
            list.append(held.at(i));
        // With 3 items held, the cursor on the first and a count of 1, the page starts at 1 and
        // holds 1 item; 1 + 1 is below 3, so more data is announced.
        return libraryOk({{"nfts", list}, {"has_more_data", from + list.size() < held.size()}});
    }));
    }

    platform.on("GET", "/api/v1/profile/profile-music", libraryRoute(catalogue, [](LibraryCatalogue &c, const QString &viewer, const RecordedRequest &r) {
        const QString keyword = r.queryValue("keyword");
        if (!c.profiles.contains(keyword))
            return libraryFail(QStringLiteral("Profile not found."), 404);
        return ScriptedReply::json(c.profileMusic(keyword, viewer));
    }));

    platform.on("GET", "/api/v1/playlist/playlist-details", libraryRoute(catalogue, [](LibraryCatalogue &c, const QString &viewer, const RecordedRequest &r) {
        const qint64 id = libraryIdArg(r.queryValue("playlist_id"));
        if (!c.playlists.contains(id))
            return libraryFail(QStringLiteral("Playlist not found."), 404);
        const QJsonObject p = c.playlists.value(id);
        // Owners can still open their own private playlists. Since existence was checked above,
        // another viewer gets 403 here, not 404.
        if (p.value("private").toBool(false) && p.value("owner_keyword").toString() != viewer)
            return libraryFail(QStringLiteral("This playlist is private."), 403);
        return libraryOk({{"playlist", c.playlistListing(id, viewer, true)}});
    }));

    // Turns the two parts of a playlist's page address, the owner's keyword and the playlist's
    // keyword, into its numeric id. They are the same two values playlistListing puts into
    // "playlisturl".
    platform.on("GET", "/api/v1/profile-page-context", libraryRoute(catalogue, [](LibraryCatalogue &c, const QString &, const RecordedRequest &r) {
        const QString slug = r.queryValue("slug");
        const QString record = r.queryValue("record_id");
        if (r.queryValue("section") != QLatin1String("playlists"))
            return libraryFail(QStringLiteral("Unknown section."));
        for (auto it = c.playlists.cbegin(); it != c.playlists.cend(); ++it) {
            if (it->value("owner_keyword").toString() == slug && it->value("keyword").toString() == record)
                return libraryOk({{"playlist_id", it.key()}});
        }
        return libraryFail(QStringLiteral("Playlist not found."), 404);
    }));

    platform.on("POST", "/api/v1/playlist/toggle-playlist-private", libraryRoute(catalogue, [](LibraryCatalogue &c, const QString &viewer, const RecordedRequest &r) {
        const qint64 id = libraryIdArg(r.field("playlist_id"));
        if (const auto refused = libraryOwnerRefusal(c, id, viewer))
            return *refused;
        // The request does not say which state it wants, so the stored one is flipped and sending
        // it twice restores the start. A playlist without the flag counts as public, so its first
        // toggle makes it private.
        const bool now = !c.playlists[id].value("private").toBool(false);
        c.playlists[id].insert("private", now);
        return libraryOk({{"is_private", now},
                   {"message", now ? QStringLiteral("Playlist is now private") : QStringLiteral("Playlist is now public")}});
    }));

    platform.on("POST", "/api/v1/playlist/reorder-saved-playlist-songs", libraryRoute(catalogue, [](LibraryCatalogue &c, const QString &viewer, const RecordedRequest &r) {
        const qint64 id = libraryIdArg(r.field("playlist_id"));
        if (const auto refused = libraryOwnerRefusal(c, id, viewer))
            return *refused;
        // The array keeps the order and any repeats as sent, while the set is there for the
        // comparison below.
        QJsonArray order;
        QSet<qint64> given;
        // Empty parts are skipped, so "3,1," is read as 3 and 1. A part that is not a number
        // becomes -1 and fails the comparison, as long as the playlist does not hold -1.
        for (const QString &part : r.field("song_ids").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const qint64 songId = libraryIdArg(part);
            order.append(songId);
            given.insert(songId);
        }
        QSet<qint64> current;
        for (const QJsonValue &songId : c.playlists.value(id).value("song_ids").toArray())
            current.insert(songId.toInteger());
        // Comparing the sets catches missing and foreign songs, and the size check catches
        // repeats. For a playlist of 1 and 2, the order "1,2,2" gives equal sets but 3 entries
        // against 2, and is refused.
        if (given != current || order.size() != current.size())
            return libraryFail(QStringLiteral("The order must list every song of the playlist once."));
        c.playlists[id].insert("song_ids", order);
        return libraryOk({{"message", QStringLiteral("Playlist order saved")}});
    }));

    platform.on("POST", "/api/v1/playlist/upload-playlist-cover", libraryRoute(catalogue, [](LibraryCatalogue &c, const QString &viewer, const RecordedRequest &r) {
        // This form field holds the record's id, unlike the "playlist_id" of the toggle and
        // reorder routes, which is the playlist's own.
        const qint64 id = libraryPlaylistOfRecord(c, libraryIdArg(r.field("playlist_id")));
        if (const auto refused = libraryOwnerRefusal(c, id, viewer))
            return *refused;
        const MultipartPart cover = r.part("cover_file");
        if (!cover.isFile() || cover.data.isEmpty())
            return libraryFail(QStringLiteral("No cover file."));
        // A cover may move: PNG, JPEG, GIF or MP4.
        static const QHash<QByteArray, QString> kinds{{"image/png", "png"}, {"image/jpeg", "jpeg"},
                                                      {"image/gif", "gif"}, {"video/mp4", "mp4"}};
        // The kind is judged by the content type the client declared for the part, so a test can
        // send any non-empty bytes as a cover.
        if (!kinds.contains(cover.contentType))
            return libraryFail(QStringLiteral("The cover must be a PNG, JPEG, GIF or MP4 file."));
        // The counter gives each accepted upload a new path, so a client sees a changed image
        // address even when the same playlist gets a second cover. Playlist 5 with the counter at
        // 3 and a PNG gives "/media/library/uploads/5-3.png". The path is stored, the uploaded
        // bytes are not.
        const QString path = QStringLiteral("/media/library/uploads/%1-%2").arg(id).arg(c.nextPlaylistCoverId++)
            + QStringLiteral(".") + kinds.value(cover.contentType);
        c.playlists[id].insert("image", path);
        return libraryOk({{"path", path}, {"message", QStringLiteral("Cover updated")}});
    }));

    // "/api/v1/playlist/<id>": rename (POST) and deletion (DELETE).
    platform.onPrefix("POST", "/api/v1/playlist/", libraryRoute(catalogue, [](LibraryCatalogue &c, const QString &viewer, const RecordedRequest &r) {
        // The rename takes the playlist's own id, while the DELETE on the same path takes the
        // record's id.
        const qint64 id = libraryIdArg(r.path.mid(QStringLiteral("/api/v1/playlist/").size()));
        // The rest of the path must be a plain number. Anything else under this prefix gets a
        // "detail" reply, without the success flag and message of the other refusals.
        if (id < 0)
            return ScriptedReply::json(QJsonObject{{"detail", "Not found."}}, 404);
        if (const auto refused = libraryOwnerRefusal(c, id, viewer))
            return *refused;
        // Trimmed before the test, so a title made of spaces is refused, and the stored title has
        // no outer spaces.
        const QString title = r.field("title").trimmed();
        if (title.isEmpty())
            return libraryFail(QStringLiteral("Please enter playlist name"));
        c.playlists[id].insert("title", title);
        return libraryOk({{"message", QStringLiteral("Playlist renamed")}});
    }));
    if (options.queueLikesAndDeletion)
    platform.onPrefix("DELETE", "/api/v1/playlist/", libraryRoute(catalogue, [](LibraryCatalogue &c, const QString &viewer, const RecordedRequest &r) {
        // The path holds the record's id, so it is mapped to the catalogue key before the
        // ownership check and the removal.
        const qint64 id = libraryPlaylistOfRecord(c, libraryIdArg(r.path.mid(QStringLiteral("/api/v1/playlist/").size())));
        if (const auto refused = libraryOwnerRefusal(c, id, viewer))
            return *refused;
        c.playlists.remove(id);
        // The playlist must also leave the saved playlists of every library. An id left behind
        // would still be listed by sectionListings and profilePlaylistIds, as a playlist with no
        // title or songs. The loop variable is a reference because the libraries are changed in
        // place.
        for (auto &library : c.libraries) {
            QJsonArray kept;
            for (const QJsonValue &saved : library.value("saved_playlists"))
                if (saved.toInteger() != id)
                    kept.append(saved);
            library.insert("saved_playlists", kept);
        }
        return libraryOk({{"message", QStringLiteral("Playlist deleted successfully")}});
    }));
    // "/api/v1/playlist/playlist-song/<song id>/<playlist id>"
    platform.onPrefix("DELETE", "/api/v1/playlist/playlist-song/", libraryRoute(catalogue, [](LibraryCatalogue &c, const QString &viewer, const RecordedRequest &r) {
        // The song comes first and the playlist second: "12/5" removes song 12 from playlist 5. A
        // trailing slash makes a third part and is refused.
        const QStringList parts = r.path.mid(QStringLiteral("/api/v1/playlist/playlist-song/").size()).split(QLatin1Char('/'));
        if (parts.size() != 2)
            return libraryFail(QStringLiteral("Invalid song or playlist."));
        const qint64 songId = libraryIdArg(parts.at(0));
        const qint64 id = libraryIdArg(parts.at(1));
        if (const auto refused = libraryOwnerRefusal(c, id, viewer))
            return *refused;
        QJsonArray kept;
        // Tells a song that was not there, which is a 404, from a removal. If the playlist lists
        // the song more than once, all its entries go.
        bool found = false;
        for (const QJsonValue &s : c.playlists.value(id).value("song_ids").toArray()) {
            if (s.toInteger() == songId)
                found = true;
            else
                kept.append(s);
        }
        if (!found)
            return libraryFail(QStringLiteral("The song is not in this playlist."), 404);
        c.playlists[id].insert("song_ids", kept);
        return libraryOk({{"message", QStringLiteral("Removed from playlist")}});
    }));

    if (options.queueLikesAndDeletion) {
    platform.on("GET", "/api/v1/playlist/get-users-playlists", libraryRoute(catalogue, [](LibraryCatalogue &c, const QString &viewer, const RecordedRequest &) {
        QList<qint64> ids = c.playlists.keys();
        std::sort(ids.begin(), ids.end());
        // Only titles are sent, in the order of the playlist ids, so two playlists with the same
        // name appear as two equal entries.
        QJsonArray names;
        for (qint64 id : ids)
            if (c.playlists.value(id).value("owner_keyword").toString() == viewer)
                names.append(c.playlists.value(id).value("title"));
        return libraryOk({{"playlists", names}});
    }));
    platform.on("POST", "/api/v1/music/actions/like-item", libraryRoute(catalogue, [](LibraryCatalogue &c, const QString &viewer, const RecordedRequest &r) {
        const QString target = r.field("target");
        const qint64 id = libraryIdArg(r.field("id"));
        const QString unfan = r.field("unfan");
        // The flag is inverted: "f" means like and "t" means unlike. Other values, a missing one
        // included, are refused, so a client cannot like something by leaving the field out.
        if (id < 0 || (unfan != QLatin1String("t") && unfan != QLatin1String("f")))
            return libraryFail(QStringLiteral("Invalid like."));
        // The key, such as "song:12" or "playlist:5", has the form songEntity and playlistListing
        // look up for "fanned". The target is not checked against the catalogue, and repeating a
        // like leaves the set unchanged.
        const QString item = target + QLatin1Char(':') + QString::number(id);
        const bool liked = unfan == QLatin1String("f");
        if (liked)
            c.likes[viewer].insert(item);
        else
            c.likes[viewer].remove(item);
        return libraryOk({{"isLiked", liked}, {"message", liked ? QStringLiteral("Liked") : QStringLiteral("Unliked")}});
    }));

    platform.on("GET", "/api/v1/playlist/queue/playlist-queue", libraryRoute(catalogue, [](LibraryCatalogue &c, const QString &viewer, const RecordedRequest &) {
        QJsonArray queue;
        // The queue stores bare song ids and builds the entities when it is read, so a later like
        // or edit of a song shows up here.
        for (const QJsonValue &songId : c.queues.value(viewer))
            queue.append(QJsonObject{{"song", c.songEntity(songId.toInteger(), viewer)}});
        return libraryOk({{"queue", queue}});
    }));
    platform.on("POST", "/api/v1/playlist/queue/add-item-to-playlist-queue", libraryRoute(catalogue, [](LibraryCatalogue &c, const QString &viewer, const RecordedRequest &r) {
        const QJsonArray ids = librarySongsOfEntity(c, r.field("type"), libraryIdArg(r.field("id")));
        if (ids.isEmpty())
            return libraryFail(QStringLiteral("There is nothing to add."), 404);
        // Songs go to the end in the entity's own order. Repeats are kept, so adding an album
        // twice queues it twice.
        for (const QJsonValue &id : ids)
            c.queues[viewer].append(id);
        return libraryOk({{"message", QStringLiteral("Added to play queue")}});
    }));
    // Shared by the two removal routes below, each of which captures its own copy. It removes all
    // queue entries with a given id, so a song queued twice disappears completely, and ids that
    // are not queued are ignored without an error.
    const auto removeFromQueue = [](LibraryCatalogue &c, const QString &viewer, const QStringList &ids) {
        if (ids.isEmpty())
            return libraryFail(QStringLiteral("No songs given."));
        QJsonArray kept;
        // Ids are compared as text, in the plain decimal form QString::number gives, so "07" does
        // not match song 7.
        for (const QJsonValue &id : c.queues.value(viewer))
            if (!ids.contains(QString::number(id.toInteger())))
                kept.append(id);
        c.queues[viewer] = kept;
        return libraryOk({{"message", QStringLiteral("Removed from play queue")}});
    };
    platform.on("POST", "/api/v1/playlist/queue/remove-songs-from-playlist-queue", libraryRoute(catalogue, [removeFromQueue](LibraryCatalogue &c, const QString &viewer, const RecordedRequest &r) {
        return removeFromQueue(c, viewer, r.fieldValues("songids"));
    }));
    platform.on("POST", "/api/v1/playlist/queue/remove-song-from-playlist-queue", libraryRoute(catalogue, [removeFromQueue](LibraryCatalogue &c, const QString &viewer, const RecordedRequest &r) {
        const QString id = r.field("songid");
        // An empty field becomes an empty list, so that a missing song id is refused with "No
        // songs given." instead of passing as a removal that matched nothing.
        return removeFromQueue(c, viewer, id.isEmpty() ? QStringList() : QStringList{id});
    }));
    }

    platform.onPrefix("GET", "/api/v1/dashboard/music/song/", libraryRoute(catalogue, [](LibraryCatalogue &c, const QString &viewer, const RecordedRequest &r) {
        // The whole rest of the path is the song id, so "12/" or "12.json" does not parse and ends
        // in the 404 below.
        const qint64 id = libraryIdArg(r.path.mid(QStringLiteral("/api/v1/dashboard/music/song/").size()));
        if (!c.songs.contains(id))
            return libraryFail(QStringLiteral("Song not found."), 404);
        return libraryOk({{"song", c.songListing(id, viewer)}});
    }));

    // Public media without an extension that tells their kind, and videos.
    platform.onPrefix("GET", "/media/library/plain/", [](const RecordedRequest &r) {
        // The name is the bare seed, as in "/media/library/plain/4", and must be a number as a
        // whole: "4.svg" would give seed 0 here. The client has to learn the kind from the content
        // type.
        const int seed = r.path.mid(QStringLiteral("/media/library/plain/").size()).toInt();
        return ScriptedReply::text(libraryCoverSvg(seed), 200, "image/svg+xml");
    });
    platform.onPrefix("GET", "/media/library/video/", [](const RecordedRequest &) {
        // The same 64 zero bytes answer every name, enough to test that a video is fetched but not
        // that it plays.
        return ScriptedReply::text(QByteArray(64, '\0'), 200, "video/mp4");
    });
    // Public media: the covers are small SVG images, numbered.
    platform.onPrefix("GET", "/media/library/covers/", [](const RecordedRequest &r) {
        const QString name = r.path.mid(QStringLiteral("/media/library/covers/").size());
        // Unlike the plain route, this one drops an extension first, so "4.svg" gives seed 4 and
        // the same picture as "/media/library/plain/4". A name that does not start with a number
        // before the dot gets the cover for seed 0.
        const int seed = name.section(QLatin1Char('.'), 0, 0).toInt();
        return ScriptedReply::text(libraryCoverSvg(seed), 200, "image/svg+xml");
    });
}
