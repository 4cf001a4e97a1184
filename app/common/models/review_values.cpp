/*
 * Reads a reviews reply in two separate steps. ReviewsPage takes the header fields and keeps the
 * list as raw JSON; Review::fromJson types a single entry and is not called from here, so the
 * holder of the list has to do that. Nested maps that are missing are replaced by empty ones,
 * which lets the lookups below them run without further checks.
 */
#include "common/models/review_values.h"

#include "common/models/json_fields.h"

Review Review::fromJson(const QJsonObject &map)
{
    Review r;
    // Kept with its JSON type; idText() makes the text form whenever it is needed.
    r.id = map.value(QLatin1String("id"));
    const QJsonObject reviewer = JsonFields::object(map.value(QLatin1String("reviewer"))).value_or(QJsonObject());
    r.reviewerName = JsonFields::textOr(reviewer.value(QLatin1String("name")));
    r.reviewerKeyword = JsonFields::textOr(reviewer.value(QLatin1String("keyword")));
    r.reviewerSquarePath = JsonFields::textOr(reviewer.value(QLatin1String("sqr_path")));
    const QJsonObject reviewed = JsonFields::object(map.value(QLatin1String("reviewed_entity"))).value_or(QJsonObject());
    // An empty map counts as no reviewed entity, the same as a missing one.
    r.hasReviewedEntity = !reviewed.isEmpty();
    r.reviewedType = JsonFields::textOr(reviewed.value(QLatin1String("type")));
    const QJsonValue title = reviewed.value(QLatin1String("title"));
    // The name steps in only when the title is absent or null. A title sent as "" is still the one
    // used.
    r.reviewedName = JsonFields::textOr(title.isNull() || title.isUndefined() ? reviewed.value(QLatin1String("name")) : title);
    r.stars = JsonFields::number(map.value(QLatin1String("stars")));
    r.date = JsonFields::textOr(map.value(QLatin1String("date")));
    r.text = JsonFields::textOr(map.value(QLatin1String("review")));
    r.isYourProfile = JsonFields::flag(map.value(QLatin1String("isYourProfile"))).value_or(false);
    r.isYourReview = JsonFields::flag(map.value(QLatin1String("isYourReview"))).value_or(false);
    r.isYourSong = JsonFields::flag(map.value(QLatin1String("isYourSong"))).value_or(false);
    return r;
}

QString Review::idText() const
{
    return JsonFields::idText(id);
}

ReviewsPage ReviewsPage::fromJson(const QJsonObject &reply)
{
    ReviewsPage p;
    const QJsonValue reviews = reply.value(QLatin1String("reviews_list"));
    // An empty array gives a set but empty list; anything other than an array leaves it unset.
    if (reviews.isArray())
        p.reviews = reviews.toArray();
    const QJsonObject metadata = JsonFields::object(reply.value(QLatin1String("metadata"))).value_or(QJsonObject());
    p.entityName = JsonFields::textOr(metadata.value(QLatin1String("name")));
    // The artist sits inside the metadata, so without metadata this lookup also yields an empty
    // map and the three artist fields get textOr's fallback.
    const QJsonObject artist = JsonFields::object(metadata.value(QLatin1String("artist"))).value_or(QJsonObject());
    p.artistName = JsonFields::textOr(artist.value(QLatin1String("name")));
    p.artistKeyword = JsonFields::textOr(artist.value(QLatin1String("keyword")));
    p.artistAccountType = JsonFields::textOr(artist.value(QLatin1String("account_type")));
    p.averageRating = JsonFields::number(reply.value(QLatin1String("avg_rating")));
    p.totalReviews = JsonFields::whole(reply.value(QLatin1String("total_reviews")));
    return p;
}
