// What the player asks of the platform: the playable songs of albums,
// profiles, playlists and radio, a song's play data with the listener's
// balance, and the listen records, which charge paid songs by the second at
// the PLIM rate per minute (owners and free songs listen free).
#include "demo/demo_bearer.h"
#include "demo/demo_data.h"
#include "demo/demo_library_catalogue.h"
#include "demo/demo_reply.h"
#include "demo/demo_routes.h"

#include "support/fake_platform.h"

#include <QJsonArray>

#include <cmath>
#include <optional>

namespace {

// Open listens per run: listen id -> {"song_id", "keyword", "paused"}.
const QString kListens = QStringLiteral("player_listens");

// The first match wins. An item without a whole-number id reads as -1 and not as 0, because 0 is
// what a failed number parse gives and would otherwise find that item.
std::optional<QJsonObject> itemWithId(const QJsonArray &items, qint64 id)
{
    for (const QJsonValue &item : items) {
        if (item.toObject().value("id").toInteger(-1) == id)
            return item.toObject();
    }
    return std::nullopt;
}

// A song as the listener gets it: whether they own part of it, and whether
// they may hear it (the platform always says).
QJsonObject forListener(QJsonObject song, const QJsonObject &user)
{
    // endListen relies on this same flag to let artists hear their own songs free, so a change
    // here changes who is charged.
    song.insert("is_part_owner", song.value("artistKeyword") == user.value("keyword"));
    // Writes an explicit false when the song has no such key, so the client need not tell missing
    // from false.
    song.insert("gate_denied", song.value("gate_denied").toBool(false));
    return song;
}

// A private song is its artist's alone.
bool playableBy(const QJsonObject &song, const QJsonObject &user)
{
    // A song without the "private" key counts as public.
    return !song.value("private").toBool() || song.value("artistKeyword") == keywordOf(user);
}

// Follows the order of the ids and drops unknown songs and those the user may not hear, so the
// result can be shorter than the list. Ids 3, 9, 1, where 9 is another artist's private song, give
// songs 3 and 1.
QJsonArray songsByIds(const DemoData &data, const QJsonArray &ids, const QJsonObject &user)
{
    QJsonArray out;
    for (const QJsonValue &id : ids) {
        const auto song = itemWithId(data.array("songs"), id.toInteger(-1));
        if (song && playableBy(*song, user))
            out.append(forListener(*song, user));
    }
    return out;
}

// A missing or malformed parameter returns 0 and sets ok to false; callers must test ok before
// they trust the number.
qint64 idParam(const RecordedRequest &request, const QString &name, bool *ok)
{
    return request.queryValue(name).toLongLong(ok);
}

// Picks the songs by the type fixed at registration. Anything other than radio, profile or album
// is handled as a playlist, so a new type needs its own branch before the last one.
ScriptedReply entitySongs(const DemoData &data, const QJsonObject &user, const RecordedRequest &request,
                          const QString &type)
{
    bool ok = false;
    // Radio takes no id: it gives the songs the user may hear, in stored order.
    if (type == QLatin1String("radio")) {
        QJsonArray all;
        for (const QJsonValue &song : data.array("songs")) {
            if (playableBy(song.toObject(), user))
                all.append(forListener(song.toObject(), user));
        }
        return DemoReply::ok({{"songs", all}});
    }
    if (type == QLatin1String("profile")) {
        const qint64 id = idParam(request, "profileid", &ok);
        const std::optional<QJsonObject> profile = ok ? data.userByProfileId(id) : std::nullopt;
        // The catalogue is asked only when the id is a proper number that belongs to no demo user.
        // A malformed id skips this and ends in the 404 below.
        if (!profile && ok) {
            // An artist of the library catalogue: its songs from there.
            const LibraryCatalogue &c = *demoLibraryCatalogue();
            // The catalogue is keyed by keyword, so the profile with this id has to be searched
            // for; its key then selects the songs by artist. An artist without songs gives a
            // successful empty list.
            for (auto it = c.profiles.begin(); it != c.profiles.end(); ++it) {
                if (it.value().value("id").toInteger() != id)
                    continue;
                QJsonArray songs;
                // These songs go out wrapped in "entity", while the demo users' songs further down
                // are sent bare.
                for (auto song = c.songs.begin(); song != c.songs.end(); ++song)
                    if (song.value().value("artistKeyword").toString() == it.key())
                        songs.append(QJsonObject{{"entity", c.songEntity(song.key(), keywordOf(user))}});
                return DemoReply::ok({{"songs", songs}});
            }
        }
        if (!profile)
            return DemoReply::fail(QStringLiteral("Profile not found."), 404);
        QJsonArray songs;
        for (const QJsonValue &song : data.array("songs")) {
            if (song.toObject().value("artistKeyword") == profile->value("keyword") && playableBy(song.toObject(), user))
                songs.append(forListener(song.toObject(), user));
        }
        return DemoReply::ok({{"songs", songs}});
    }
    const bool album = type == QLatin1String("album");
    // The parameter's name depends on the type, and ok is tested before the lookup so that a
    // malformed number is not searched for as id 0.
    const qint64 id = idParam(request, album ? "albumid" : "playlistid", &ok);
    const std::optional<QJsonObject> entity = ok ? itemWithId(data.array(album ? "albums" : "playlists"), id) : std::nullopt;
    if (!entity)
        return DemoReply::fail(album ? QStringLiteral("Album not found.") : QStringLiteral("Playlist not found."), 404);
    // An entity without songs is still a success with an empty list; only an unknown entity is a
    // 404.
    return DemoReply::ok({{"songs", songsByIds(data, entity->value("song_ids").toArray(), user)}});
}

// A user without a wallet gets an empty object, which reads as a balance of 0 and which the
// charging code takes as a sign not to charge.
QJsonObject listenerWallet(const DemoData &data, const QJsonObject &user)
{
    return data.object("wallets").value(keywordOf(user)).toObject();
}

ScriptedReply songPlayData(const DemoData &data, const QJsonObject &user, const RecordedRequest &request)
{
    bool ok = false;
    // The lookup has already run, possibly with id 0, by the time ok is tested; the test below
    // discards that result.
    const std::optional<QJsonObject> song = itemWithId(data.array("songs"), idParam(request, "songid", &ok));
    if (!ok || !song)
        return DemoReply::fail(QStringLiteral("Song not found."), 404);
    // The song lists merely flag a gated song, whereas asking for its play data is refused. An
    // unknown song is answered before this, with 404.
    if (song->value("gate_denied").toBool())
        return DemoReply::fail(QStringLiteral("You need to own the collectible to listen to this song."), 403);
    QJsonObject playable = forListener(*song, user);
    // The balance travels with the song, in the same integer units the wallet stores and the
    // charge is computed in.
    playable.insert("wallet_balance", listenerWallet(data, user).value("plim_balance").toInteger());
    return DemoReply::ok({{"song", playable}});
}

// A gallery video's play: opened by its first play, closed with the seconds
// watched, charged like a paid song unless the watcher uploaded it.
// A video of the demo: the uploaded ones (videos.json), those discover lists
// (discover.json), and a profile's gallery videos (its owner as the artist);
// the gallery viewers play those too.
std::optional<QJsonObject> playableVideo(const DemoData &data, qint64 videoId)
{
    // The sources are tried in a fixed order, so if an id occurs in more than one, the uploaded
    // video wins over discover, and discover over the galleries.
    if (std::optional<QJsonObject> video = itemWithId(data.array("videos"), videoId))
        return video;
    if (std::optional<QJsonObject> video = itemWithId(data.object("discover").value("videos").toArray(), videoId))
        return video;
    const QJsonObject galleries = data.object(QStringLiteral("profile_gallery"));
    for (auto it = galleries.constBegin(); it != galleries.constEnd(); ++it) {
        if (std::optional<QJsonObject> video = itemWithId(it.value().toObject().value("videos").toArray(), videoId)) {
            // Gallery entries are grouped under their owner's keyword, so the owner is added here
            // for endVideoPlay, which spares the owner the charge. Only this copy is changed, not
            // the stored gallery.
            video->insert("artistKeyword", it.key());
            return video;
        }
    }
    return std::nullopt;
}

// Opens the play in the same store as song listens. The entry holds "video_id" in place of
// "song_id", which keeps the two kinds apart when a play is closed or progress is reported.
ScriptedReply startVideoPlay(DemoData &data, const QJsonObject &user, const RecordedRequest &request)
{
    bool ok = false;
    const qint64 videoId = request.field("entity_id").toLongLong(&ok);
    if (!ok || !playableVideo(data, videoId))
        return DemoReply::fail(QStringLiteral("Unknown video."), 404);
    QJsonObject listens = data.object(kListens);
    const qint64 listenId = 5000 + listens.size() + 1;
    listens.insert(QString::number(listenId), QJsonObject{{"video_id", videoId}, {"keyword", keywordOf(user)}});
    // The object read above is a local copy; without writing it back the new play would be lost.
    data.setValue(kListens, listens);
    return DemoReply::ok({{"listen_id", listenId}});
}

// Checks the request, closes the open play if one is named, then charges the watcher. A refusal
// returns before anything is written, so a rejected report leaves both the listens and the wallet
// as they were.
ScriptedReply endVideoPlay(DemoData &data, const QJsonObject &user, const RecordedRequest &request)
{
    bool idOk = false;
    bool secondsOk = false;
    const qint64 videoId = request.field("video_id").toLongLong(&idOk);
    const std::optional<QJsonObject> video = playableVideo(data, videoId);
    const qint64 seconds = request.field("seconds").toLongLong(&secondsOk);
    // Refusing less than one second also keeps the cost from turning negative and crediting the
    // wallet.
    if (!idOk || !video || !secondsOk || seconds < 1)
        return DemoReply::fail(QStringLiteral("Invalid video play."));
    const QString listenId = request.field("listen_id");
    // The listen id is optional: a report without one closes nothing but still goes on to the
    // charge.
    if (!listenId.isEmpty()) {
        QJsonObject listens = data.object(kListens);
        const QJsonObject listen = listens.value(listenId).toObject();
        // An unknown id yields an empty object, whose video id reads as -1, so it fails here too.
        // So does the id of a song listen, which has no "video_id".
        if (listen.value("keyword").toString() != keywordOf(user) || listen.value("video_id").toInteger(-1) != videoId)
            return DemoReply::fail(QStringLiteral("Play not found."), 404);
        // Closed before the charge, so a repeat of the same report finds no play and is turned
        // away.
        listens.remove(listenId);
        data.setValue(kListens, listens);
    }
    QJsonObject wallets = data.object("wallets");
    QJsonObject wallet = wallets.value(keywordOf(user)).toObject();
    qint64 balance = wallet.value("plim_balance").toInteger();
    // Discover's videos name their owner as ownerKeyword.
    const QString owner = video->contains("artistKeyword") ? video->value("artistKeyword").toString()
                                                           : video->value("ownerKeyword").toString();
    // The owner watches free. A user without a wallet is not charged either, and no wallet is
    // created for them; the reply then gives a balance of 0.
    if (owner != keywordOf(user) && !wallet.isEmpty()) {
        const double perMinute = data.object("plim_rate").value("plim_per_minute").toDouble();
        // The rate is per minute and the balance is in whole units, 100000000 to one PLIM. At 0.02
        // PLIM a minute, 90 seconds cost 0.02 * 100000000 * 90 / 60 = 3000000 units. Rounding
        // happens once, on the total, so fractions of single seconds do not add up to an error.
        const qint64 cost = qint64(std::llround(perMinute * 100000000.0 * double(seconds) / 60.0));
        // Takes no more than the wallet holds, and nothing from a negative balance. With a cost of
        // 3000000 and a balance of 2000000, 2000000 is paid, the balance drops to 0 and 1000000 is
        // added to "unpaid_tokens".
        const qint64 paid = std::min(cost, std::max<qint64>(0, balance));
        balance -= paid;
        wallet.insert("plim_balance", balance);
        wallet.insert("unpaid_tokens", wallet.value("unpaid_tokens").toInteger() + (cost - paid));
        wallets.insert(keywordOf(user), wallet);
        data.setValue("wallets", wallets);
    }
    return DemoReply::ok({{"balance", balance}, {"message", QStringLiteral("Video play recorded")}});
}

ScriptedReply startListen(DemoData &data, const QJsonObject &user, const RecordedRequest &request)
{
    // Videos branch off first, since their ids are looked up in other lists than the songs' ids.
    if (request.field("entity_type") == QLatin1String("video"))
        return startVideoPlay(data, user, request);
    bool ok = false;
    const qint64 songId = request.field("entity_id").toLongLong(&ok);
    if (request.field("entity_type") != QLatin1String("song") || !ok || !itemWithId(data.array("songs"), songId))
        return DemoReply::fail(QStringLiteral("Unknown song."), 404);
    QJsonObject listens = data.object(kListens);
    const qint64 listenId = 5000 + listens.size() + 1;
    // The keyword marks whose listen this is; pausing, ending and the player socket's progress
    // reports compare it with the signed-in user.
    listens.insert(QString::number(listenId), QJsonObject{{"song_id", songId}, {"keyword", keywordOf(user)}});
    data.setValue(kListens, listens);
    return DemoReply::ok({{"listen_id", listenId}});
}

// Serves both pause and resumption and stores nothing: it merely confirms that the listen is open
// and belongs to the user. The charge rests on the seconds in the closing report, so pauses do not
// enter into it here.
ScriptedReply markListen(const DemoData &data, const QJsonObject &user, const RecordedRequest &request)
{
    const QJsonObject listen = data.object(kListens).value(request.field("listen_id")).toObject();
    if (listen.value("keyword").toString() != keywordOf(user))
        return DemoReply::fail(QStringLiteral("Listen not found."), 404);
    return DemoReply::ok();
}

// Charges the seconds of a paid song the listener does not own; what the
// balance cannot cover is owed.
ScriptedReply endListen(DemoData &data, const QJsonObject &user, const RecordedRequest &request)
{
    // The presence of the field decides, not its value, so a malformed video id is refused as a
    // video play and does not fall through to the song checks.
    if (request.fieldNames().contains(QStringLiteral("video_id")))
        return endVideoPlay(data, user, request);
    bool idOk = false;
    bool secondsOk = false;
    const std::optional<QJsonObject> song = itemWithId(data.array("songs"), request.field("song_id").toLongLong(&idOk));
    const qint64 seconds = request.field("seconds").toLongLong(&secondsOk);
    // Everything is validated before the listen is closed, so a bad report can be corrected and
    // sent again.
    if (!idOk || !song || !secondsOk || seconds < 1)
        return DemoReply::fail(QStringLiteral("Invalid listen."));
    const QString listenId = request.field("listen_id");
    if (!listenId.isEmpty()) {
        QJsonObject listens = data.object(kListens);
        if (listens.value(listenId).toObject().value("keyword").toString() != keywordOf(user))
            return DemoReply::fail(QStringLiteral("Listen not found."), 404);
        // As with videos, the listen is closed before charging, and a report without a listen id
        // skips this but is still charged.
        listens.remove(listenId);
        data.setValue(kListens, listens);
    }
    QJsonObject wallets = data.object("wallets");
    QJsonObject wallet = wallets.value(keywordOf(user)).toObject();
    qint64 balance = wallet.value("plim_balance").toInteger();
    // All three must hold: the song is streamed for payment, its download is not free, and the
    // listener is not its artist. A paid stream with a free download therefore costs nothing.
    const bool charged = song->value("first_stream_options") == QLatin1String("paid")
        && song->value("download_type") != QLatin1String("free") && !forListener(*song, user).value("is_part_owner").toBool();
    if (charged && !wallet.isEmpty()) {
        const double perMinute = data.object("plim_rate").value("plim_per_minute").toDouble();
        // The same sum as for videos. At 0.02 PLIM a minute, 45 seconds cost 1500000 units; with
        // an empty balance nothing is paid and the whole 1500000 is owed.
        const qint64 cost = qint64(std::llround(perMinute * 100000000.0 * double(seconds) / 60.0));
        const qint64 paid = std::min(cost, std::max<qint64>(0, balance));
        balance -= paid;
        wallet.insert("plim_balance", balance);
        wallet.insert("unpaid_tokens", wallet.value("unpaid_tokens").toInteger() + (cost - paid));
        wallets.insert(keywordOf(user), wallet);
        data.setValue("wallets", wallets);
    }
    // This is the balance after the charge, or the unchanged one when the song was free.
    return DemoReply::ok({{"balance", balance}, {"message", QStringLiteral("Listen recorded")}});
}

void registerPlayerRoutes(FakePlatform &platform, DemoData &data)
{
    for (const char *type : {"album", "profile", "playlist", "radio"}) {
        // Each handler captures its own copy of the type, because this variable is gone when
        // requests arrive. The data is captured by reference and must outlive the platform's
        // handlers.
        const QString t = QString::fromLatin1(type);
        platform.on("GET", "/api/v1/music/player/playable-" + t + "-songs",
                    withBearerUser(data, [&data, t](const QJsonObject &user, const RecordedRequest &r) {
                        return entitySongs(data, user, r, t);
                    }));
    }
    platform.on("GET", "/api/v1/music/player/song-play-data",
                withBearerUser(data, [&data](const QJsonObject &user, const RecordedRequest &r) {
                    return songPlayData(data, user, r);
                }));
    platform.on("POST", "/api/v1/music/player/initiate-listen-record",
                withBearerUser(data, [&data](const QJsonObject &user, const RecordedRequest &r) {
                    return startListen(data, user, r);
                }));
    for (const char *path : {"/api/v1/music/player/record-listen-pause", "/api/v1/music/player/record-listen-resumption"}) {
        platform.on("POST", QString::fromLatin1(path),
                    withBearerUser(data, [&data](const QJsonObject &user, const RecordedRequest &r) {
                        return markListen(data, user, r);
                    }));
    }
    // One path closes both songs and videos; endListen tells them apart by the request's fields.
    platform.on("POST", "/api/v1/music/player/record-listen-or-video-play",
                withBearerUser(data, [&data](const QJsonObject &user, const RecordedRequest &r) {
                    return endListen(data, user, r);
                }));
}

const DemoRouteArea playerArea("player", registerPlayerRoutes);

} // namespace
