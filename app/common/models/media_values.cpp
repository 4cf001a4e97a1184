/*
 * Reads the catalogue's entities out of platform maps, field by field. Each fromJson starts from
 * an empty value and fills it through the JsonFields readers, so a missing or wrongly typed key
 * leaves that field empty instead of failing the whole read. No map is rejected here; in the types
 * that have it, isValid tells afterwards whether the entity can be identified. PlaylistListing
 * builds on Playlist: it reads the inner entity through Playlist::fromJson and keeps the outer map
 * beside it.
 */
#include "common/models/media_values.h"

#include "common/models/json_fields.h"



Song Song::fromJson(const QJsonObject &json)
{
    Song s;
    // An unreadable id becomes "", which isValid reports as no song. A sent 5 and a sent "5" both
    // give "5", so ids from different maps compare equal.
    s.id = JsonFields::id(json.value(QLatin1String("id"))).value_or(QString());
    s.title = JsonFields::textOr(json.value(QLatin1String("title")));
    s.subtitle = JsonFields::textOr(json.value(QLatin1String("subtitle")));
    s.artistName = JsonFields::textOr(json.value(QLatin1String("artistName")));
    s.artistKeyword = JsonFields::textOr(json.value(QLatin1String("artistKeyword")));
    s.artwork = JsonFields::textOr(json.value(QLatin1String("artwork")));
    s.playerArtwork = JsonFields::textOr(json.value(QLatin1String("player_artwork")));
    s.path = JsonFields::textOr(json.value(QLatin1String("path")));
    // A length of 210 or "210" gives 210, while 12.5 leaves the field unset.
    s.lengthSeconds = JsonFields::whole(json.value(QLatin1String("length")));
    s.playCount = JsonFields::whole(json.value(QLatin1String("playCount")));
    s.videoArtwork = JsonFields::textOr(json.value(QLatin1String("video_artwork")));
    // The flags have no value_or: a fallback to false here would erase the difference between an
    // unsent flag and a sent false. Folding the two is left to readers such as isFanned.
    s.processing = JsonFields::flag(json.value(QLatin1String("processing")));
    s.fanned = JsonFields::flag(json.value(QLatin1String("fanned")));
    s.isPrivate = JsonFields::flag(json.value(QLatin1String("private")));
    s.isOwnSong = JsonFields::flag(json.value(QLatin1String("is_own_song")));
    s.isSongNft = JsonFields::flag(json.value(QLatin1String("is_song_nft")));
    // Unlike the flags, an absent list and an empty one end up the same here.
    s.relatedNftTokenIds = JsonFields::texts(json.value(QLatin1String("related_nft_token_ids"))).value_or(QStringList());
    s.firstStreamOptions = JsonFields::textOr(json.value(QLatin1String("first_stream_options")));
    s.downloadType = JsonFields::textOr(json.value(QLatin1String("download_type")));
    s.absoluteUrl = JsonFields::textOr(json.value(QLatin1String("absolute_url")));
    s.isPartOwner = JsonFields::flag(json.value(QLatin1String("is_part_owner")));
    // Tests for the key, not its value: a null "player_artwork" leaves playerArtwork empty but
    // still sets this flag.
    s.hasPlayerArtwork = json.contains(QLatin1String("player_artwork"));
    return s;
}

Album Album::fromJson(const QJsonObject &json)
{
    Album a;
    a.id = JsonFields::id(json.value(QLatin1String("id"))).value_or(QString());
    a.title = JsonFields::textOr(json.value(QLatin1String("title")));
    a.subtitle = JsonFields::textOr(json.value(QLatin1String("subtitle")));
    a.fullCover = JsonFields::textOr(json.value(QLatin1String("full_cover")));
    a.videoArtwork = JsonFields::textOr(json.value(QLatin1String("video_artwork")));
    // Only a JSON number goes through whole, so 1999 becomes "1999" while a text year is kept
    // exactly as written. A number with a fraction gives none, falls to the text branch and ends
    // as "".
    const QJsonValue year = json.value(QLatin1String("year_released"));
    if (const std::optional<qint64> number = year.isDouble() ? JsonFields::whole(year) : std::nullopt)
        a.yearReleased = QString::number(*number);
    else
        a.yearReleased = JsonFields::textOr(year);
    a.description = JsonFields::textOr(json.value(QLatin1String("description")));
    a.fanned = JsonFields::flag(json.value(QLatin1String("fanned")));
    a.hasMusic = JsonFields::flag(json.value(QLatin1String("has_music")));
    a.isOwnAlbum = JsonFields::flag(json.value(QLatin1String("is_own_album")));
    // Song ids come as numbers or texts; both become text.
    if (json.value(QLatin1String("song_ids")).isArray()) {
        // Order and duplicates are kept, and elements that give no id are skipped: [5, "5", null]
        // becomes "5", "5". The list can therefore be shorter than the one sent.
        for (const QJsonValue &songId : json.value(QLatin1String("song_ids")).toArray()) {
            if (const auto text = JsonFields::id(songId))
                a.songIds.append(*text);
        }
    }
    a.absoluteUrl = JsonFields::textOr(json.value(QLatin1String("absolute_url")));
    a.artistKeyword = JsonFields::textOr(json.value(QLatin1String("artistKeyword")));
    return a;
}

