/*
 * Answers song management requests on a fake platform from state held in memory: metadata, revenue
 * splits, stream options, promotion budgets, listens, collaborations and artist agreements. The
 * constructor fills that state from a JSON seed and then registers the routes, whose handlers read
 * and change it directly, so a later read shows what an earlier write saved. Each route first
 * resolves the viewer and answers 401 when there is none. Song listings come from a callback
 * supplied by the owner, and the stored management values are laid over them. Refusals share one
 * JSON shape, with "success" false and a message.
 */
#include "support/song_management_routes.h"

#include <QDateTime>
#include <QJsonDocument>

namespace {

// The body is taken by value, so adding "success" never reaches stored state; saveMetadata relies
// on this when it passes the metadata it has just saved.
ScriptedReply songOk(QJsonObject body = {})
{
    body.insert(QStringLiteral("success"), true);
    return ScriptedReply::json(body);
}

ScriptedReply songFail(const QString &message, int status = 400)
{
    return ScriptedReply::json(QJsonObject{{"success", false}, {"message", message}}, status);
}

// Text that is not a whole number becomes -1, which the callers then look up like any other id and
// normally answer with "Song not found".
qint64 songIdOf(const QString &text)
{
    bool okNumber = false;
    const qint64 id = text.toLongLong(&okNumber);
    return okNumber ? id : -1;
}

// Ids may be JSON numbers or strings in the seed but arrive as text in a request. Turning both
// into text lets 7 and "7" compare equal. A value that is neither gives an empty string.
QString songPersonId(const QJsonValue &id)
{
    return id.isDouble() ? QString::number(id.toInteger()) : id.toString();
}

// The metadata keys a change names, by the key it is read back under.
const QList<QPair<const char *, const char *>> kSongPropertyKeys = {
    {"trackNumber", "track_number"}, {"bpm", "bpm"}, {"key", "key"}, {"locationCreated", "location_created"},
    {"recordingStudio", "recording_studio"}, {"license", "license"}, {"label", "label"}, {"master", "master"},
    {"publisher", "publisher"}, {"pro", "pro"}, {"releaseDate", "release_date"}, {"isrc", "isrc"},
    {"lyrics", "lyrics"}, {"contentType", "content_type"}, {"album", "album"}, {"compilation", "compilation"},
    {"upc", "upc"}, {"genres", "genres"},
};
// These fields are saved in the first object of the "credits" list, not among the song properties,
// which is why they have a table of their own.
const QList<QPair<const char *, const char *>> kSongCreditKeys = {
    {"producer", "producer"}, {"mix", "mix"}, {"composer", "composer"}, {"performers", "performers"},
    {"songWriter", "song_writer"},
};

} // namespace

// Without a viewer callback, every request counts as signed in under the name "viewer". The people
// list is shared by the searches, the split and artist lookups and the generated listens.
SongManagementRoutes::SongManagementRoutes(FakePlatform &platform, const QJsonObject &seed, Listing listing,
                                           Viewer viewer)
    : m_people(seed.value(QLatin1String("people")).toArray()), m_listing(std::move(listing)),
      m_viewer(viewer ? std::move(viewer) : Viewer([](const RecordedRequest &) { return QStringLiteral("viewer"); }))
{
    const QJsonObject songs = seed.value(QLatin1String("songs")).toObject();
    for (auto it = songs.begin(); it != songs.end(); ++it) {
        const QJsonObject s = it.value().toObject();
        Song song;
        // A song seeded without a stream option starts as "paid".
        song.option = s.value(QLatin1String("first_stream_options")).toString(QStringLiteral("paid"));
        song.metrics = s.value(QLatin1String("metrics")).toObject();
        song.walletBalance = s.value(QLatin1String("wallet_balance")).toInteger();
        // The starting budget is copied out of the metrics because it changes later while the
        // metrics stay as seeded.
        song.budget = song.metrics.value(QLatin1String("total_promotion_budget")).toInteger();
        song.metadata = s.value(QLatin1String("metadata")).toObject();
        song.splits = s.value(QLatin1String("splits")).toArray();
        song.listens = s.value(QLatin1String("listens")).toInt();
        m_songs.insert(it.key().toLongLong(), song);
    }
    const QJsonObject collaborations = seed.value(QLatin1String("collaborations")).toObject();
    for (auto it = collaborations.begin(); it != collaborations.end(); ++it)
        m_collaborations.insert(it.key(), it.value().toArray());
    // Registered last, once the state is filled. The handlers capture this object's address, so it
    // must outlive their use by the platform and must not be moved.
    registerRoutes(platform);
}

