/*
 * Answers the media API calls of the tests from a catalogue of JSON lists: reviews, song and album
 * management, playable songs, playlists, likes and a play queue for each user. A request passes
 * through signedIn, which finds the user or answers 401; the handler then checks its fields, reads
 * the lists through MediaCatalogue and replies with ok or fail. Handlers change a copy of a list
 * and write it back whole, so a change without the write is lost. Private songs and likes are
 * judged by the viewer's keyword. The listing functions at the end use the same checks and need no
 * request.
 */
#include "support/media_routes.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QJsonDocument>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace media_routes_detail {

// The types that can be reviewed, and also those that can be liked. A type added here needs a row
// in the tables of reviewed() and MediaCatalogue::ownerOf() too; without one they find nothing and
// the request ends in a 404.
const QStringList kReviewModels{"song", "album", "playlist", "profile", "video"};

ScriptedReply ok(QJsonObject body = {})
{
    // Set after the body is filled, so it replaces a "success" key the caller may have put there.
    body.insert(QStringLiteral("success"), true);
    return ScriptedReply::json(body);
}

// A refusal made by a handler. The default 400 is for input that is malformed or incomplete;
// handlers pass 403 when the user may not do this to the item and 404 when the item is not found.
ScriptedReply fail(const QString &message, int status = 400)
{
    return ScriptedReply::json(QJsonObject{{"success", false}, {"message", message}}, status);
}

ScriptedReply unauthorized()
{
    // The body has "detail" and "code" where fail() has "success" and "message", so a caller
    // cannot read a rejected token the same way as a refused action.
    return ScriptedReply::json(
        QJsonObject{{"detail", "Given token not valid for any token type"}, {"code", "token_not_valid"}}, 401);
}

// Ownership is compared by keyword throughout: songs, albums, playlists, reviews, likes and queues
// name their user this way, not by id. A record without a keyword gives an empty string.
QString keywordOf(const QJsonObject &user) { return user.value(QLatin1String("keyword")).toString(); }

// A route of the signed-in user; any other request is refused as the platform refuses it.
template<typename Handle>
FakePlatform::Handler signedIn(const MediaCatalogue &catalogue, Handle handle)
{
    // The catalogue and the handler are captured by value because the route is called long after
    // the installing function has returned. A reference to the installer's parameter could dangle
    // by then.
    return [catalogue, handle = std::move(handle)](const RecordedRequest &request) -> ScriptedReply {
        // The user is looked up again on each request, so one route serves several users in turn.
        // A catalogue with no viewer function refuses every request with 401.
        const std::optional<QJsonObject> user = catalogue.viewer ? catalogue.viewer(request) : std::nullopt;
        if (!user)
            return unauthorized();
        return handle(*user, request);
    };
}

// Parses a decimal number, allowing spaces around it: " 42 " gives 42. Empty text, "12.5", "7a"
// and a number too large for 64 bits give no value, so a missing field and a malformed one look
// the same to the caller.
std::optional<qint64> wholeNumber(const QString &text)
{
    // This flag hides the ok() reply helper inside this function.
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// The id after `prefix` in the request's path.
std::optional<qint64> pathId(const RecordedRequest &request, const QString &prefix)
{
    // The prefix must be the one the route was installed with, or no id is found and the handler
    // answers 404. Everything after it has to be the number: "/api/v1/reviews/7" gives 7,
    // "/api/v1/reviews/7/x" gives nothing.
    if (!request.path.startsWith(prefix))
        return std::nullopt;
    return wholeNumber(request.path.mid(prefix.size()));
}

// Accepts exactly "true" or "false" in lower case. The handlers that call it only check the
// field's form; they do not store its value.
bool flagText(const QString &text) { return text == QLatin1String("true") || text == QLatin1String("false"); }

// The list without the entry of that id, order kept. An id that is not in the list gives back the
// same entries, so callers check that the item exists before they report a deletion.
QJsonArray without(const QJsonArray &items, qint64 id)
{
    QJsonArray kept;
    for (const QJsonValue &item : items) {
        // An entry without a numeric id reads as -1 and is therefore kept when a real id is
        // removed.
        if (item.toObject().value(QLatin1String("id")).toInteger(-1) != id)
            kept.append(item);
    }
    return kept;
}

// Removes a song id from the "song_ids" of each album or playlist in the list, every occurrence of
// it. An item left with no songs stays in the list, and one that had no "song_ids" comes back with
// an empty array.
QJsonArray withoutSong(QJsonArray items, qint64 songId)
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        QJsonObject item = items.at(i).toObject();
        QJsonArray ids;
        for (const QJsonValue &id : item.value(QLatin1String("song_ids")).toArray()) {
            if (id.toInteger(-1) != songId)
                ids.append(id);
        }
        item.insert(QStringLiteral("song_ids"), ids);
        // toObject() returned a copy, so the changed item has to be put back into the array.
        items[i] = item;
    }
    return items;
}

// One more than the highest id in use, but at least `first`. With ids 4 and 7 and first 1 the
// result is 8; an empty list gives 1. Taking the highest and not the count keeps ids unique after
// an entry in the middle is deleted.
qint64 nextId(const QJsonArray &items, qint64 first)
{
    qint64 next = first;
    for (const QJsonValue &item : items)
        next = std::max(next, item.toObject().value(QLatin1String("id")).toInteger() + 1);
    return next;
}

// A song the viewer may see: public, or their own.
bool visibleSong(const QJsonObject &song, const QString &viewer)
{
    // Only an explicit true makes a song private. A record whose "private" is missing, null or
    // false is public.
    return song.value(QLatin1String("private")) != QJsonValue(true)
           || song.value(QLatin1String("artistKeyword")).toString() == viewer;
}

// The song as one viewer sees it, used in listings, playable songs and the play queue. It does not
// check whether the viewer may see the song, so callers apply visibleSong() first, directly or
// through playableSongs().
QJsonObject songEntity(const MediaCatalogue &catalogue, const QJsonObject &song, const QString &viewer)
{
    const qint64 id = song.value(QLatin1String("id")).toInteger();
    const QString artist = song.value(QLatin1String("artistKeyword")).toString();
    const bool own = artist == viewer;
    QJsonObject entity{
        {"id", id},
        {"type", "song"},
        {"title", song.value(QLatin1String("title"))},
        {"subtitle", song.value(QLatin1String("artistName"))},
        {"artwork", song.value(QLatin1String("artwork")).toString()},
        {"artistKeyword", artist},
        {"is_own_song", own},
        {"fanned", catalogue.likes(viewer, QStringLiteral("song"), id)},
        {"absolute_url", QStringLiteral("/@%1/music/%2").arg(artist).arg(id)},
        {"release_id", song.value(QLatin1String("release_id"))},
        {"vidovor7", song.value(QLatin1String("vidovor7")).toBool(false)},
        {"path", song.value(QLatin1String("path"))},
        // The platform always says whether the viewer may hear the song.
        {"gate_denied", song.value(QLatin1String("gate_denied")).toBool(false)},
    };
    // Only the artist learns whether the song is private; for other viewers the key is absent and
    // not false.
    if (own)
        entity.insert(QStringLiteral("private"), song.value(QLatin1String("private")).toBool(false));
    // The badge keys, as the song record has them.
    for (const char *key : {"is_song_nft", "related_nft_token_ids", "first_stream_options", "download_type"}) {
        // A key the record lacks stays out of the entity, while one that is present with null is
        // passed on as null.
        const QJsonValue value = song.value(QLatin1String(key));
        if (!value.isUndefined())
            entity.insert(QLatin1String(key), value);
    }
    return entity;
}

