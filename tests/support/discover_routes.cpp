/*
 * Serves the discover, home and suggestion routes from a library catalogue held in memory. A
 * request passes through a shared wrapper that runs the hooks and finds the viewer, then through
 * paging and path checks, and then to a DiscoverCatalogue method that builds the complete ordered
 * list, from which one page is cut. The listing and playable routes build on the same ordered
 * lists, so equal offsets point at the same entries in both. The link path is the key input: one
 * route writes it from filters and discoverReadPath takes it apart again.
 */
#include "support/discover_routes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

ScriptedReply discoverRoutesOk(QJsonObject body = {})
{
    body.insert(QStringLiteral("success"), true);
    return ScriptedReply::json(body);
}

ScriptedReply discoverRoutesFail(const QString &message, int status = 400)
{
    return ScriptedReply::json(QJsonObject{{"success", false}, {"message", message}}, status);
}

const QStringList kDiscoverProfileNouns{QStringLiteral("artists"), QStringLiteral("bands"), QStringLiteral("fans"),
                                        QStringLiteral("labels"), QStringLiteral("venues")};
const QStringList kDiscoverNouns{QStringLiteral("artists"), QStringLiteral("songs"),  QStringLiteral("albums"),
                                 QStringLiteral("drops"),   QStringLiteral("videos"), QStringLiteral("bands"),
                                 QStringLiteral("fans"),    QStringLiteral("labels"), QStringLiteral("venues"),
                                 QStringLiteral("artists-albums-songs-videos-drops")};

// One parsed link. The other fields count just when `valid` is true; a set songKeyword or
// albumKeyword marks a link to a single item, otherwise the noun and the slugs describe a filtered
// list.
struct DiscoverPathFilters {
    QString noun;
    QString location; // slugs
    QString genre;
    QString instrument;
    QString songKeyword;
    QString albumOwner;
    QString albumKeyword;
    bool valid = false;
};

// Knows three shapes: "song/<keyword>", "@<owner>/album/<keyword>" and "discover/<noun>" followed
// by pairs of filter and slug. Empty parts are skipped, so slashes at either end do not matter:
// "/discover/songs/genre/hip-hop/" gives the noun "songs" and the genre "hip-hop".
DiscoverPathFilters discoverReadPath(const QString &path)
{
    DiscoverPathFilters f;
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.size() == 2 && parts.at(0) == QLatin1String("song")) {
        f.songKeyword = parts.at(1);
        f.valid = true;
        return f;
    }
    if (parts.size() == 3 && parts.at(0).startsWith(QLatin1Char('@')) && parts.at(1) == QLatin1String("album")) {
        f.albumOwner = parts.at(0).mid(1);
        f.albumKeyword = parts.at(2);
        f.valid = true;
        return f;
    }
    // "discover" and the noun make two parts and a filter adds two more, so an odd number means a
    // filter without its value.
    if (parts.size() < 2 || parts.at(0) != QLatin1String("discover") || parts.size() % 2 != 0)
        return f;
    f.noun = parts.at(1);
    // An unknown filter name returns with `valid` still false, which refuses the whole path
    // instead of ignoring the filter. If a filter is repeated, the last one counts.
    for (int i = 2; i + 1 < parts.size(); i += 2) {
        if (parts.at(i) == QLatin1String("location"))
            f.location = parts.at(i + 1);
        else if (parts.at(i) == QLatin1String("genre"))
            f.genre = parts.at(i + 1);
        else if (parts.at(i) == QLatin1String("instrument"))
            f.instrument = parts.at(i + 1);
        else
            return f;
    }
    f.valid = kDiscoverNouns.contains(f.noun);
    return f;
}

// Just the text "true" switches a filter on; "1" or a missing key leaves it off.
bool discoverTrue(const RecordedRequest &r, const char *key) { return r.queryValue(QLatin1String(key)) == QLatin1String("true"); }

} // namespace

