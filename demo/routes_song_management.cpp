/*
 * Serves the management pages of songs: it builds seed data for the catalogue's songs, hands it to
 * one SongManagementRoutes object, and wraps three handlers already on the platform. Each wrapper
 * runs the handler it replaced, passes a refusal through unchanged, and adds to a successful
 * answer or records its result. The handlers share the static routes object and the demo data,
 * held by reference. Order matters: the catalogue and the library's handlers must exist before
 * registration, because both are read once, at that moment.
 */
#include "demo/demo_bearer.h"
#include "demo/demo_data.h"
#include "demo/demo_library_catalogue.h"
#include "demo/demo_routes.h"

#include "support/fake_platform.h"
#include "support/song_management_routes.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

#include <memory>

// The seeded management data, with data made for every other song a demo
// user owns, so each song its owner's actions open has its metadata, splits,
// stream options, promotion and listens.
static QJsonObject managementSeed(const DemoData &data)
{
    QJsonObject seed = data.object(QStringLiteral("song_management"));
    QJsonObject songs = seed.value(QLatin1String("songs")).toObject();
    // People are indexed by keyword, since a catalogue song names its owner by artistKeyword and
    // the loop below needs that person's name, id and image.
    QHash<QString, QJsonObject> people;
    for (const QJsonValue &p : seed.value(QLatin1String("people")).toArray())
        people.insert(p.toObject().value(QLatin1String("keyword")).toString(), p.toObject());
    const QJsonObject wallets = data.object(QStringLiteral("wallets"));
    const LibraryCatalogue &c = *demoLibraryCatalogue();
    for (auto it = c.songs.begin(); it != c.songs.end(); ++it) {
        const QString owner = it.value().value(QLatin1String("artistKeyword")).toString();
        const QString key = QString::number(it.key());
        // Two cases are skipped: a song whose owner is not among the seeded people, as there would
        // be no name or image to fill in, and a song the seed already describes, so hand-written
        // data wins over made data.
        if (!people.contains(owner) || songs.contains(key))
            continue;
        const QJsonObject person = people.value(owner);
        // The defaults apply when the catalogue holds no whole number. They depend on the song id,
        // so the figures stay the same from run to run: song 125 without a playCount gets 40 + 125
        // % 60 = 45 streams.
        const qint64 streams = it.value().value(QLatin1String("playCount")).toInteger(40 + it.key() % 60);
        const qint64 length = it.value().value(QLatin1String("length")).toInteger(120);
        // Integer division rounds down, so 45 streams give 33 paid. The free count below is taken
        // as the remainder, 12, rather than as a quarter, which keeps paid and free adding up to
        // the total.
        const qint64 paid = streams * 3 / 4;
        QJsonObject props;
        // These two fields start as empty strings while the next group starts as null. The keys
        // are present either way, so a reader can tell an unset field from an unknown one.
        for (const char *field : {"genres", "release_date"})
            props.insert(QLatin1String(field), QString());
        for (const char *field : {"track_number", "bpm", "key", "location_created", "recording_studio", "license", "label",
                                  "master", "publisher", "pro", "isrc", "lyrics", "content_type", "album", "compilation", "upc"})
            props.insert(QLatin1String(field), QJsonValue::Null);
        props.insert(QStringLiteral("artists"), QJsonArray{person.value(QLatin1String("name"))});
        props.insert(QStringLiteral("pending_artists"), QJsonArray{});
        const QString name = person.value(QLatin1String("name")).toString();
        // The times count three quarters of the length for each stream. With 45 streams of a 120
        // second song, organic time is 45 * 120 * 3 / 4 = 4050 and paid time 33 * 120 * 3 / 4 =
        // 2970. Multiplying before dividing loses less to rounding. The owner holds the whole
        // revenue split, 100, until collaborators are added.
        songs.insert(key, QJsonObject{
                              {"first_stream_options", it.value().value(QLatin1String("first_stream_options")).toString(QStringLiteral("paid"))},
                              {"metrics", QJsonObject{{"total_streams", streams},
                                                      {"total_paid_streams", paid},
                                                      {"total_free_streams", streams - paid},
                                                      {"total_promoted_streams", 0},
                                                      {"organic_streams_time", streams * length * 3 / 4},
                                                      {"paid_streams_time", paid * length * 3 / 4},
                                                      {"free_first_streams_time", 0},
                                                      {"promoted_first_streams_time", 0},
                                                      {"plim_spent_promoting_song", 0},
                                                      {"total_promotion_budget", 0}}},
                              {"wallet_balance", wallets.value(owner).toObject().value(QLatin1String("plim_balance")).toInteger()},
                              {"metadata", QJsonObject{{"song_propertities", props},
                                                       {"credits", QJsonArray{QJsonObject{{"producer", name},
                                                                                          {"mix", QString()},
                                                                                          {"composer", name},
                                                                                          {"performers", name},
                                                                                          {"song_writer", name}}}},
                                                       {"additional_credits", QJsonArray{}}}},
                              {"splits", QJsonArray{QJsonObject{{"profile", QJsonObject{{"id", person.value(QLatin1String("id"))},
                                                                                        {"name", name},
                                                                                        {"image", person.value(QLatin1String("img_path"))},
                                                                                        {"keyword", owner}}},
                                                                {"revenue_split", 100},
                                                                {"isOwner", true},
                                                                {"created_date", QStringLiteral("Mar 02, 2026")}}}},
                              {"listens", int(12 + it.key() % 20)},
                          });
    }
    // The songs object is a copy taken from the seed, so the additions count only once it is put
    // back.
    seed.insert(QStringLiteral("songs"), songs);
    return seed;
}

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
    // The earlier song handler is fetched before this object receives the platform, so it is the
    // one registered by another area. The object is static, which lets the wrappers below use it
    // without capturing it.
    routes = std::make_unique<SongManagementRoutes>(
        platform, managementSeed(data),
        [](qint64 songId, const QString &viewer) { return demoLibraryCatalogue()->songListing(songId, viewer); },
        [&data](const RecordedRequest &request) -> std::optional<QString> {
            // An empty result tells the routes that the request carries no signed-in user.
            const std::optional<QJsonObject> user = data.bearerUser(request);
            if (!user)
                return std::nullopt;
            return keywordOf(*user);
        });
    // An accepted agreement is kept where the profile reads it, so the
    // profile says signed from then on and shows the address.
    const QString agreementPath = QStringLiteral("/api/v1/dashboard/music/save-artist-agreement");
    // Fetched before the wrapper is registered under the same path; fetched afterwards it could be
    // the wrapper, calling itself.
    const FakePlatform::Handler save = platform.handler("POST", agreementPath);
    platform.on("POST", agreementPath, [save, &data](const RecordedRequest &request) {
        const ScriptedReply answer = save(request);
        const std::optional<QJsonObject> user = data.bearerUser(request);
        // Nothing is recorded unless the status is 200, the user is known and success is the JSON
        // value true. A missing success field, or the text "true", does not count.
        if (answer.status != 200 || !user
            || QJsonDocument::fromJson(answer.body).object().value(QLatin1String("success")) != QJsonValue(true))
            return answer;
        QJsonObject agreements = data.object(QStringLiteral("artist_agreements"));
        // Keyed by the user's keyword, so signing again replaces the earlier agreement, and other
        // users' entries are written back as they were.
        agreements.insert(keywordOf(*user), routes->agreement(keywordOf(*user)));
        data.setValue(QStringLiteral("artist_agreements"), agreements);
        return answer;
    });
    // The own music read lists the collaboration requests addressed to the
    // user; their web addresses name this platform.
    const QString musicPath = QStringLiteral("/api/v1/dashboard/music/user-music");
    const FakePlatform::Handler music = platform.handler("GET", musicPath);
    // Without a music handler there is no answer to extend, so the path is left alone.
    if (music) {
        const QString origin = platform.origin();
        platform.on("GET", musicPath, [music, origin, &data](const RecordedRequest &request) {
            const ScriptedReply answer = music(request);
            const std::optional<QJsonObject> user = data.bearerUser(request);
            QJsonObject body = QJsonDocument::fromJson(answer.body).object();
            if (answer.status != 200 || !user || body.value(QLatin1String("success")) != QJsonValue(true))
                return answer;
            const QJsonObject lists = routes->collaborationLists(keywordOf(*user));
            // Each list goes into the body under its own key, replacing a field of that name from
            // the earlier answer.
            for (auto it = lists.begin(); it != lists.end(); ++it) {
                QJsonArray rows;
                for (const QJsonValue &row : it.value().toArray()) {
                    QJsonObject c = row.toObject();
                    for (const char *key : {"song_url", "artist_url"}) {
                        // Only addresses that are present are rewritten; without this test, insert
                        // would add an empty address to a row that has none.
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
    // The earlier handler decides first, so its refusals reach the client as they are and only a
    // successful song gains the management fields.
    platform.onPrefix("GET", songPath, [earlier, songPath](const RecordedRequest &request) {
        const ScriptedReply answer = earlier(request);
        const QJsonObject body = QJsonDocument::fromJson(answer.body).object();
        if (answer.status != 200 || body.value(QLatin1String("success")) != QJsonValue(true))
            return answer;
        // What follows the prefix is the id: "/api/v1/dashboard/music/song/125" gives 125. Text
        // that is not a whole number gives 0.
        const qint64 id = request.path.mid(songPath.size()).toLongLong();
        QJsonObject reply = body;
        reply.insert(QStringLiteral("song"), routes->withManagementFields(id, body.value(QLatin1String("song")).toObject()));
        return ScriptedReply::json(reply);
    });
}

// After the library, whose catalogue lists the songs.
static const DemoRouteArea songManagementArea("song_management", registerSongManagementRoutes);