// The songs of an album, profile or playlist the viewer may play, in order.
std::optional<QJsonArray> playableSongs(const MediaCatalogue &catalogue, const QString &type, qint64 id,
                                        const QString &viewer)
{
    // No value means the entity does not exist; an empty array means it exists but holds nothing
    // this viewer may play. Callers turn the first into a 404 and the second into an answer
    // without songs.
    QJsonArray songs;
    if (type == QLatin1String("profile")) {
        const std::optional<QJsonObject> profile = catalogue.userByProfileId(id);
        if (!profile)
            return std::nullopt;
        // A profile holds no song ids of its own, so its songs are those in the catalogue that
        // carry its keyword as artist, in catalogue order.
        for (const QJsonValue &song : catalogue.list(QStringLiteral("songs"))) {
            if (song.toObject().value(QLatin1String("artistKeyword")).toString() == keywordOf(*profile)
                && visibleSong(song.toObject(), viewer))
                songs.append(song);
        }
        return songs;
    }
    // Every type other than "profile" and "album" is looked up as a playlist, so callers must pass
    // one of these three.
    const std::optional<QJsonObject> entity =
        catalogue.item(type == QLatin1String("album") ? QStringLiteral("albums") : QStringLiteral("playlists"), id);
    if (!entity)
        return std::nullopt;
    for (const QJsonValue &songId : entity->value(QLatin1String("song_ids")).toArray()) {
        // An id that no longer has a song, or whose song is private to someone else, is skipped.
        // If a playlist holds 901, 902 and 903 and 902 is another user's private song, the viewer
        // gets 901 and 903. A song id listed twice comes back twice.
        const std::optional<QJsonObject> song = catalogue.item(QStringLiteral("songs"), songId.toInteger(-1));
        if (song && visibleSong(*song, viewer))
            songs.append(*song);
    }
    return songs;
}

// The ids in the order of the songs given. Fed from playableSongs(), they never name a song the
// viewer may not see.
QJsonArray songIdsOf(const QJsonArray &songs)
{
    QJsonArray ids;
    for (const QJsonValue &song : songs)
        ids.append(song.toObject().value(QLatin1String("id")));
    return ids;
}

// ---- reviews ----

// The name of a reviewed entity and the profile it belongs to.
struct Reviewed {
    // The entity's "title", or its "name" for a profile or playlist.
    QString name;
    // The owner's whole user record, from which the review handlers take the keyword, name and
    // account type.
    QJsonObject owner;
};

// Finds what a review is about. It gives no value for an unknown model, a missing entity, or an
// owner keyword with no user record, so a caller that has a result can rely on both fields.
std::optional<Reviewed> reviewed(const MediaCatalogue &catalogue, const QString &model, qint64 id)
{
    if (model == QLatin1String("profile")) {
        const std::optional<QJsonObject> profile = catalogue.userByProfileId(id);
        if (!profile)
            return std::nullopt;
        return Reviewed{profile->value(QLatin1String("name")).toString(), *profile};
    }
    // For each model, the list that holds it and the key of its display name. Playlists differ
    // from the others in using "name".
    static const QHash<QString, QPair<QString, QString>> tables{
        {"song", {"songs", "title"}},
        {"album", {"albums", "title"}},
        {"playlist", {"playlists", "name"}},
        {"video", {"videos", "title"}},
    };
    if (!tables.contains(model))
        return std::nullopt;
    const std::optional<QJsonObject> entity = catalogue.item(tables.value(model).first, id);
    const std::optional<QString> owner = catalogue.ownerOf(model, id);
    if (!entity || !owner)
        return std::nullopt;
    const std::optional<QJsonObject> profile = catalogue.userByKeyword(*owner);
    if (!profile)
        return std::nullopt;
    return Reviewed{entity->value(tables.value(model).second).toString(), *profile};
}

// The reviews shown for an entity: its own, and for a profile also those of
// the music it owns; newest first.
QJsonArray reviewsShownFor(const MediaCatalogue &catalogue, const QString &model, qint64 id)
{
    QList<QJsonObject> shown;
    // Looked up only for a profile page. On the pages of other entities it stays empty and only
    // exact matches of model and id count.
    const std::optional<QJsonObject> profile =
        model == QLatin1String("profile") ? catalogue.userByProfileId(id) : std::nullopt;
    for (const QJsonValue &value : catalogue.list(QStringLiteral("reviews"))) {
        const QJsonObject review = value.toObject();
        const QString reviewModel = review.value(QLatin1String("model")).toString();
        const qint64 qid = review.value(QLatin1String("qid")).toInteger(-1);
        bool match = reviewModel == model && qid == id;
        // A profile also collects reviews of its songs, albums and videos. Reviews of its
        // playlists are left out, and reviews of profiles count only through the exact match
        // above.
        if (!match && profile && reviewModel != QLatin1String("profile")
            && reviewModel != QLatin1String("playlist"))
            match = catalogue.ownerOf(reviewModel, qid) == keywordOf(*profile);
        if (match)
            shown.append(review);
    }
    // postReview() gives each new review an id above those present, so descending ids put the
    // latest first without parsing the date text.
    std::sort(shown.begin(), shown.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value(QLatin1String("id")).toInteger() > b.value(QLatin1String("id")).toInteger();
    });
    QJsonArray sorted;
    for (const QJsonObject &review : shown)
        sorted.append(review);
    return sorted;
}