// Turns a run of characters other than a-z and 0-9 into one dash, so "Hip-Hop & R&B" becomes
// "hip-hop-r-b". Filters, titles and tags are compared in this form, which makes case and
// punctuation irrelevant.
QString DiscoverCatalogue::slug(const QString &name)
{
    static const QRegularExpression others(QStringLiteral("[^a-z0-9]+"));
    QString s = name.toLower();
    s.replace(others, QStringLiteral("-"));
    // Punctuation at the ends leaves dashes behind: "(Live)" becomes "-live-" and then "live". A
    // name without a usable character ends up empty.
    while (s.startsWith(QLatin1Char('-')))
        s.remove(0, 1);
    while (s.endsWith(QLatin1Char('-')))
        s.chop(1);
    return s;
}

// Builds the complete list for the request's path, before paging. `counts` may be null; it is
// filled for a profile noun and left alone for the others. `library` has to be set, as it is
// dereferenced straight away. An invalid path gives an empty array, so callers that want an error
// check the path themselves.
QJsonArray DiscoverCatalogue::listingsFor(const RecordedRequest &r, const QString &viewer,
                                          QList<QPair<QString, int>> *counts) const
{
    const LibraryCatalogue &c = *library;
    const DiscoverPathFilters f = discoverReadPath(r.queryValue(QStringLiteral("path")));
    QJsonArray out;
    if (!f.valid)
        return out;

    // Ascending ids give a fixed base order: unranked lists show it, and the stable sorts below
    // keep it among equals.
    QList<qint64> songIds = c.songs.keys();
    std::sort(songIds.begin(), songIds.end());
    // A link to a single song ignores the search text and the other filters, and gives an empty
    // array if nothing matches.
    if (!f.songKeyword.isEmpty()) {
        for (qint64 id : songIds) {
            const QJsonObject song = c.songs.value(id);
            const QString keyword = song.value("keyword").toString();
            // A song's own keyword takes precedence, and the slug of its title stands in when it
            // has none. The search stops at the first match, so of two equal names the lower id is
            // found.
            if ((keyword.isEmpty() ? slug(song.value("title").toString()) : keyword) == f.songKeyword) {
                out.append(c.songListing(id, viewer));
                break;
            }
        }
        return out;
    }
    QList<qint64> albumIds = c.albums.keys();
    std::sort(albumIds.begin(), albumIds.end());
    if (!f.albumKeyword.isEmpty()) {
        for (qint64 id : albumIds) {
            const QJsonObject album = c.albums.value(id);
            // The owner must match exactly, while the album is recognised by the slug of its
            // title.
            if (album.value("artistKeyword").toString() == f.albumOwner
                && slug(album.value("title").toString()) == f.albumKeyword) {
                out.append(c.albumListing(id, viewer));
                break;
            }
        }
        return out;
    }

    const QString q = r.queryValue(QStringLiteral("q")).trimmed();
    const bool enforceMusic = discoverTrue(r, "enforce_has_music");
    const bool free = discoverTrue(r, "has_free_songs");
    const bool promoted = discoverTrue(r, "has_promoted_songs");
    const bool nft = discoverTrue(r, "has_nft_songs");
    const QString ranking = r.queryValue(QStringLiteral("ranking"));
    // The combined noun runs through all the blocks below, in their order: profiles, albums,
    // songs, videos, drops.
    const bool all = f.noun == QLatin1String("artists-albums-songs-videos-drops");

    // Shared by profiles, albums, songs and videos: the last three pass the keyword of their
    // artist or owner, so place, genre and instrument come from that profile and not from the
    // item.
    auto profileMatches = [&](const QString &keyword) {
        const QJsonObject p = c.profiles.value(keyword);
        // A location is stored either as an object with a name or as plain text.
        const QString location = p.value("location").isObject() ? p.value("location").toObject().value("name").toString()
                                                                 : p.value("location").toString();
        const QString region = regionOfLocation ? slug(regionOfLocation(location)) : QString();
        // Accepts the full place, its leading part or its region. "Austin, TX" has the slug
        // "austin-tx" and matches "austin-tx" and "austin"; the dash required after the prefix
        // keeps "aus" from matching.
        if (!f.location.isEmpty() && slug(location) != f.location && !slug(location).startsWith(f.location + "-")
            && region != f.location)
            return false;
        const QStringList tags = p.value("instrument_genre_string").toString().split(QStringLiteral(" · "));
        // Compares slugs, and looks through the whole tag list for an instrument and a genre
        // alike, whatever the position of the tag.
        auto hasTag = [&tags](const QString &wanted) {
            for (const QString &t : tags)
                if (slug(t) == wanted)
                    return true;
            return false;
        };
        if (!f.instrument.isEmpty() && !hasTag(f.instrument))
            return false;
        if (!f.genre.isEmpty() && !hasTag(f.genre))
            return false;
        return true;
    };
    // The flags add up: with several set, a song has to meet them all. Free and promoted can each
    // be met in two ways, by the stream option or by a second field. A private song fails even
    // when no flag is set.
    auto songMatches = [&](const QJsonObject &song) {
        const QString options = song.value("first_stream_options").toString();
        if (free && options != QLatin1String("free") && song.value("download_type").toString() != QLatin1String("free"))
            return false;
        if (promoted && options != QLatin1String("promoted") && !song.value("promoted").toBool())
            return false;
        if (nft && !song.value("is_song_nft").toBool())
            return false;
        return song.value("private").toBool(false) == false;
    };
    auto titleMatches = [&q](const QString &title) { return q.isEmpty() || title.contains(q, Qt::CaseInsensitive); };
    auto plays = [&](qint64 songId) { return c.songs.value(songId).value("playCount").toInteger(); };

    // Keeps the sort keys next to the finished listing, so sorting need not dig them out of the
    // JSON.
    struct Ranked {
        QJsonObject listing;
        qint64 plays = 0;
        qint64 id = 0;
    };
    QList<Ranked> items;
    // Sorts one block and appends it, so in the combined list the ranking holds within a kind and
    // the kinds stay in their order. "hottest" goes by plays and "newest" by the higher id; other
    // values keep the order in which the block was built.
    auto finish = [&](QList<Ranked> list) {
        if (ranking == QLatin1String("hottest"))
            std::stable_sort(list.begin(), list.end(), [](const Ranked &a, const Ranked &b) { return a.plays > b.plays; });
        else if (ranking == QLatin1String("newest"))
            std::stable_sort(list.begin(), list.end(), [](const Ranked &a, const Ranked &b) { return a.id > b.id; });
        for (const Ranked &item : list)
            items.append(item);
    };

    // Profiles.
    if (all || kDiscoverProfileNouns.contains(f.noun)) {
        QHash<QString, int> categoryCounts;
        QList<Ranked> list;
        for (const QString &keyword : c.profileOrder) {
            if (!profileMatches(keyword))
                continue;
            qint64 total = 0;
            bool hasMusic = false;
            bool hasWanted = false;
            // Adds up the plays of the artist's public songs, whether or not they meet the flags;
            // hasWanted notes if at least one does.
            for (qint64 id : songIds) {
                const QJsonObject song = c.songs.value(id);
                if (song.value("artistKeyword").toString() != keyword || song.value("private").toBool(false))
                    continue;
                hasMusic = true;
                total += plays(id);
                hasWanted = hasWanted || songMatches(song);
            }
            if (enforceMusic && !hasMusic)
                continue;
            // One song has to satisfy all the set flags at once; a free song and a separate
            // promoted one do not make up for each other.
            if ((free || promoted || nft) && !hasWanted)
                continue;
            // A profile without a category entry counts as an artist.
            const QString category = categories.value(keyword, QStringLiteral("artists"));
            const QJsonObject listing = c.profileListing(keyword, viewer);
            if (!titleMatches(listing.value("title").toString()))
                continue;
            // Counted before the noun is checked, so a request for bands also learns how many fans
            // or venues match the same filters. Artists get no count.
            if (category != QLatin1String("artists"))
                categoryCounts[category] += 1;
            const QString wanted = all ? QStringLiteral("artists") : f.noun;
            // The combined list skips this check and therefore takes profiles of any category.
            if (!all && category != wanted)
                continue;
            list.append(Ranked{listing, total, c.profiles.value(keyword).value("id").toInteger()});
        }
        if (!all && counts) {
            for (auto it = categoryCounts.begin(); it != categoryCounts.end(); ++it)
                counts->append({it.key(), it.value()});
            // Largest count first, equal counts by name: fans 2, bands 3, labels 2 come out as
            // bands, fans, labels. This also removes the arbitrary order of the hash.
            std::sort(counts->begin(), counts->end(), [](const auto &a, const auto &b) {
                return a.second != b.second ? a.second > b.second : a.first < b.first;
            });
        }
        finish(list);
    }
    if (all || f.noun == QLatin1String("albums")) {
        QList<Ranked> list;
        for (qint64 id : albumIds) {
            const QJsonObject album = c.albums.value(id);
            if (!profileMatches(album.value("artistKeyword").toString()) || !titleMatches(album.value("title").toString()))
                continue;
            qint64 total = 0;
            bool hasWanted = false;
            // An album ranks by the summed plays of its songs and passes the flags if at least one
            // of its songs does.
            for (const QJsonValue &songId : album.value("song_ids").toArray()) {
                total += plays(songId.toInteger());
                hasWanted = hasWanted || songMatches(c.songs.value(songId.toInteger()));
            }
            if ((free || promoted || nft) && !hasWanted)
                continue;
            list.append(Ranked{c.albumListing(id, viewer), total, id});
        }
        finish(list);
    }
    if (all || f.noun == QLatin1String("songs")) {
        QList<Ranked> list;
        for (qint64 id : songIds) {
            const QJsonObject song = c.songs.value(id);
            // Here the song itself has to meet the flags, and its private check applies even
            // without them.
            if (!songMatches(song) || !profileMatches(song.value("artistKeyword").toString())
                || !titleMatches(song.value("title").toString()))
                continue;
            list.append(Ranked{c.songListing(id, viewer), plays(id), id});
        }
        finish(list);
    }
    if (all || f.noun == QLatin1String("videos")) {
        QList<qint64> ids = c.videos.keys();
        std::sort(ids.begin(), ids.end());
        QList<Ranked> list;
        for (qint64 id : ids) {
            const QJsonObject video = c.videos.value(id);
            if (!profileMatches(video.value("ownerKeyword").toString()) || !titleMatches(video.value("title").toString()))
                continue;
            // Videos are given 0 plays, so "hottest" leaves them in ascending id order. The song
            // flags are not applied to them.
            list.append(Ranked{c.videoListing(id, viewer), 0, id});
        }
        finish(list);
    }
    if (all || f.noun == QLatin1String("drops")) {
        QList<Ranked> list;
        // Drops are stored as finished listings and narrowed by the search text alone; place,
        // genre, instrument and song flags do not touch them. Their id for "newest" sits inside
        // the entity.
        for (const QJsonValue &drop : drops) {
            const QJsonObject d = drop.toObject();
            if (titleMatches(d.value("title").toString()))
                list.append(Ranked{d, 0, d.value("entity").toObject().value("id").toInteger()});
        }
        finish(list);
    }
    for (const Ranked &item : items)
        out.append(item.listing);
    return out;
}