// Replaces only the artist list and keeps the other properties. The nested object is a copy, so it
// has to be put back into the metadata for the change to hold. The key's spelling must match the
// one saveMetadata reads and writes.
void SongManagementRoutes::setArtists(qint64 songId, const QJsonArray &artists)
{
    Song &song = m_songs[songId];
    QJsonObject props = song.metadata.value(QLatin1String("song_propertities")).toObject();
    props.insert(QStringLiteral("artists"), artists);
    song.metadata.insert(QStringLiteral("song_propertities"), props);
}

// Scans the people list for an id given as text and returns a copy of the first match, or nothing.
std::optional<QJsonObject> SongManagementRoutes::person(const QString &id) const
{
    for (const QJsonValue &p : m_people) {
        if (songPersonId(p.toObject().value(QLatin1String("id"))) == id)
            return p.toObject();
    }
    return std::nullopt;
}

// Builds one listen purely from its arguments, so the same page always comes back the same. For
// song 7 and index 5 the option is "paid" (5 % 4 = 1), the seconds are 20 + (185 + 7) % 160 = 52,
// the value is 2000000 + 5 * 1250000 = 8250000, and there are 1 + 5 % 3 = 3 transaction links.
QJsonObject SongManagementRoutes::listen(const QJsonArray &people, qint64 songId, int index)
{
    static const char *options[] = {"paid", "paid", "free", "promoted"};
    // Listeners repeat in turn when there are more listens than people. The empty check also
    // avoids a remainder by zero.
    const QJsonObject who = people.isEmpty() ? QJsonObject() : people.at(index % people.size()).toObject();
    const QString option = QString::fromLatin1(options[index % 4]);
    const qint64 seconds = 20 + (index * 37 + songId) % 160;
    // A free listen carries no value, and for the same reason the loop below gives it no
    // transactions.
    const qint64 value = option == QLatin1String("free") ? 0 : 2000000 + (index % 9) * 1250000;
    QJsonArray tx;
    for (int k = 0; k < (option == QLatin1String("free") ? 0 : 1 + index % 3); ++k)
        tx << QStringLiteral("https://hashscan.io/mainnet/transaction/0.0.%1-%2-%3").arg(songId).arg(index).arg(k);
    // An hour apart, newest first, from a fixed moment.
    const qint64 timestamp = 1765000000 - qint64(index) * 3600;
    return QJsonObject{
        {"user", QJsonObject{{"name", who.value(QLatin1String("name"))},
                             {"sqr_path", who.value(QLatin1String("img_path"))},
                             {"keyword", who.value(QLatin1String("keyword"))}}},
        {"first_stream_options", option},
        {"seconds", seconds},
        {"total_value", value},
        {"transfer_tx_ids", tx},
        {"timestamp", timestamp},
    };
}

// Asks the callback for the listing as this viewer sees it, then adds the stored management
// values. An empty result means there is no such song, and the song route turns it into a 404.
QJsonObject SongManagementRoutes::songReply(qint64 id, const QString &viewer) const
{
    return withManagementFields(id, m_listing(id, viewer));
}

QJsonObject SongManagementRoutes::withManagementFields(qint64 id, QJsonObject listing) const
{
    if (listing.isEmpty())
        return {};
    // value() hands back a default Song for an id that was not seeded, without adding one, so such
    // a listing still gets the fields below.
    const Song song = m_songs.value(id);
    QJsonObject entity = listing.value(QLatin1String("entity")).toObject();
    for (auto it = song.metrics.begin(); it != song.metrics.end(); ++it)
        entity.insert(it.key(), it.value());
    // These go in after the metrics on purpose. The metrics still hold the seeded budget, and
    // writing the live values last makes a changed option, budget or balance show up.
    entity.insert(QStringLiteral("first_stream_options"), song.option);
    entity.insert(QStringLiteral("total_promotion_budget"), song.budget);
    entity.insert(QStringLiteral("user_has_wallet"), song.walletBalance > 0);
    entity.insert(QStringLiteral("wallet_balance"), song.walletBalance);
    listing.insert(QStringLiteral("entity"), entity);
    return listing;
}