// One review as the viewer sees it. It describes what the review itself is about, which on a
// profile page may be a song or album of that profile and not the profile.
QJsonObject reviewRecord(const MediaCatalogue &catalogue, const QJsonObject &review, const QString &viewer)
{
    const QString model = review.value(QLatin1String("model")).toString();
    const qint64 qid = review.value(QLatin1String("qid")).toInteger();
    const QString reviewerKeyword = review.value(QLatin1String("reviewer_keyword")).toString();
    const QJsonObject reviewer = catalogue.userByKeyword(reviewerKeyword).value_or(QJsonObject());
    const std::optional<Reviewed> about = reviewed(catalogue, model, qid);
    const QString owner = about ? keywordOf(about->owner) : QString();
    // Both keys are always present: the one that fits the model gets the name and the other stays
    // null. Both are null when the reviewed entity can no longer be found.
    QJsonObject reviewedEntity{{"type", model}, {"title", QJsonValue(QJsonValue::Null)}, {"name", QJsonValue(QJsonValue::Null)}};
    if (about)
        reviewedEntity.insert(model == QLatin1String("profile") || model == QLatin1String("playlist")
                                  ? QStringLiteral("name") : QStringLiteral("title"),
                              about->name);
    return QJsonObject{
        {"id", review.value(QLatin1String("id"))},
        {"reviewer", QJsonObject{{"name", reviewer.value(QLatin1String("name"))},
                                 {"keyword", reviewerKeyword},
                                 {"sqr_path", reviewer.value(QLatin1String("img_path")).toString()}}},
        {"reviewed_entity", reviewedEntity},
        {"stars", review.value(QLatin1String("stars"))},
        {"date", review.value(QLatin1String("date"))},
        {"review", review.value(QLatin1String("review"))},
        {"isYourProfile", model == QLatin1String("profile") && owner == viewer},
        {"isYourReview", reviewerKeyword == viewer},
        {"isYourSong", model != QLatin1String("profile") && owner == viewer},
    };
}

// Gives one page of reviews together with figures for the whole set. Malformed input is refused
// with 400 before the entity is looked up, so a 404 means the request was well formed.
ScriptedReply listReviews(const MediaCatalogue &catalogue, const QJsonObject &user, const RecordedRequest &request)
{
    const QString model = request.queryValue(QStringLiteral("model"));
    const std::optional<qint64> id = wholeNumber(request.queryValue(QStringLiteral("id")));
    // Missing or non-numeric paging values fall back to 12 reviews from the start; a number out of
    // range, such as a count of 0, is refused below.
    const qint64 count = wholeNumber(request.queryValue(QStringLiteral("count"))).value_or(12);
    const qint64 offset = wholeNumber(request.queryValue(QStringLiteral("offset"))).value_or(0);
    if (!kReviewModels.contains(model) || !id || count < 1 || offset < 0)
        return fail(QStringLiteral("Invalid request."));
    const std::optional<Reviewed> about = reviewed(catalogue, model, *id);
    if (!about)
        return fail(QStringLiteral("Not found."), 404);
    const QJsonArray all = reviewsShownFor(catalogue, model, *id);
    QJsonArray page;
    double sum = 0;
    // The loop runs over all reviews and not just the page, because the average needs every star
    // value. With offset 12 and count 12 the page takes indexes 12 to 23; an offset past the end
    // gives an empty page with the totals unchanged.
    for (qsizetype i = 0; i < all.size(); ++i) {
        sum += all.at(i).toObject().value(QLatin1String("stars")).toDouble();
        if (i >= offset && i < offset + count)
            page.append(reviewRecord(catalogue, all.at(i).toObject(), keywordOf(user)));
    }
    const QJsonObject artist{{"name", about->owner.value(QLatin1String("name"))},
                             {"account_type", about->owner.value(QLatin1String("account_type"))},
                             {"keyword", keywordOf(about->owner)}};
    return ok({
        {"metadata", QJsonObject{{"name", about->name}, {"artist", artist}}},
        {"avg_rating", all.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(std::round(sum / all.size() * 10) / 10)},
        {"total_reviews", all.size()},
        {"reviews_list", page},
    });
}

// Adds a review after checking, in this order, the form of the target, its existence, its
// ownership, the stars and the flag. A request with several faults is answered for the first of
// them, so the order decides the message a test sees.
ScriptedReply postReview(const MediaCatalogue &catalogue, const QJsonObject &user, const RecordedRequest &request)
{
    const QString model = request.field(QStringLiteral("model"));
    const std::optional<qint64> id = wholeNumber(request.field(QStringLiteral("qid")));
    if (!kReviewModels.contains(model) || !id)
        return fail(QStringLiteral("Invalid review."));
    const std::optional<Reviewed> about = reviewed(catalogue, model, *id);
    if (!about)
        return fail(QStringLiteral("Not found."), 404);
    // This covers everything a user owns, including their profile and playlists, not just songs.
    if (keywordOf(about->owner) == keywordOf(user))
        return fail(QStringLiteral("You cannot review your own music."), 403);
    // Whole stars only: "4" is accepted, while "4.5", "0", "6" and an empty field are refused.
    const std::optional<qint64> stars = wholeNumber(request.field(QStringLiteral("stars")));
    if (!stars || *stars < 1 || *stars > 5)
        return fail(QStringLiteral("Choose a rating from 1 to 5."));
    if (!flagText(request.field(QStringLiteral("vidovor7"))))
        return fail(QStringLiteral("Invalid review."));
    QJsonArray reviews = catalogue.list(QStringLiteral("reviews"));
    // Stored with the reviewer's keyword only. The name and picture are looked up when the review
    // is listed, so they follow later changes to the user. The review text may be empty.
    reviews.append(QJsonObject{
        {"id", nextId(reviews, 1)},
        {"model", model},
        {"qid", *id},
        {"reviewer_keyword", keywordOf(user)},
        {"stars", *stars},
        {"review", request.field(QStringLiteral("review")).trimmed()},
        {"date", QDate::currentDate().toString(QStringLiteral("dd MMM yyyy"))},
    });
    catalogue.write(QStringLiteral("reviews"), reviews);
    return ok({{"message", QStringLiteral("Review posted")}});
}

// Two users may delete a review: the one who wrote it and the owner of what it is about.
ScriptedReply deleteReview(const MediaCatalogue &catalogue, const QJsonObject &user, const RecordedRequest &request)
{
    const std::optional<qint64> id = pathId(request, QStringLiteral("/api/v1/reviews/"));
    const QJsonArray reviews = catalogue.list(QStringLiteral("reviews"));
    std::optional<QJsonObject> review;
    for (const QJsonValue &value : reviews) {
        // A path without a valid id matches nothing and ends in the 404 below. Past that check
        // `id` is known to hold a value, which the write further down relies on.
        if (id && value.toObject().value(QLatin1String("id")).toInteger(-1) == *id)
            review = value.toObject();
    }
    if (!review)
        return fail(QStringLiteral("Review not found."), 404);
    const QString model = review->value(QLatin1String("model")).toString();
    const std::optional<QString> owner = catalogue.ownerOf(model, review->value(QLatin1String("qid")).toInteger());
    // If the reviewed entity is gone, `owner` has no value and differs from every keyword, so only
    // the reviewer can still delete the review.
    if (review->value(QLatin1String("reviewer_keyword")).toString() != keywordOf(user) && owner != keywordOf(user))
        return fail(QStringLiteral("You can only delete your own reviews."), 403);
    catalogue.write(QStringLiteral("reviews"), without(reviews, *id));
    return ok({{"message", QStringLiteral("Review deleted successfully")}});
}

// ---- songs and albums ----