// Turns listings into what a player can queue, in the same order. A song carries its whole
// listing, another entity its "songs" array; entities without songs are dropped, so the result can
// be shorter than the input.
QJsonArray DiscoverCatalogue::playablesOf(const QJsonArray &listings) const
{
    QJsonArray out;
    for (const QJsonValue &listing : listings) {
        const QJsonObject e = listing.toObject().value("entity").toObject();
        const QString type = e.value("type").toString();
        if (type == QLatin1String("song"))
            out.append(QJsonObject{{"entity_id", e.value("id")}, {"entity_type", "song"}, {"song", listing}});
        else if (e.value("songs").isArray() && !e.value("songs").toArray().isEmpty())
            out.append(QJsonObject{{"entity_id", e.value("id")}, {"entity_type", type}, {"songs", e.value("songs")}});
    }
    return out;
}

// Leaves out private and empty playlists. More songs come first, and the lower id wins a tie:
// playlists 2, 4 and 9 with 5, 5 and 8 songs come out as 9, 2, 4.
QJsonArray DiscoverCatalogue::popularPlaylists(const QString &viewer) const
{
    const LibraryCatalogue &c = *library;
    QList<qint64> ids;
    for (auto it = c.playlists.begin(); it != c.playlists.end(); ++it)
        if (!it.value().value("private").toBool(false) && !it.value().value("song_ids").toArray().isEmpty())
            ids.append(it.key());
    std::sort(ids.begin(), ids.end(), [&c](qint64 a, qint64 b) {
        const qsizetype na = c.playlists.value(a).value("song_ids").toArray().size();
        const qsizetype nb = c.playlists.value(b).value("song_ids").toArray().size();
        return na != nb ? na > nb : a < b;
    });
    QJsonArray out;
    for (qint64 id : ids)
        out.append(c.playlistListing(id, viewer));
    return out;
}