// Applies every change named in one request and replies with the whole updated metadata. The edits
// are made on copies and stored only at the end, so a refusal halfway through leaves the song as
// it was.
ScriptedReply SongManagementRoutes::saveMetadata(const RecordedRequest &request)
{
    const qint64 id = songIdOf(request.field(QStringLiteral("songId")));
    if (!m_songs.contains(id))
        return songFail(QStringLiteral("Song not found"), 404);
    Song &song = m_songs[id];
    QJsonObject meta = song.metadata;
    QJsonObject props = meta.value(QLatin1String("song_propertities")).toObject();
    QJsonArray creditsList = meta.value(QLatin1String("credits")).toArray();
    // Only the first credits object is edited, and the save writes back a list holding just that
    // one. A song without credits starts from an empty object.
    QJsonObject credits = creditsList.isEmpty() ? QJsonObject() : creditsList.first().toObject();
    QJsonArray extra = meta.value(QLatin1String("additional_credits")).toArray();
    QJsonArray artists = props.value(QLatin1String("artists")).toArray();
    QJsonArray pending = props.value(QLatin1String("pending_artists")).toArray();
    // Set as soon as a supported field is found; a request that names none is refused instead of
    // reported as saved.
    bool known = false;
    for (const auto &[sent, read] : kSongPropertyKeys) {
        // Presence is tested rather than content, so a field sent empty clears the stored value
        // while a field left out keeps it.
        if (request.hasField(QLatin1String(sent))) {
            props.insert(QLatin1String(read), request.field(QLatin1String(sent)));
            known = true;
        }
    }
    for (const auto &[sent, read] : kSongCreditKeys) {
        if (request.hasField(QLatin1String(sent))) {
            credits.insert(QLatin1String(read), request.field(QLatin1String(sent)));
            known = true;
        }
    }
    if (request.hasField(QStringLiteral("addToArtists"))) {
        const QString name = request.field(QStringLiteral("addToArtists")).trimmed();
        if (name.isEmpty())
            return songFail(QStringLiteral("Enter a name"));
        artists << name;
        known = true;
    }
    if (request.hasField(QStringLiteral("artist_profile_id"))) {
        // The id must belong to someone in the people list. Only the name is kept, and it goes to
        // the pending artists, not the confirmed ones.
        const std::optional<QJsonObject> p = person(request.field(QStringLiteral("artist_profile_id")));
        if (!p)
            return songFail(QStringLiteral("User not found"), 404);
        // A registered user is asked first.
        pending << p->value(QLatin1String("name"));
        known = true;
    }
    // Removals run after the additions above, so an index counts a name added by the same request.
    // With one artist stored, sending addToArtists together with removeIndex 1 takes the new name
    // out again.
    for (const auto &[field, list] : {std::pair{"removeIndex", &artists}, std::pair{"removePendingIndex", &pending}}) {
        if (!request.hasField(QLatin1String(field)))
            continue;
        bool okNumber = false;
        const int index = request.field(QLatin1String(field)).toInt(&okNumber);
        // The first artist can never be removed, while index 0 of the pending list can. Text that
        // is not a number and indexes past the end are refused as well.
        if (!okNumber || index < 0 || index >= list->size() || (list == &artists && index == 0))
            return songFail(QStringLiteral("No such collaborator"));
        list->removeAt(index);
        known = true;
    }
    if (request.hasField(QStringLiteral("creditUpdate"))) {
        // Text that is not a JSON object parses to an empty object, so it fails the creditKey
        // check below.
        const QJsonObject credit = QJsonDocument::fromJson(request.field(QStringLiteral("creditUpdate")).toUtf8()).object();
        if (credit.value(QLatin1String("creditKey")).toString().isEmpty())
            return songFail(QStringLiteral("Enter a credit"));
        extra << credit;
        known = true;
    }
    // Takes out the first additional credit with this key. A key that matches nothing still counts
    // as a change, so the request succeeds with the credits untouched.
    if (request.hasField(QStringLiteral("removeCredit"))) {
        const QString key = request.field(QStringLiteral("removeCredit"));
        for (qsizetype i = 0; i < extra.size(); ++i) {
            if (extra.at(i).toObject().value(QLatin1String("creditKey")).toString() == key) {
                extra.removeAt(i);
                break;
            }
        }
        known = true;
    }
    if (!known)
        return songFail(QStringLiteral("Nothing to save"));
    props.insert(QStringLiteral("artists"), artists);
    props.insert(QStringLiteral("pending_artists"), pending);
    meta.insert(QStringLiteral("song_propertities"), props);
    meta.insert(QStringLiteral("credits"), QJsonArray{credits});
    meta.insert(QStringLiteral("additional_credits"), extra);
    song.metadata = meta;
    return songOk(meta);
}