ScriptedReply getSong(const MediaCatalogue &catalogue, const QJsonObject &user, const RecordedRequest &request)
{
    const std::optional<qint64> id = pathId(request, QStringLiteral("/api/v1/dashboard/music/song/"));
    // A private song of another user gives no listing, so the viewer gets the same 404 as for a
    // song that does not exist.
    const std::optional<QJsonObject> listing =
        id ? MediaRoutes::songListing(catalogue, *id, keywordOf(user)) : std::nullopt;
    if (!listing)
        return fail(QStringLiteral("Song not found."), 404);
    return ok({{"song", *listing}});
}

// Deletes a song for its artist and takes its id out of the albums and playlists that held it.
// Reviews, likes and play queue entries that refer to the song are not touched; queue entries
// carry their own copy of its details.
ScriptedReply deleteSong(const MediaCatalogue &catalogue, const QJsonObject &user, const RecordedRequest &request)
{
    const std::optional<qint64> id = pathId(request, QStringLiteral("/api/v1/dashboard/music/song/"));
    // ownerOf() serves as the existence check too: no owner means no such song, hence 404 before
    // the ownership check gives 403.
    const std::optional<QString> owner = id ? catalogue.ownerOf(QStringLiteral("song"), *id) : std::nullopt;
    if (!owner)
        return fail(QStringLiteral("Song not found."), 404);
    if (*owner != keywordOf(user))
        return fail(QStringLiteral("You can only delete your own songs."), 403);
    catalogue.write(QStringLiteral("songs"), without(catalogue.list(QStringLiteral("songs")), *id));
    // The three lists are written one after another. An album or playlist whose last song goes is
    // kept, with an empty "song_ids".
    catalogue.write(QStringLiteral("albums"), withoutSong(catalogue.list(QStringLiteral("albums")), *id));
    catalogue.write(QStringLiteral("playlists"), withoutSong(catalogue.list(QStringLiteral("playlists")), *id));
    return ok({{"message", QStringLiteral("Song deleted successfully")}});
}

// Flips the stored flag and does not take the wanted state from the request, so sending it twice
// restores the first state. The reply's "is_private" tells which state was reached.
ScriptedReply toggleSongPrivate(const MediaCatalogue &catalogue, const QJsonObject &user,
                                const RecordedRequest &request)
{
    const std::optional<qint64> id = wholeNumber(request.field(QStringLiteral("songid")));
    const std::optional<QString> owner = id ? catalogue.ownerOf(QStringLiteral("song"), *id) : std::nullopt;
    if (!owner)
        return fail(QStringLiteral("Song not found."), 404);
    if (*owner != keywordOf(user))
        return fail(QStringLiteral("You can only change your own songs."), 403);
    QJsonArray songs = catalogue.list(QStringLiteral("songs"));
    bool isPrivate = false;
    for (qsizetype i = 0; i < songs.size(); ++i) {
        QJsonObject song = songs.at(i).toObject();
        if (song.value(QLatin1String("id")).toInteger() != *id)
            continue;
        // A song without the flag counts as public, so its first toggle makes it private. The
        // ownership lookup above has already found the song, so the loop reaches this line.
        isPrivate = !song.value(QLatin1String("private")).toBool(false);
        song.insert(QStringLiteral("private"), isPrivate);
        songs[i] = song;
    }
    catalogue.write(QStringLiteral("songs"), songs);
    return ok({{"is_private", isPrivate},
               {"message", isPrivate ? QStringLiteral("Song is now private") : QStringLiteral("Song is now public")}});
}

ScriptedReply deleteAlbum(const MediaCatalogue &catalogue, const QJsonObject &user, const RecordedRequest &request)
{
    const std::optional<qint64> id = pathId(request, QStringLiteral("/api/v1/dashboard/music/album/"));
    const std::optional<QString> owner = id ? catalogue.ownerOf(QStringLiteral("album"), *id) : std::nullopt;
    if (!owner)
        return fail(QStringLiteral("Album not found."), 404);
    if (*owner != keywordOf(user))
        return fail(QStringLiteral("You can only delete your own albums."), 403);
    // Only the album entry goes; its songs stay in the catalogue and remain playable from the
    // artist's profile.
    catalogue.write(QStringLiteral("albums"), without(catalogue.list(QStringLiteral("albums")), *id));
    return ok({{"message", QStringLiteral("Album deleted successfully")}});
}

// Records a report in "song_reports", where a test can read it back. The song must exist and
// belong to someone else.
ScriptedReply reportSong(const MediaCatalogue &catalogue, const QJsonObject &user, const RecordedRequest &request)
{
    static const QStringList types{"copyright", "inappropriate", "spam", "other"};
    const std::optional<qint64> id = wholeNumber(request.field(QStringLiteral("song_id")));
    const std::optional<QString> owner = id ? catalogue.ownerOf(QStringLiteral("song"), *id) : std::nullopt;
    if (!owner)
        return fail(QStringLiteral("Song not found."), 404);
    if (*owner == keywordOf(user))
        return fail(QStringLiteral("You cannot report your own song."), 403);
    const QString type = request.field(QStringLiteral("report_type"));
    const QString text = request.field(QStringLiteral("report_text")).trimmed();
    if (!types.contains(type))
        return fail(QStringLiteral("Choose a reason for the report."));
    // Free text is required only for "other", where the type alone says nothing. It was trimmed
    // first, so a field of spaces counts as empty.
    if (type == QLatin1String("other") && text.isEmpty())
        return fail(QStringLiteral("Tell us more about the report."));
    QJsonArray reports = catalogue.list(QStringLiteral("song_reports"));
    reports.append(QJsonObject{{"song_id", *id}, {"reporter_keyword", keywordOf(user)},
                               {"report_type", type}, {"report_text", text}});
    catalogue.write(QStringLiteral("song_reports"), reports);
    return ok({{"message", QStringLiteral("Thank you, we will look into this song.")}});
}

// ---- playlists ----

ScriptedReply playable(const MediaCatalogue &catalogue, const QJsonObject &user, const RecordedRequest &request,
                       const QString &type, const QString &param)
{
    // The query parameter's name differs by route, for example "albumid" or "playlistid", so the
    // installer passes it in. A missing or malformed id ends in the same 404 as an unknown one.
    const std::optional<qint64> id = wholeNumber(request.queryValue(param));
    const std::optional<QJsonArray> songs =
        id ? playableSongs(catalogue, type, *id, keywordOf(user)) : std::nullopt;
    if (!songs)
        return fail(QStringLiteral("Not found."), 404);
    QJsonArray items;
    // Each song is wrapped in an object under "entity". An entity without playable songs is still
    // a success, with an empty list.
    for (const QJsonValue &song : *songs)
        items.append(QJsonObject{{"entity", songEntity(catalogue, song.toObject(), keywordOf(user))}});
    return ok({{"songs", items}});
}