// Goes through the public songs from the highest id down. The viewer does not narrow the list and
// is just handed on to songListing.
QJsonArray DiscoverCatalogue::favoritesFeed(const QString &viewer) const
{
    const LibraryCatalogue &c = *library;
    QList<qint64> ids = c.songs.keys();
    std::sort(ids.begin(), ids.end(), std::greater<qint64>());
    QJsonArray out;
    for (qint64 id : ids) {
        if (c.songs.value(id).value("private").toBool(false))
            continue;
        QJsonObject listing = c.songListing(id, viewer);
        listing.insert("isFanFeed", true);
        out.append(listing);
    }
    return out;
}

namespace {

// An offset past the end gives an empty page, not an error; of 5 entries, offset 4 and count 3
// give the last one.
QJsonArray discoverRoutesPage(const QJsonArray &all, int offset, int count)
{
    QJsonArray out;
    for (int i = offset; i < all.size() && out.size() < count; ++i)
        out.append(all.at(i));
    return out;
}

// count and offset of a page request; a link path has neither (the whole answer).
bool discoverRoutesPaging(const RecordedRequest &r, int *offset, int *count)
{
    // With neither key the count is 1048576, in effect no limit. If just one of them is sent, the
    // other fails to parse below and the request is refused.
    if (!r.hasQuery(QStringLiteral("count")) && !r.hasQuery(QStringLiteral("offset"))) {
        *offset = 0;
        *count = 1 << 20;
        return true;
    }
    bool a = false;
    bool b = false;
    *offset = r.queryValue(QStringLiteral("offset")).toInt(&a);
    *count = r.queryValue(QStringLiteral("count")).toInt(&b);
    // A count of 0 is refused as well, while offset 0 is the normal start.
    return a && b && *offset >= 0 && *count > 0;
}

} // namespace