// Splits one person's collaborations into the two lists a client reads. Someone without an entry
// gets two empty lists.
QJsonObject SongManagementRoutes::collaborationLists(const QString &keyword) const
{
    QJsonArray accepted;
    QJsonArray pending;
    for (const QJsonValue &item : m_collaborations.value(keyword)) {
        QJsonObject c = item.toObject();
        // take() both reads the flag and strips it from the copy, so replies do not carry it while
        // the stored entry keeps it. An entry without the flag counts as pending.
        const bool isAccepted = c.take(QLatin1String("accepted")).toBool();
        (isAccepted ? accepted : pending) << c;
    }
    return QJsonObject{{"accepted_collabos", accepted}, {"pending_collabos", pending}};
}

// Finds the viewer's own collaboration by its two ids and moves it on: accept marks it as
// accepted, reject and remove delete it. The first entry matching both ids decides the outcome.
ScriptedReply SongManagementRoutes::processCollaboration(const QString &viewer, const RecordedRequest &request)
{
    const QString action = request.field(QStringLiteral("action"));
    const QString metaId = request.field(QStringLiteral("song_meta_data_id"));
    const QString viewId = request.field(QStringLiteral("view_id"));
    if (action != QLatin1String("accept") && action != QLatin1String("reject") && action != QLatin1String("remove"))
        return songFail(QStringLiteral("Unknown action"));
    // A reference, so the edits below change the stored list. A viewer without an entry gets an
    // empty list here and ends at the 404.
    QJsonArray &list = m_collaborations[viewer];
    for (qsizetype i = 0; i < list.size(); ++i) {
        // This is a copy, which is why accepting has to write it back into the list.
        QJsonObject c = list.at(i).toObject();
        if (songPersonId(c.value(QLatin1String("song_meta_data_id"))) != metaId
            || songPersonId(c.value(QLatin1String("view_id"))) != viewId)
            continue;
        const bool isAccepted = c.value(QLatin1String("accepted")).toBool();
        // Accept and reject answer a pending request; remove ends an accepted one.
        if ((action == QLatin1String("remove")) != isAccepted)
            return songFail(isAccepted ? QStringLiteral("This collaboration is already accepted")
                                       : QStringLiteral("This collaboration is not accepted yet"));
        if (action == QLatin1String("accept")) {
            c.insert(QStringLiteral("accepted"), true);
            list[i] = c;
            return songOk({{"message", QStringLiteral("Collaboration accepted")}});
        }
        list.removeAt(i);
        return songOk({{"message", action == QLatin1String("reject") ? QStringLiteral("Collaboration rejected")
                                                                     : QStringLiteral("Collaboration removed")}});
    }
    return songFail(QStringLiteral("Collaboration not found"), 404);
}

