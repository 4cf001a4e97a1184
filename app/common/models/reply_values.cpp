/*
 * Picks one to three fields out of each reply map through static readers that share no state and
 * do not call each other. Results are mostly optionals, filled by JsonFields or after an isArray()
 * check, so an empty list stays distinct from a missing one. Lists are passed on raw, except the
 * playable entities, which PlayPages converts.
 */
#include "common/models/reply_values.h"

#include "common/models/json_fields.h"

LikeReply LikeReply::fromJson(const QJsonObject &reply)
{
    return LikeReply{JsonFields::flag(reply.value(QLatin1String("isLiked")))};
}

PrivacyReply PrivacyReply::fromJson(const QJsonObject &reply)
{
    return PrivacyReply{JsonFields::flag(reply.value(QLatin1String("is_private")))};
}

UploadedPathReply UploadedPathReply::fromJson(const QJsonObject &reply)
{
    return UploadedPathReply{JsonFields::text(reply.value(QLatin1String("path")))};
}

PlaylistDetailsReply PlaylistDetailsReply::fromJson(const QJsonObject &reply)
{
    PlaylistDetailsReply r;
    r.playlist = JsonFields::object(reply.value(QLatin1String("playlist")));
    r.playlistId = JsonFields::id(reply.value(QLatin1String("playlist_id")));
    return r;
}

DiscoverListingsReply DiscoverListingsReply::fromJson(const QJsonObject &reply)
{
    DiscoverListingsReply r;
    const QJsonValue listings = reply.value(QLatin1String("listings"));
    if (listings.isArray())
        r.listings = listings.toArray();
    // Only the names matter; the counts are ignored. {"b": 2, "a": 0} gives "a", "b", including
    // the one with a zero.
    if (const std::optional<QJsonObject> counts = JsonFields::object(reply.value(QLatin1String("counts"))))
        r.subNouns = counts->keys();
    return r;
}

PlayableEntitiesReply PlayableEntitiesReply::fromJson(const QJsonObject &reply)
{
    PlayableEntitiesReply r;
    const QJsonValue entities = reply.value(QLatin1String("playable_entities"));
    if (entities.isArray())
        r.entities = PlayPages::fromJson(entities);
    return r;
}

DiscoverPathReply DiscoverPathReply::fromJson(const QJsonObject &reply)
{
    const QJsonValue path = reply.value(QLatin1String("path"));
    // Absent or null must return before textOr, which would otherwise turn "no path" into a set
    // path.
    if (path.isUndefined() || path.isNull())
        return {};
    QString text = JsonFields::textOr(path);
    // Takes at most one slash off each end: "/songs/pop/" becomes "songs/pop". A lone "/" is
    // emptied here, the second check finds nothing, and the path is set but empty.
    if (text.startsWith(QLatin1Char('/')))
        text.remove(0, 1);
    if (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return DiscoverPathReply{text};
}

LibraryTabsReply LibraryTabsReply::fromJson(const QJsonObject &reply)
{
    LibraryTabsReply r;
    r.tabs = JsonFields::object(reply.value(QLatin1String("tabs")));
    // Without a tabs map, libraryEmpty keeps its default of false.
    if (!r.tabs)
        return r;
    const QJsonValue section = r.tabs->value(QLatin1String("default_fand_lib"));
    if (!section.isNull() && !section.isUndefined())
        r.defaultSection = JsonFields::textOr(section);
    // A missing flag means not empty here, whereas ProfileTabs reads the same key with a fallback
    // of true.
    r.libraryEmpty = JsonFields::flag(r.tabs->value(QLatin1String("fandlib_empty"))).value_or(false);
    return r;
}

LibraryListReply LibraryListReply::fromJson(const QJsonObject &reply, const QString &listKey)
{
    LibraryListReply r;
    // The caller names the key, so one reader serves differently named lists.
    const QJsonValue list = reply.value(listKey);
    if (list.isArray())
        r.list = list.toArray();
    r.hasMoreData = JsonFields::flag(reply.value(QLatin1String("has_more_data")));
    return r;
}