void installDiscoverRoutes(FakePlatform &platform, std::shared_ptr<DiscoverCatalogue> catalogue)
{
    // Wraps a route with the steps they share. The library's hook runs first, then the discover
    // hook, and the viewer is looked up after both, so changes they make already apply to this
    // request. The shared pointer is captured by value, which keeps the catalogue alive as long as
    // the handlers exist.
    auto serve = [catalogue](std::function<ScriptedReply(const RecordedRequest &, const QString &)> route) {
        return [catalogue, route](const RecordedRequest &r) {
            LibraryCatalogue &c = *catalogue->library;
            if (c.beforeRequest)
                c.beforeRequest(c);
            if (catalogue->beforeRequest)
                catalogue->beforeRequest(*catalogue);
            // Without a viewer the routes get an empty keyword, which the favorites feed takes as
            // signed out.
            const std::optional<QString> viewer = c.viewer ? c.viewer(r) : std::nullopt;
            ScriptedReply reply = route(r, viewer.value_or(QString()));
            if (c.afterRequest)
                c.afterRequest(c);
            // Runs last, after the library's afterRequest hook, and can replace the finished
            // reply, error replies included.
            return catalogue->shape ? catalogue->shape(r, std::move(reply)) : reply;
        };
    };

    platform.on("GET", QStringLiteral("/api/v1/discover/url-path-from-filters"),
                serve([](const RecordedRequest &r, const QString &) {
                    const QString noun = r.queryValue(QStringLiteral("noun"));
                    if (!kDiscoverNouns.contains(noun))
                        return discoverRoutesFail(QStringLiteral("Unknown discover category."));
                    QString path = QStringLiteral("/discover/") + noun;
                    // The filters are written in this fixed order, whatever their order in the
                    // query, and empty ones are left out. The noun "songs" with the genre "Hip
                    // Hop" gives "/discover/songs/genre/hip-hop/", which discoverReadPath accepts.
                    for (const char *key : {"location", "genre", "instrument"}) {
                        const QString value = r.queryValue(QLatin1String(key));
                        if (!value.isEmpty())
                            path += QLatin1Char('/') + QLatin1String(key) + QLatin1Char('/') + DiscoverCatalogue::slug(value);
                    }
                    return discoverRoutesOk({{"path", path + QLatin1Char('/')}});
                }));

    platform.on("GET", QStringLiteral("/api/v1/discover/listings"),
                serve([catalogue](const RecordedRequest &r, const QString &viewer) {
                    int offset = 0;
                    int count = 0;
                    if (!discoverRoutesPaging(r, &offset, &count))
                        return discoverRoutesFail(QStringLiteral("Invalid page."));
                    // Checked here because listingsFor answers a bad path with an empty array,
                    // which would look like a search without results.
                    if (!discoverReadPath(r.queryValue(QStringLiteral("path"))).valid)
                        return discoverRoutesFail(QStringLiteral("Unknown discover path."), 404);
                    QList<QPair<QString, int>> counts;
                    // The list is built in full and cut afterwards, so the counts describe the
                    // whole result and stay the same from page to page.
                    const QJsonArray all = catalogue->listingsFor(r, viewer, &counts);
                    QJsonObject body{{"listings", discoverRoutesPage(all, offset, count)}};
                    if (counts.isEmpty())
                        return discoverRoutesOk(body);
                    // A JSON map of the client's kind would sort the names: the text keeps their order.
                    body.insert(QStringLiteral("success"), true);
                    QByteArray text = QJsonDocument(body).toJson(QJsonDocument::Compact);
                    // Takes off the closing brace so that the counts can be added by hand, ending
                    // in text such as "counts":{"bands":3,"fans":2}} with the largest first.
                    text.chop(1);
                    text += ",\"counts\":{";
                    for (qsizetype i = 0; i < counts.size(); ++i) {
                        if (i > 0)
                            text += ',';
                        // Wrapping the name in an array lets Qt do the quoting and escaping;
                        // cutting one character from each end removes the brackets and leaves
                        // "bands" with its quotes.
                        text += QJsonDocument(QJsonArray{counts.at(i).first}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
                        text += ':' + QByteArray::number(counts.at(i).second);
                    }
                    text += "}}";
                    return ScriptedReply::text(text, 200, "application/json");
                }));

    platform.on("GET", QStringLiteral("/api/v1/discover/playable-discover-songs"),
                serve([catalogue](const RecordedRequest &r, const QString &viewer) {
                    int offset = 0;
                    int count = 0;
                    if (!discoverRoutesPaging(r, &offset, &count))
                        return discoverRoutesFail(QStringLiteral("Invalid page."));
                    if (!discoverReadPath(r.queryValue(QStringLiteral("path"))).valid)
                        return discoverRoutesFail(QStringLiteral("Unknown discover path."), 404);
                    // Pages the listings before converting them, so offsets agree with the
                    // listings route. A page can therefore hold fewer playables than `count`
                    // without being the last.
                    const QJsonArray page = discoverRoutesPage(catalogue->listingsFor(r, viewer, nullptr), offset, count);
                    return discoverRoutesOk({{"playable_entities", catalogue->playablesOf(page)}});
                }));

    platform.on("GET", QStringLiteral("/api/v1/home/popular-playlists"),
                serve([catalogue](const RecordedRequest &r, const QString &viewer) {
                    int offset = 0;
                    int count = 0;
                    if (!discoverRoutesPaging(r, &offset, &count))
                        return discoverRoutesFail(QStringLiteral("Invalid page."));
                    return discoverRoutesOk(
                        {{"listings", discoverRoutesPage(catalogue->popularPlaylists(viewer), offset, count)}});
                }));

    platform.on("GET", QStringLiteral("/api/v1/discover/playable-discover-playlists-songs"),
                serve([catalogue](const RecordedRequest &r, const QString &viewer) {
                    int offset = 0;
                    int count = 0;
                    if (!discoverRoutesPaging(r, &offset, &count))
                        return discoverRoutesFail(QStringLiteral("Invalid page."));
                    // Cuts the same ordered list as the popular playlists route, so equal paging
                    // covers the same playlists.
                    const QJsonArray page = discoverRoutesPage(catalogue->popularPlaylists(viewer), offset, count);
                    return discoverRoutesOk({{"playable_entities", catalogue->playablesOf(page)}});
                }));

    platform.on("GET", QStringLiteral("/api/v1/home/favorites-feed"),
                serve([catalogue](const RecordedRequest &r, const QString &viewer) {
                    // Tested before paging, so a signed-out request gets the 401 even when its
                    // page is invalid too.
                    if (viewer.isEmpty())
                        return ScriptedReply::json(QJsonObject{{"detail", "Authentication credentials were not provided."}},
                                                   401);
                    int offset = 0;
                    int count = 0;
                    if (!discoverRoutesPaging(r, &offset, &count))
                        return discoverRoutesFail(QStringLiteral("Invalid page."));
                    return discoverRoutesOk(
                        {{"listings", discoverRoutesPage(catalogue->favoritesFeed(viewer), offset, count)}});
                }));

    // Read once, at installation: switching it on later does not add the route.
    if (!catalogue->serveSuggestions)
        return;
    platform.on("GET", QStringLiteral("/api/v1/dashboard/profile/autocomplete"),
                serve([catalogue](const RecordedRequest &r, const QString &) {
                    const LibraryCatalogue &c = *catalogue->library;
                    // Configured lists are used as they are, and the profiles fill in for an empty
                    // one. The loop tests the catalogue's lists rather than these copies, because
                    // a copy stops being empty after the first value and the remaining profiles
                    // would be skipped.
                    QStringList locations = catalogue->locations;
                    QStringList genres = catalogue->genres;
                    QStringList instruments = catalogue->instruments;
                    for (const QString &keyword : c.profileOrder) {
                        const QJsonObject p = c.profiles.value(keyword);
                        if (catalogue->locations.isEmpty() && p.value("location").isString())
                            locations.append(p.value("location").toString());
                        const QStringList tags = p.value("instrument_genre_string").toString().split(QStringLiteral(" · "));
                        // Two tags are read as instrument, then genre: "Guitar · Folk" adds
                        // "Guitar" to the instruments and "Folk" to the genres. Another number of
                        // tags does not tell which is which and is passed over.
                        if (tags.size() == 2) {
                            if (catalogue->instruments.isEmpty())
                                instruments.append(tags.at(0));
                            if (catalogue->genres.isEmpty())
                                genres.append(tags.at(1));
                        }
                    }
                    QJsonObject body;
                    // "info" may be repeated to ask for several lists at once. Unknown names are
                    // ignored as long as one known name is among them; otherwise the body stays
                    // empty and the request fails.
                    for (const QString &info : r.queryValues(QStringLiteral("info"))) {
                        if (info == QLatin1String("locations"))
                            body.insert(info, QJsonArray::fromStringList(locations));
                        else if (info == QLatin1String("genres"))
                            body.insert(info, QJsonArray::fromStringList(genres));
                        else if (info == QLatin1String("instruments"))
                            body.insert(info, QJsonArray::fromStringList(instruments));
                    }
                    if (body.isEmpty())
                        return discoverRoutesFail(QStringLiteral("Unknown suggestion list."));
                    return discoverRoutesOk(body);
                }));
}