// Saves a set of songs under a name: it extends the user's playlist of that name if there is one,
// and otherwise creates it.
ScriptedReply saveAsPlaylist(const MediaCatalogue &catalogue, const QJsonObject &user, const RecordedRequest &request)
{
    const QString name = request.field(QStringLiteral("name")).trimmed();
    if (name.isEmpty())
        return fail(QStringLiteral("Please enter playlist name"));
    // The ids arrive as JSON text inside one form field, such as "[901, 903]". Text that is not
    // JSON gives a document that is no array and is refused with the empty list.
    const QJsonDocument ids = QJsonDocument::fromJson(request.field(QStringLiteral("song_ids")).toUtf8());
    if (!ids.isArray() || ids.array().isEmpty())
        return fail(QStringLiteral("No songs to save."));
    QJsonArray songIds;
    for (const QJsonValue &id : ids.array()) {
        // All or nothing: one id that is unknown, not a number, or a private song of another user
        // refuses the whole request before anything is written.
        const std::optional<QJsonObject> song = catalogue.item(QStringLiteral("songs"), id.toInteger(-1));
        if (!song || !visibleSong(*song, keywordOf(user)))
            return fail(QStringLiteral("Some of these songs cannot be saved."), 404);
        // Takes the id as the song record holds it, so that the comparison with stored ids below
        // works on the same form of value.
        songIds.append(song->value(QLatin1String("id")));
    }
    QJsonArray playlists = catalogue.list(QStringLiteral("playlists"));
    for (qsizetype i = 0; i < playlists.size(); ++i) {
        QJsonObject playlist = playlists.at(i).toObject();
        // Names are compared without regard to case and only among the user's own playlists, so
        // "focus" finds "Focus" but never another user's playlist.
        if (playlist.value(QLatin1String("owner_keyword")).toString() != keywordOf(user)
            || playlist.value(QLatin1String("name")).toString().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // The user's playlist of that name gets the songs it does not hold yet.
        QJsonArray held = playlist.value(QLatin1String("song_ids")).toArray();
        // With 901 and 902 held, saving 902 and 903 gives 901, 902, 903: the old order stays and
        // new songs go to the end. `held` grows as it is checked, so an id sent twice is added
        // once. A new playlist, by contrast, keeps the ids as sent, repeats included.
        for (const QJsonValue &id : songIds) {
            if (!held.contains(id))
                held.append(id);
        }
        playlist.insert(QStringLiteral("song_ids"), held);
        playlists[i] = playlist;
        catalogue.write(QStringLiteral("playlists"), playlists);
        return ok({{"message", QStringLiteral("Playlist updated")}});
    }
    const qint64 id = nextId(playlists, 1);
    QString keyword = name.toLower();
    // Each run of characters outside a-z and 0-9 becomes a single hyphen, so "Road trip" gives
    // "road-trip". The name is lowered first because the pattern would otherwise replace capitals
    // as well. playlistListing() builds the playlist's URL from this keyword.
    keyword.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
    playlists.append(QJsonObject{{"id", id},
                                 {"keyword", keyword},
                                 {"name", name},
                                 {"owner_keyword", keywordOf(user)},
                                 {"song_ids", songIds}});
    catalogue.write(QStringLiteral("playlists"), playlists);
    return ok({{"message", QStringLiteral("Playlist created")}});
}

ScriptedReply deletePlaylist(const MediaCatalogue &catalogue, const QJsonObject &user, const RecordedRequest &request)
{
    // Other playlist paths share this prefix, but what follows it there is not a number, so such a
    // path gives no id and a 404.
    const std::optional<qint64> id = pathId(request, QStringLiteral("/api/v1/playlist/"));
    const std::optional<QString> owner = id ? catalogue.ownerOf(QStringLiteral("playlist"), *id) : std::nullopt;
    if (!owner)
        return fail(QStringLiteral("Playlist not found."), 404);
    if (*owner != keywordOf(user))
        return fail(QStringLiteral("You can only delete your own playlists."), 403);
    catalogue.write(QStringLiteral("playlists"), without(catalogue.list(QStringLiteral("playlists")), *id));
    return ok({{"message", QStringLiteral("Playlist deleted successfully")}});
}

// ---- likes and the play queue ----

ScriptedReply like(const MediaCatalogue &catalogue, const QJsonObject &user, const RecordedRequest &request)
{
    // Sets or clears a like, depending on "unfan": "f" likes and "t" unlikes. Repeating a request
    // leaves the same state, since it names the wanted state and does not toggle.
    const QString target = request.field(QStringLiteral("target"));
    const std::optional<qint64> id = wholeNumber(request.field(QStringLiteral("id")));
    const QString unfan = request.field(QStringLiteral("unfan"));
    if (!kReviewModels.contains(target) || !id || (unfan != QLatin1String("t") && unfan != QLatin1String("f"))
        || !flagText(request.field(QStringLiteral("vidovor7"))))
        return fail(QStringLiteral("Invalid like."));
    if (!catalogue.ownerOf(target, *id))
        return fail(QStringLiteral("Not found."), 404);
    // "likes" is one object with a list for each user keyword, whose items look like "song:901".
    // MediaCatalogue::likes() builds the same text, so both must change together.
    QJsonObject all = catalogue.read(QStringLiteral("likes")).toObject();
    QJsonArray liked = all.value(keywordOf(user)).toArray();
    const QString item = target + QLatin1Char(':') + QString::number(*id);
    // The item is removed in either case and added again only for a like, so it can never be
    // listed twice. Going backwards keeps the remaining indexes right after a removal.
    for (qsizetype i = liked.size() - 1; i >= 0; --i) {
        if (liked.at(i).toString() == item)
            liked.removeAt(i);
    }
    const bool isLiked = unfan == QLatin1String("f");
    if (isLiked)
        liked.append(item);
    all.insert(keywordOf(user), liked);
    catalogue.write(QStringLiteral("likes"), all);
    return ok({{"isLiked", isLiked}, {"message", isLiked ? QStringLiteral("Liked") : QStringLiteral("Unliked")}});
}

// The user's queue, or an empty array for a user who has none yet. The queues of all users share
// one object, keyed by keyword.
QJsonArray queueOf(const MediaCatalogue &catalogue, const QJsonObject &user)
{
    return catalogue.read(QStringLiteral("media_play_queues")).toObject().value(keywordOf(user)).toArray();
}

void setQueue(const MediaCatalogue &catalogue, const QJsonObject &user, const QJsonArray &queue)
{
    // The whole object is read again and only this user's entry replaced; writing the new queue
    // alone would drop the queues of the other users.
    QJsonObject all = catalogue.read(QStringLiteral("media_play_queues")).toObject();
    all.insert(keywordOf(user), queue);
    catalogue.write(QStringLiteral("media_play_queues"), all);
}

// Adds one song, or the playable songs of an album, playlist or profile, to the end of the user's
// queue. Songs already queued are added again.
ScriptedReply addToQueue(const MediaCatalogue &catalogue, const QJsonObject &user, const RecordedRequest &request)
{
    const QString type = request.field(QStringLiteral("type"));
    const std::optional<qint64> id = wholeNumber(request.field(QStringLiteral("id")));
    if (!id || !flagText(request.field(QStringLiteral("vidovor7"))))
        return fail(QStringLiteral("Invalid item."));
    QJsonArray songs;
    if (type == QLatin1String("song")) {
        const std::optional<QJsonObject> song = catalogue.item(QStringLiteral("songs"), *id);
        if (song && visibleSong(*song, keywordOf(user)))
            songs.append(*song);
    } else if (type == QLatin1String("album") || type == QLatin1String("playlist") || type == QLatin1String("profile")) {
        songs = playableSongs(catalogue, type, *id, keywordOf(user)).value_or(QJsonArray());
    }
    // Several cases meet here: an unknown type, an entity that does not exist, a song hidden from
    // the viewer, and an entity with nothing playable. All of them answer 404 and leave the queue
    // unchanged.
    if (songs.isEmpty())
        return fail(QStringLiteral("There is nothing to add from this %1.").arg(type.isEmpty() ? "item" : type), 404);
    QJsonArray queue = queueOf(catalogue, user);
    // The first free id is found once and counted up from there. With entries 1 and 2 queued, an
    // album of three songs gets 3, 4 and 5.
    qint64 next = nextId(queue, 1);
    // The entry stores the song as it looks to the user now. A later change to the title, the like
    // or the privacy of the song does not reach entries already queued.
    for (const QJsonValue &song : songs)
        queue.append(QJsonObject{{"id", next++}, {"song", songEntity(catalogue, song.toObject(), keywordOf(user))}});
    setQueue(catalogue, user, queue);
    return ok({{"message", QStringLiteral("Added to play queue")}});
}

// Removes by song id and not by entry id, so every queued copy of a song goes at once. Ids that
// are not queued are ignored, and the reply is a success either way.
ScriptedReply removeFromQueue(const MediaCatalogue &catalogue, const QJsonObject &user, const QStringList &songIds)
{
    QJsonArray kept;
    for (const QJsonValue &entry : queueOf(catalogue, user)) {
        // Ids are compared as text because form fields arrive as text. The match is exact: "901"
        // removes song 901, "0901" does not.
        const QString songId =
            QString::number(entry.toObject().value(QLatin1String("song")).toObject().value(QLatin1String("id")).toInteger());
        if (!songIds.contains(songId))
            kept.append(entry);
    }
    setQueue(catalogue, user, kept);
    return ok({{"message", QStringLiteral("Removed from play queue")}});
}

} // namespace media_routes_detail