Playlist Playlist::fromJson(const QJsonObject &json)
{
    Playlist p;
    p.id = JsonFields::id(json.value(QLatin1String("id"))).value_or(QString());
    p.title = JsonFields::textOr(json.value(QLatin1String("title")));
    p.image = JsonFields::textOr(json.value(QLatin1String("image")));
    p.fanned = JsonFields::flag(json.value(QLatin1String("fanned")));
    p.hasMusic = JsonFields::flag(json.value(QLatin1String("has_music")));
    p.isOwnPlaylist = JsonFields::flag(json.value(QLatin1String("is_own_playlist")));
    p.creatorName = JsonFields::textOr(json.value(QLatin1String("playlist_creator_name")));
    p.creatorKeyword = JsonFields::textOr(json.value(QLatin1String("playlist_creater_keyword")));
    p.entityType = JsonFields::textOr(json.value(QLatin1String("type")));
    p.isPrivate = JsonFields::flag(json.value(QLatin1String("playlist_private")));
    return p;
}

PlaylistListing PlaylistListing::fromJson(const QJsonObject &json)
{
    PlaylistListing l;
    // Keeps the whole map, including keys not read below, because it is handed back later.
    l.json = json;
    l.id = JsonFields::id(json.value(QLatin1String("id"))).value_or(QString());
    // Without an entity map this is an empty object, so the playlist gets an empty id and the song
    // list stays empty, while the listing's own texts are still read.
    const QJsonObject entity = json.value(QLatin1String("entity")).toObject();
    l.playlist = Playlist::fromJson(entity);
    l.songs = entity.value(QLatin1String("songs")).toArray();
    // toArray would make an empty list of a missing one, so the type is checked first: no list
    // leaves songIds unset, and [] gives a list with no ids.
    const QJsonValue ids = entity.value(QLatin1String("song_ids"));
    if (ids.isArray())
        l.songIds = ids.toArray();
    // These come from the top level, not from the entity, and can differ from the playlist's own
    // title and image.
    l.title = JsonFields::textOr(json.value(QLatin1String("title")));
    l.subtitle = JsonFields::textOr(json.value(QLatin1String("subtitle")));
    l.image = JsonFields::textOr(json.value(QLatin1String("image")));
    l.url = JsonFields::textOr(json.value(QLatin1String("playlisturl")));
    return l;
}

Video Video::fromJson(const QJsonObject &json)
{
    Video v;
    v.id = JsonFields::id(json.value(QLatin1String("id"))).value_or(QString());
    v.title = JsonFields::textOr(json.value(QLatin1String("title")));
    v.artistKeyword = JsonFields::textOr(json.value(QLatin1String("artistKeyword")));
    // The flag, the stored address and the embed id are read independently, so choosing between
    // the two sources is left to whoever plays the video.
    v.isStoredVideo = JsonFields::flag(json.value(QLatin1String("is_s3_video")));
    v.storedVideoUrl = JsonFields::textOr(json.value(QLatin1String("s3_video_url")));
    v.embedId = JsonFields::textOr(json.value(QLatin1String("embed_id")));
    v.thumbnail = JsonFields::textOr(json.value(QLatin1String("thumbnail")));
    return v;
}

Profile Profile::fromJson(const QJsonObject &json)
{
    Profile p;
    p.id = JsonFields::id(json.value(QLatin1String("id"))).value_or(QString());
    p.keyword = JsonFields::textOr(json.value(QLatin1String("keyword")));
    // The title stands in only when "name" is absent or not a text, as in a listing's map.
    p.name = JsonFields::text(json.value(QLatin1String("name"))).value_or(JsonFields::textOr(json.value(QLatin1String("title"))));
    p.accountType = JsonFields::textOr(json.value(QLatin1String("account_type")));
    // A location that is missing or no map reads as an empty object, so the name ends as "".
    p.locationName = JsonFields::textOr(json.value(QLatin1String("location")).toObject().value(QLatin1String("name")));
    p.primaryPhoto = JsonFields::textOr(json.value(QLatin1String("primary_photo")));
    p.hederaAccountId = JsonFields::textOr(json.value(QLatin1String("hedera_account_id")));
    p.fanned = JsonFields::flag(json.value(QLatin1String("fand")));
    p.hasMusic = JsonFields::flag(json.value(QLatin1String("has_music")));
    p.kycApproved = JsonFields::flag(json.value(QLatin1String("kyc_approved")));
    p.own = JsonFields::flag(json.value(QLatin1String("own")));
    return p;
}