void SongManagementRoutes::registerRoutes(FakePlatform &platform)
{
    // Wraps a handler so that it runs only for a signed-in request and receives the viewer's name
    // as its first argument. Routes registered without it would skip the 401 check.
    const auto signedIn = [this](auto handle) {
        return [this, handle](const RecordedRequest &request) -> ScriptedReply {
            const std::optional<QString> viewer = m_viewer(request);
            if (!viewer)
                return ScriptedReply::json(QJsonObject{{"detail", "Given token not valid for any token type"}}, 401);
            return handle(*viewer, request);
        };
    };
    // Returns a pointer into the stored songs, so handlers change them in place, or null when the
    // id is unknown. The contains() test comes first because operator[] would create an entry for
    // a missing id.
    const auto ownSong = [this](const QString &idText) -> Song * {
        const qint64 id = songIdOf(idText);
        return m_songs.contains(id) ? &m_songs[id] : nullptr;
    };

    platform.onPrefix("GET", QStringLiteral("/api/v1/dashboard/music/song/"),
                      signedIn([this](const QString &viewer, const RecordedRequest &r) {
                          // The song id is the last segment of the path.
                          const qint64 id = songIdOf(r.path.section(QLatin1Char('/'), -1));
                          const QJsonObject song = songReply(id, viewer);
                          if (song.isEmpty())
                              return songFail(QStringLiteral("Song not found"), 404);
                          return songOk({{"song", song}});
                      }));
    platform.on("GET", QStringLiteral("/api/v1/dashboard/music/song-meta-data"),
                signedIn([ownSong](const QString &, const RecordedRequest &r) {
                    Song *song = ownSong(r.queryValue(QStringLiteral("songId")));
                    if (!song)
                        return songFail(QStringLiteral("Song not found"), 404);
                    return songOk(song->metadata);
                }));
    platform.on("POST", QStringLiteral("/api/v1/dashboard/music/song-meta-data"),
                signedIn([this](const QString &, const RecordedRequest &r) { return saveMetadata(r); }));
    // Matches any part of the name, ignoring case and outer spaces, and leaves out the viewer,
    // whose name is compared with each person's keyword. An empty query matches everyone else. The
    // split form of the reply carries just the id, the name and the image, the latter renamed from
    // "img_path".
    const auto searchPeople = [this](const QString &query, const QString &viewer, bool splitForm) {
        QJsonArray found;
        for (const QJsonValue &p : m_people) {
            const QJsonObject person = p.toObject();
            if (person.value(QLatin1String("keyword")).toString() == viewer)
                continue;
            if (!person.value(QLatin1String("name")).toString().contains(query.trimmed(), Qt::CaseInsensitive))
                continue;
            if (splitForm)
                found << QJsonObject{{"id", person.value(QLatin1String("id"))},
                                     {"name", person.value(QLatin1String("name"))},
                                     {"image", person.value(QLatin1String("img_path"))}};
            else
                found << person;
        }
        return found;
    };
    platform.on("GET", QStringLiteral("/api/v1/dashboard/music/searched-persons"),
                signedIn([searchPeople](const QString &viewer, const RecordedRequest &r) {
                    return songOk({{"people", searchPeople(r.queryValue(QStringLiteral("query")), viewer, false)}});
                }));
    platform.on("GET", QStringLiteral("/api/v1/dashboard/music/search-user-to-add-to-custom-splits"),
                signedIn([searchPeople](const QString &viewer, const RecordedRequest &r) {
                    return songOk({{"users", searchPeople(r.queryValue(QStringLiteral("query")), viewer, true)}});
                }));
    platform.on("GET", QStringLiteral("/api/v1/dashboard/music/song-custom-splits"),
                signedIn([ownSong](const QString &, const RecordedRequest &r) {
                    Song *song = ownSong(r.queryValue(QStringLiteral("songid")));
                    if (!song)
                        return songFail(QStringLiteral("Song not found"), 404);
                    return songOk({{"custom_splits", song->splits}});
                }));
    // The owner's share is what the others leave.
    const auto settleOwner = [](Song &song) {
        // Shares may be stored as numbers or as text, and going through a variant reads both. With
        // other shares of 30 and 20, the owner is set to 50. Every change to the splits has to be
        // followed by this step, or the total stops being 100.
        double others = 0;
        qsizetype ownerIndex = -1;
        for (qsizetype i = 0; i < song.splits.size(); ++i) {
            const QJsonObject s = song.splits.at(i).toObject();
            if (s.value(QLatin1String("isOwner")).toBool())
                ownerIndex = i;
            else
                others += s.value(QLatin1String("revenue_split")).toVariant().toDouble();
        }
        // Without an owner entry, nothing is adjusted.
        if (ownerIndex >= 0) {
            QJsonObject owner = song.splits.at(ownerIndex).toObject();
            owner.insert(QStringLiteral("revenue_split"), 100 - others);
            song.splits[ownerIndex] = owner;
        }
    };
    platform.on("POST", QStringLiteral("/api/v1/dashboard/music/song-custom-split-user"),
                signedIn([this, ownSong, settleOwner](const QString &, const RecordedRequest &r) {
                    Song *song = ownSong(r.field(QStringLiteral("songid")));
                    const std::optional<QJsonObject> p = person(r.field(QStringLiteral("profileid")));
                    // One message covers both an unknown song and an unknown person.
                    if (!song || !p)
                        return songFail(QStringLiteral("User not found"), 404);
                    // The same person may appear only once, and the owner's entry counts too when
                    // it has a profile id.
                    for (const QJsonValue &s : song->splits) {
                        if (songPersonId(s.toObject().value(QLatin1String("profile")).toObject().value(QLatin1String("id")))
                            == r.field(QStringLiteral("profileid")))
                            return songFail(QStringLiteral("User is already in the splits"));
                    }
                    // A new member starts with no share, so adding one takes nothing from the
                    // others until a percentage is saved.
                    song->splits << QJsonObject{
                        {"profile", QJsonObject{{"id", p->value(QLatin1String("id"))},
                                                {"name", p->value(QLatin1String("name"))},
                                                {"image", p->value(QLatin1String("img_path"))},
                                                {"keyword", p->value(QLatin1String("keyword"))}}},
                        {"revenue_split", 0},
                        {"isOwner", false},
                        {"created_date", QStringLiteral("Dec 16, 2026")}};
                    settleOwner(*song);
                    return songOk({{"message", QStringLiteral("User added to splits")}});
                }));
    const auto splitUser = [ownSong](const RecordedRequest &r, Song **song) -> qsizetype {
        // The path ends in the song id and then the profile id: ".../song-custom-split-user/12/7"
        // means person 7 in song 12. The result is the index of the split, or -1, and the song
        // pointer may be used only when the index is not negative.
        const QStringList parts = r.path.split(QLatin1Char('/'));
        if (parts.size() < 2)
            return -1;
        *song = ownSong(parts.at(parts.size() - 2));
        if (!*song)
            return -1;
        for (qsizetype i = 0; i < (*song)->splits.size(); ++i) {
            const QJsonObject s = (*song)->splits.at(i).toObject();
            // The owner's entry never matches, so it can be neither edited nor removed through
            // these routes; its share only follows from the others.
            if (songPersonId(s.value(QLatin1String("profile")).toObject().value(QLatin1String("id"))) == parts.last()
                && !s.value(QLatin1String("isOwner")).toBool())
                return i;
        }
        return -1;
    };
    platform.onPrefix("PUT", QStringLiteral("/api/v1/dashboard/music/song-custom-split-user/"),
                      signedIn([splitUser, settleOwner](const QString &, const RecordedRequest &r) {
                          Song *song = nullptr;
                          const qsizetype i = splitUser(r, &song);
                          if (i < 0)
                              return songFail(QStringLiteral("Split user not found"), 404);
                          bool okNumber = false;
                          const double value = r.field(QStringLiteral("percentage_split")).toDouble(&okNumber);
                          if (!okNumber || value < 0 || value > 100)
                              return songFail(QStringLiteral("Enter a percentage from 0 to 100"));
                          QJsonObject s = song->splits.at(i).toObject();
                          // The old share is taken off the sum before the new one is added. If the
                          // others hold 30 and 20, raising the 20 to 70 gives 50 - 20 + 70 = 100
                          // and passes, leaving the owner 0, while 71 is refused.
                          const double before = s.value(QLatin1String("revenue_split")).toVariant().toDouble();
                          double others = 0;
                          for (const QJsonValue &v : song->splits) {
                              if (!v.toObject().value(QLatin1String("isOwner")).toBool())
                                  others += v.toObject().value(QLatin1String("revenue_split")).toVariant().toDouble();
                          }
                          if (others - before + value > 100)
                              return songFail(QStringLiteral("The splits would exceed 100%"));
                          s.insert(QStringLiteral("revenue_split"), value);
                          song->splits[i] = s;
                          settleOwner(*song);
                          return songOk({{"message", QStringLiteral("Split saved")}});
                      }));
    platform.onPrefix("DELETE", QStringLiteral("/api/v1/dashboard/music/song-custom-split-user/"),
                      signedIn([splitUser, settleOwner](const QString &, const RecordedRequest &r) {
                          Song *song = nullptr;
                          const qsizetype i = splitUser(r, &song);
                          if (i < 0)
                              return songFail(QStringLiteral("Split user not found"), 404);
                          // The removed share goes back to the owner through the recalculation
                          // that follows.
                          song->splits.removeAt(i);
                          settleOwner(*song);
                          return songOk({{"message", QStringLiteral("User removed from splits")}});
                      }));
    platform.on("POST", QStringLiteral("/api/v1/dashboard/music/change-song-first-stream-options"),
                signedIn([ownSong](const QString &, const RecordedRequest &r) {
                    Song *song = ownSong(r.field(QStringLiteral("songid")));
                    const QString option = r.field(QStringLiteral("first_stream_options"));
                    if (!song)
                        return songFail(QStringLiteral("Song not found"), 404);
                    // The option is checked before it is stored, so a refused request keeps the
                    // previous one.
                    if (option != QLatin1String("paid") && option != QLatin1String("free")
                        && option != QLatin1String("promoted"))
                        return songFail(QStringLiteral("Unknown stream option"));
                    song->option = option;
                    return songOk({{"message", QStringLiteral("First stream option changed")}});
                }));
    platform.on("POST", QStringLiteral("/api/v1/dashboard/music/add-song-promotion-budget"),
                signedIn([ownSong](const QString &, const RecordedRequest &r) {
                    Song *song = ownSong(r.field(QStringLiteral("songid")));
                    if (!song)
                        return songFail(QStringLiteral("Song not found"), 404);
                    // Whole PLIM and up to eight places, as typed.
                    const QString amount = r.field(QStringLiteral("plim_amount"));
                    // The amount is handled as text and whole numbers, which avoids the rounding
                    // of floating point. "1.5" becomes whole 1 and places "50000000", so 150000000
                    // units. "2" has no second part and gets eight zeros, while ".5" is refused
                    // because its whole part is empty.
                    const QStringList parts = amount.split(QLatin1Char('.'));
                    bool okWhole = false;
                    const qint64 whole = parts.value(0).toLongLong(&okWhole);
                    // Padding does not shorten longer text, so a ninth decimal place is still
                    // there for the length check to refuse.
                    const QString places = parts.value(1).leftJustified(8, QLatin1Char('0'));
                    if (!okWhole || parts.size() > 2 || places.size() > 8)
                        return songFail(QStringLiteral("Enter a PLIM amount"));
                    const qint64 units = whole * 100000000 + places.toLongLong();
                    if (units <= 0 || units > song->walletBalance)
                        return songFail(QStringLiteral("Insufficient PLIM balance"));
                    // The same number of units leaves the song's wallet balance and joins its
                    // budget, so their sum stays constant. Both new values appear in the next song
                    // reply.
                    song->walletBalance -= units;
                    song->budget += units;
                    return songOk({{"message", QStringLiteral("Promotion budget added")}});
                }));
    platform.on("GET", QStringLiteral("/api/v1/dashboard/music/paged-song-listens"),
                signedIn([this](const QString &, const RecordedRequest &r) {
                    const qint64 id = songIdOf(r.queryValue(QStringLiteral("songid")));
                    if (!m_songs.contains(id))
                        return songFail(QStringLiteral("Song not found"), 404);
                    // A missing or unreadable count or offset reads as 0, so a request without a
                    // count gets an empty page.
                    const int count = r.queryValue(QStringLiteral("count")).toInt();
                    const int offset = r.queryValue(QStringLiteral("offset")).toInt();
                    QJsonArray page;
                    // The page stops at the song's number of listens. With 25 listens, offset 20
                    // and count 10 return indexes 20 to 24, and an offset past the end returns an
                    // empty list.
                    for (int i = offset; i < std::min(offset + count, m_songs.value(id).listens); ++i)
                        page << listen(m_people, id, i);
                    return songOk({{"listens", page}});
                }));
    platform.on("POST", QStringLiteral("/api/v1/dashboard/music/process-collabo-request"),
                signedIn([this](const QString &viewer, const RecordedRequest &r) { return processCollaboration(viewer, r); }));
    platform.on("POST", QStringLiteral("/api/v1/dashboard/music/save-artist-agreement"),
                signedIn([this](const QString &viewer, const RecordedRequest &r) {
                    // Only these three fields are required, and one made up of spaces counts as
                    // empty. The message names the first one missing.
                    for (const char *field : {"address1", "city", "country"}) {
                        if (r.field(QLatin1String(field)).trimmed().isEmpty())
                            return songFail(QStringLiteral("Please enter ") + QLatin1String(field));
                    }
                    QJsonObject saved;
                    // Optional fields are stored even when they were not filled in, and all values
                    // are kept as sent, without trimming.
                    for (const char *field : {"address1", "address2", "city", "state", "zip", "country"})
                        saved.insert(QLatin1String(field), r.field(QLatin1String(field)));
                    // Kept per viewer, so saving again replaces that viewer's earlier agreement.
                    m_agreements.insert(viewer, saved);
                    return songOk({{"message", QStringLiteral("Artist agreement saved")}});
                }));
}