// ---- the catalogue ----

std::optional<QJsonObject> MediaCatalogue::item(const QString &name, qint64 id) const
{
    // The first entry with that id wins. The default of -1 keeps an entry without a numeric id
    // from matching a real one.
    for (const QJsonValue &value : list(name)) {
        if (value.toObject().value(QLatin1String("id")).toInteger(-1) == id)
            return value.toObject();
    }
    return std::nullopt;
}

std::optional<QJsonObject> MediaCatalogue::userByKeyword(const QString &keyword) const
{
    for (const QJsonValue &user : list(QStringLiteral("users"))) {
        if (user.toObject().value(QLatin1String("keyword")).toString() == keyword)
            return user.toObject();
    }
    return std::nullopt;
}

// Profiles have no list of their own; they are the users, found by "profile_id". This number
// differs from the id in the user's token: Lena's token says 11 and her profile is 301.
std::optional<QJsonObject> MediaCatalogue::userByProfileId(qint64 profileId) const
{
    for (const QJsonValue &user : list(QStringLiteral("users"))) {
        if (user.toObject().value(QLatin1String("profile_id")).toInteger(-1) == profileId)
            return user.toObject();
    }
    return std::nullopt;
}

// Returns the keyword of the owner, and no value for an unknown type or a missing entity. Many
// handlers use it as their existence check for that reason, so it must not return an empty keyword
// in place of no value.
std::optional<QString> MediaCatalogue::ownerOf(const QString &type, qint64 id) const
{
    if (type == QLatin1String("profile")) {
        const std::optional<QJsonObject> profile = userByProfileId(id);
        return profile ? std::optional<QString>(media_routes_detail::keywordOf(*profile)) : std::nullopt;
    }
    // For each type, the list that holds it and the key of its owner. Playlists name their owner
    // under "owner_keyword", the others under "artistKeyword".
    static const QHash<QString, QPair<QString, QString>> tables{
        {"song", {"songs", "artistKeyword"}},
        {"album", {"albums", "artistKeyword"}},
        {"playlist", {"playlists", "owner_keyword"}},
        {"video", {"videos", "artistKeyword"}},
    };
    if (!tables.contains(type))
        return std::nullopt;
    const std::optional<QJsonObject> entity = item(tables.value(type).first, id);
    if (!entity)
        return std::nullopt;
    return entity->value(tables.value(type).second).toString();
}

bool MediaCatalogue::likes(const QString &viewerKeyword, const QString &type, qint64 id) const
{
    const QJsonArray liked = read(QStringLiteral("likes")).toObject().value(viewerKeyword).toArray();
    // The text must match what the like handler stores, for example "album:951". A viewer without
    // likes reads as an empty list and gives false.
    return liked.contains(QJsonValue(type + QLatin1Char(':') + QString::number(id)));
}

// ---- routes ----

namespace MediaRoutes {

using namespace media_routes_detail;

// Each handler captures its own copy of the catalogue, as in the other installers. These copies
// have to reach one shared store, or a review posted through one route would not show in another.
void installReviews(FakePlatform &platform, const MediaCatalogue &catalogue)
{
    platform.on("GET", QStringLiteral("/api/v1/reviews"), signedIn(catalogue, [catalogue](const QJsonObject &u, const RecordedRequest &r) {
                    return listReviews(catalogue, u, r);
                }));
    platform.on("POST", QStringLiteral("/api/v1/reviews"), signedIn(catalogue, [catalogue](const QJsonObject &u, const RecordedRequest &r) {
                    return postReview(catalogue, u, r);
                }));
    // The id is part of the path, so this route is matched by prefix. deleteReview() cuts off the
    // same text, and the two strings must stay equal.
    platform.onPrefix("DELETE", QStringLiteral("/api/v1/reviews/"),
                      signedIn(catalogue, [catalogue](const QJsonObject &u, const RecordedRequest &r) {
                          return deleteReview(catalogue, u, r);
                      }));
}

void installSongManagement(FakePlatform &platform, const MediaCatalogue &catalogue)
{
    platform.onPrefix("GET", QStringLiteral("/api/v1/dashboard/music/song/"),
                      signedIn(catalogue, [catalogue](const QJsonObject &u, const RecordedRequest &r) {
                          return getSong(catalogue, u, r);
                      }));
    platform.onPrefix("DELETE", QStringLiteral("/api/v1/dashboard/music/song/"),
                      signedIn(catalogue, [catalogue](const QJsonObject &u, const RecordedRequest &r) {
                          return deleteSong(catalogue, u, r);
                      }));
    platform.on("POST", QStringLiteral("/api/v1/dashboard/music/toggle-song-private"),
                signedIn(catalogue, [catalogue](const QJsonObject &u, const RecordedRequest &r) {
                    return toggleSongPrivate(catalogue, u, r);
                }));
    platform.onPrefix("DELETE", QStringLiteral("/api/v1/dashboard/music/album/"),
                      signedIn(catalogue, [catalogue](const QJsonObject &u, const RecordedRequest &r) {
                          return deleteAlbum(catalogue, u, r);
                      }));
    platform.on("POST", QStringLiteral("/api/v1/song-report"),
                signedIn(catalogue, [catalogue](const QJsonObject &u, const RecordedRequest &r) {
                    return reportSong(catalogue, u, r);
                }));
}

void installPlayableSongs(FakePlatform &platform, const MediaCatalogue &catalogue)
{
    // The three routes differ only in path, entity type and the name of the id parameter. The type
    // must be one that playableSongs() knows.
    const QList<std::tuple<QString, QString, QString>> kinds{
        {"/api/v1/music/player/playable-album-songs", "album", "albumid"},
        {"/api/v1/music/player/playable-profile-songs", "profile", "profileid"},
        {"/api/v1/music/player/playable-playlist-songs", "playlist", "playlistid"},
    };
    for (const auto &[path, type, param] : kinds) {
        platform.on("GET", path,
                    signedIn(catalogue, [catalogue, type, param](const QJsonObject &u, const RecordedRequest &r) {
                        return playable(catalogue, u, r, type, param);
                    }));
    }
}

void installSaveToPlaylist(FakePlatform &platform, const MediaCatalogue &catalogue)
{
    platform.on("POST", QStringLiteral("/api/v1/playlist/queue/save-playlist-queue-as-playlist"),
                signedIn(catalogue, [catalogue](const QJsonObject &u, const RecordedRequest &r) {
                    return saveAsPlaylist(catalogue, u, r);
                }));
}

void installLibraryActions(FakePlatform &platform, const MediaCatalogue &catalogue)
{
    platform.on("POST", QStringLiteral("/api/v1/music/actions/like-item"),
                signedIn(catalogue, [catalogue](const QJsonObject &u, const RecordedRequest &r) {
                    return like(catalogue, u, r);
                }));
    platform.on("GET", QStringLiteral("/api/v1/playlist/get-users-playlists"),
                signedIn(catalogue, [catalogue](const QJsonObject &u, const RecordedRequest &) {
                    // Only the names are sent, without ids. That is enough to save to a playlist,
                    // since saveAsPlaylist() finds the user's playlist by its name.
                    QJsonArray names;
                    for (const QJsonValue &playlist : catalogue.list(QStringLiteral("playlists"))) {
                        if (playlist.toObject().value(QLatin1String("owner_keyword")).toString() == keywordOf(u))
                            names.append(playlist.toObject().value(QLatin1String("name")));
                    }
                    return ok({{"playlists", names}});
                }));
    platform.onPrefix("DELETE", QStringLiteral("/api/v1/playlist/"),
                      signedIn(catalogue, [catalogue](const QJsonObject &u, const RecordedRequest &r) {
                          return deletePlaylist(catalogue, u, r);
                      }));
    platform.on("GET", QStringLiteral("/api/v1/playlist/queue/playlist-queue"),
                signedIn(catalogue, [catalogue](const QJsonObject &u, const RecordedRequest &) {
                    // The entries' own ids stay with the store: an entry is its song.
                    QJsonArray queue;
                    for (const QJsonValue &entry : queueOf(catalogue, u))
                        queue.append(QJsonObject{{"song", entry.toObject().value(QLatin1String("song"))}});
                    return ok({{"queue", queue}});
                }));
    platform.on("POST", QStringLiteral("/api/v1/playlist/queue/add-item-to-playlist-queue"),
                signedIn(catalogue, [catalogue](const QJsonObject &u, const RecordedRequest &r) {
                    return addToQueue(catalogue, u, r);
                }));
    platform.on("POST", QStringLiteral("/api/v1/playlist/queue/remove-songs-from-playlist-queue"),
                signedIn(catalogue, [catalogue](const QJsonObject &u, const RecordedRequest &r) {
                    // The field may occur several times, once for each song. A request without it
                    // removes nothing and still succeeds.
                    return removeFromQueue(catalogue, u, r.fieldValues(QStringLiteral("songids")));
                }));
    platform.on("POST", QStringLiteral("/api/v1/playlist/queue/remove-song-from-playlist-queue"),
                signedIn(catalogue, [catalogue](const QJsonObject &u, const RecordedRequest &r) {
                    const QString songId = r.field(QStringLiteral("songid"));
                    // The route for a single song insists on an id, unlike the one for several
                    // songs.
                    if (songId.isEmpty())
                        return fail(QStringLiteral("No song given."));
                    return removeFromQueue(catalogue, u, {songId});
                }));
}

// The groups do not depend on each other, and no two of their routes share both method and path,
// so a test may also install just the groups it needs.
void installAll(FakePlatform &platform, const MediaCatalogue &catalogue)
{
    installReviews(platform, catalogue);
    installSongManagement(platform, catalogue);
    installPlayableSongs(platform, catalogue);
    installSaveToPlaylist(platform, catalogue);
    installLibraryActions(platform, catalogue);
}

// Gives no value both for a missing song and for one hidden from the viewer, so a caller cannot
// tell the two apart.
std::optional<QJsonObject> songListing(const MediaCatalogue &catalogue, qint64 id, const QString &viewerKeyword)
{
    const std::optional<QJsonObject> song = catalogue.item(QStringLiteral("songs"), id);
    if (!song || !visibleSong(*song, viewerKeyword))
        return std::nullopt;
    const QJsonObject entity = songEntity(catalogue, *song, viewerKeyword);
    QJsonObject listing{{"title", song->value(QLatin1String("title"))},
                        {"subtitle", song->value(QLatin1String("artistName"))},
                        {"entity", entity}};
    const QString artwork = song->value(QLatin1String("artwork")).toString();
    // An empty artwork path leaves the thumbnail out here, while the entity still carries the
    // empty text.
    if (!artwork.isEmpty())
        listing.insert(QStringLiteral("thumbnail"), artwork);
    // Only a null needs this check. A record without the key gives an undefined value, and
    // inserting that into a QJsonObject adds nothing.
    if (!song->value(QLatin1String("release_id")).isNull())
        listing.insert(QStringLiteral("release_id"), song->value(QLatin1String("release_id")));
    return listing;
}

std::optional<QJsonObject> albumListing(const MediaCatalogue &catalogue, qint64 id, const QString &viewerKeyword)
{
    const std::optional<QJsonObject> album = catalogue.item(QStringLiteral("albums"), id);
    if (!album)
        return std::nullopt;
    const QString artist = album->value(QLatin1String("artistKeyword")).toString();
    // Holds only the songs this viewer may play, so "has_music" and "song_ids" can differ between
    // viewers of the same album. The album itself is listed even when none are left.
    const QJsonArray songs = playableSongs(catalogue, QStringLiteral("album"), id, viewerKeyword).value_or(QJsonArray());
    const QJsonObject owner = catalogue.userByKeyword(artist).value_or(QJsonObject());
    return QJsonObject{
        {"title", album->value(QLatin1String("title"))},
        {"subtitle", owner.value(QLatin1String("name"))},
        {"thumbnail", album->value(QLatin1String("full_cover")).toString()},
        {"entity", QJsonObject{{"id", id},
                               {"type", "album"},
                               {"full_cover", album->value(QLatin1String("full_cover")).toString()},
                               {"fanned", catalogue.likes(viewerKeyword, QStringLiteral("album"), id)},
                               {"has_music", !songs.isEmpty()},
                               {"is_own_album", artist == viewerKeyword},
                               {"song_ids", songIdsOf(songs)},
                               {"absolute_url", QStringLiteral("/@%1/albums/%2").arg(artist).arg(id)},
                               {"artistKeyword", artist}}},
    };
}

std::optional<QJsonObject> playlistListing(const MediaCatalogue &catalogue, qint64 id, const QString &viewerKeyword)
{
    const std::optional<QJsonObject> playlist = catalogue.item(QStringLiteral("playlists"), id);
    if (!playlist)
        return std::nullopt;
    const QString owner = playlist->value(QLatin1String("owner_keyword")).toString();
    const QJsonObject creator = catalogue.userByKeyword(owner).value_or(QJsonObject());
    const QJsonArray songs =
        playableSongs(catalogue, QStringLiteral("playlist"), id, viewerKeyword).value_or(QJsonArray());
    return QJsonObject{
        {"title", playlist->value(QLatin1String("name"))},
        {"subtitle", QStringLiteral("%1 songs").arg(songs.size())},
        {"image", playlist->value(QLatin1String("image")).toString()},
        {"playlisturl", QStringLiteral("/@%1/playlists/%2").arg(owner, playlist->value(QLatin1String("keyword")).toString())},
        {"entity", QJsonObject{{"id", id},
                               {"type", "playlist"},
                               {"fanned", catalogue.likes(viewerKeyword, QStringLiteral("playlist"), id)},
                               {"has_music", !songs.isEmpty()},
                               {"is_own_playlist", owner == viewerKeyword},
                               {"song_ids", songIdsOf(songs)},
                               {"playlist_creator_name", creator.value(QLatin1String("name"))},
                               {"playlist_creater_keyword", owner}}},
    };
}

std::optional<QJsonObject> profileListing(const MediaCatalogue &catalogue, qint64 profileId,
                                          const QString &viewerKeyword)
{
    const std::optional<QJsonObject> profile = catalogue.userByProfileId(profileId);
    if (!profile)
        return std::nullopt;
    const QJsonArray songs =
        playableSongs(catalogue, QStringLiteral("profile"), profileId, viewerKeyword).value_or(QJsonArray());
    QJsonObject entity{{"id", profileId},
                       {"type", "profile"},
                       {"keyword", keywordOf(*profile)},
                       {"fand", catalogue.likes(viewerKeyword, QStringLiteral("profile"), profileId)},
                       {"has_music", !songs.isEmpty()},
                       {"song_ids", songIdsOf(songs)},
                       {"account_type", profile->value(QLatin1String("account_type"))}};
    const QString location = profile->value(QLatin1String("location")).toString();
    // A profile without a location has no "location" key at all. Otherwise the plain text of the
    // user record is wrapped in an object with a name.
    if (!location.isEmpty())
        entity.insert(QStringLiteral("location"), QJsonObject{{"name", location}});
    return QJsonObject{
        {"title", profile->value(QLatin1String("name"))},
        {"image", profile->value(QLatin1String("img_path")).toString()},
        {"profileurl", QStringLiteral("/@%1").arg(keywordOf(*profile))},
        {"own", keywordOf(*profile) == viewerKeyword},
        {"entity", entity},
    };
}

// Videos have no private state here, so the viewer affects only the like flag.
std::optional<QJsonObject> videoListing(const MediaCatalogue &catalogue, qint64 id, const QString &viewerKeyword)
{
    const std::optional<QJsonObject> video = catalogue.item(QStringLiteral("videos"), id);
    if (!video)
        return std::nullopt;
    const QString artist = video->value(QLatin1String("artistKeyword")).toString();
    const QJsonObject owner = catalogue.userByKeyword(artist).value_or(QJsonObject());
    QJsonObject entity{{"id", id},
                       {"type", "video"},
                       {"fanned", catalogue.likes(viewerKeyword, QStringLiteral("video"), id)},
                       {"artistKeyword", artist}};
    for (const char *key : {"is_s3_video", "s3_video_url", "embed_id"}) {
        // The keys that say where the video comes from are copied only when the record has them,
        // with their values unchanged, null included.
        if (video->contains(QLatin1String(key)))
            entity.insert(QLatin1String(key), video->value(QLatin1String(key)));
    }
    return QJsonObject{{"title", video->value(QLatin1String("title"))},
                       {"subtitle", owner.value(QLatin1String("name"))},
                       {"entity", entity}};
}

// Drops are found by slug and not by id, and look the same to every viewer, so no keyword is
// needed. The first drop with the slug is used.
std::optional<QJsonObject> dropListing(const MediaCatalogue &catalogue, const QString &slug)
{
    for (const QJsonValue &value : catalogue.list(QStringLiteral("drop_listings"))) {
        const QJsonObject drop = value.toObject();
        if (drop.value(QLatin1String("slug")).toString() != slug)
            continue;
        const QString creator = drop.value(QLatin1String("creator_profile_keyword")).toString();
        const QJsonObject owner = catalogue.userByKeyword(creator).value_or(QJsonObject());
        QJsonObject listing{
            {"title", drop.value(QLatin1String("name"))},
            {"subtitle", owner.value(QLatin1String("name")).toString()},
            {"drop_url", QStringLiteral("/drops/%1").arg(slug)},
            {"entity", QJsonObject{{"id", drop.value(QLatin1String("id"))},
                                   {"type", "drop"},
                                   {"slug", slug},
                                   {"creator_profile_keyword", creator},
                                   {"is_live", drop.value(QLatin1String("is_live")).toBool(false)},
                                   {"has_active_sales", drop.value(QLatin1String("has_active_sales")).toBool(false)}}},
        };
        // Absent visuals stay absent: the quick view then shows its gradient.
        for (const char *key : {"thumbnail", "image"}) {
            const QJsonValue visual = drop.value(QLatin1String(key));
            // A null visual is left out like a missing one, since neither is a string. An empty
            // string does count as a string and is passed on.
            if (visual.isString())
                listing.insert(QLatin1String(key), visual);
        }
        return listing;
    }
    return std::nullopt;
}

} // namespace MediaRoutes
