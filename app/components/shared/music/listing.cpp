/*
 * Turns a listing's JSON into typed fields once, then answers questions about badges, visuals,
 * playback and taps from those fields. The constructor parses the nested entity first, because the
 * subtitle depends on the entity's type. Later methods change nothing, so their answers depend
 * only on the parsed fields and the arguments, such as the player snapshot or the card or tile
 * form. The entity's type selects most of the rules, and navRequest builds its page from the
 * action that tapAction picks.
 */
#include "components/shared/music/listing.h"

#include "common/models/json_fields.h"
#include "common/utils/formatters.h"
#include "ff/value_text.h"

#include <cmath>

namespace {

using JsonFields::textOr;

// A flag that is absent or cannot be read counts as false.
bool isTrue(const QJsonValue &value) { return JsonFields::flag(value).value_or(false); }

// Gives ids a common text form for comparison; a value that is neither number nor text gives "",
// which callers take as no id.
QString listingIdText(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double d = value.toDouble();
        // Whole numbers print without a fraction, so 5.0 becomes "5" and matches an id sent as
        // text. Below 2^53 a double holds every integer exactly, so the cast to qint64 loses
        // nothing; other numbers take the general real form.
        if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9007199254740992.0)
            return QString::number(qint64(d));
        return ValueText::ofReal(d);
    }
    if (value.isString())
        return value.toString();
    return QString();
}

// A song given bare or as a listing (the song under "entity").
QJsonObject songOf(const QJsonObject &songOrListing)
{
    const QJsonValue entity = songOrListing.value(QLatin1String("entity"));
    // The key's presence decides, not its value: an "entity" that is not an object gives an empty
    // song rather than the outer object.
    return songOrListing.contains(QLatin1String("entity")) ? entity.toObject() : songOrListing;
}

} // namespace

// Works on an empty object too: texts stay empty, flags false and the optional fields unset.
Listing::Entity Listing::Entity::fromJson(const QJsonObject &e)
{
    Entity entity;
    entity.type = textOr(e.value(QLatin1String("type")));
    entity.id = e.value(QLatin1String("id"));
    entity.isFeatured = isTrue(e.value(QLatin1String("is_featured")));
    entity.kycApproved = isTrue(e.value(QLatin1String("kyc_approved")));
    entity.hasVideoData = e.contains(QLatin1String("is_s3_video")) || e.contains(QLatin1String("embed_id"));
    entity.isS3Video = isTrue(e.value(QLatin1String("is_s3_video")));
    entity.s3VideoUrl = textOr(e.value(QLatin1String("s3_video_url")));
    entity.embedId = textOr(e.value(QLatin1String("embed_id")));
    // The video viewer takes the owner flag from the entity itself.
    entity.isOwnVideo = isTrue(e.value(QLatin1String("owner")));
    entity.slug = textOr(e.value(QLatin1String("slug")));
    entity.creatorProfileKeyword = textOr(e.value(QLatin1String("creator_profile_keyword")));
    entity.keyword = textOr(e.value(QLatin1String("keyword")));
    entity.artistKeyword = textOr(e.value(QLatin1String("artistKeyword")));
    entity.path = textOr(e.value(QLatin1String("path")));
    const QJsonValue songs = e.value(QLatin1String("songs"));
    if (songs.isArray() && e.value(QLatin1String("all_songs_included")).isBool()) {
        // Each song adds one entry, so the list keeps the length and order of "songs". An empty
        // list means a collection without songs, which differs from none.
        QStringList paths;
        for (const QJsonValue &song : songs.toArray())
            paths.append(textOr(songOf(song.toObject()).value(QLatin1String("path"))));
        entity.songPaths = paths;
    }
    entity.isSongNft = isTrue(e.value(QLatin1String("is_song_nft")));
    const QJsonArray tokens = e.value(QLatin1String("related_nft_token_ids")).toArray();
    if (!tokens.isEmpty()) {
        // Only the first token counts. A first token of 12 gives "12"; one without a text form
        // leaves the field unset, even if later tokens are usable.
        const QString token = listingIdText(tokens.first());
        if (!token.isEmpty())
            entity.firstRelatedTokenId = token;
    }
    const QJsonValue firstStream = e.value(QLatin1String("first_stream_options"));
    // Absence has to stay distinct from empty text, because badgesOf treats none like "paid" but
    // gives every other value a badge.
    if (!firstStream.isNull() && !firstStream.isUndefined())
        entity.firstStreamOptions = textOr(firstStream);
    entity.downloadType = textOr(e.value(QLatin1String("download_type")));
    entity.isLive = isTrue(e.value(QLatin1String("is_live")));
    entity.hasActiveSales = isTrue(e.value(QLatin1String("has_active_sales")));
    return entity;
}

// The entity is read from m_json, as the parameter has been moved from by then. This relies on
// m_json being declared before m_entity, since members are initialised in declaration order.
Listing::Listing(QJsonObject json)
    : m_json(std::move(json)), m_entity(Entity::fromJson(m_json.value(QLatin1String("entity")).toObject()))
{
    m_title = textOr(m_json.value(QLatin1String("title")));
    m_subtitle = textOr(m_json.value(QLatin1String("subtitle")));
    // An empty subtitle counts as missing. With location "Berlin" and instruments "Guitar" the
    // result is "Berlin · Guitar"; with one of them empty the other stands alone, without the
    // separator.
    if (m_subtitle.isEmpty() && m_entity.type == QLatin1String("profile")) {
        const QString location = textOr(m_json.value(QLatin1String("location")).toObject().value(QLatin1String("name")));
        const QString instruments = textOr(m_json.value(QLatin1String("instrument_genre_string")));
        m_subtitle = location.isEmpty()      ? instruments
                     : instruments.isEmpty() ? location
                                             : location + QStringLiteral(" · ") + instruments;
    }
    m_isFanFeed = isTrue(m_json.value(QLatin1String("isFanFeed")));
    const QString name = textOr(m_json.value(QLatin1String("profile_name")));
    // The space belongs to the name, so a missing name leaves the action without a leading space.
    m_fanFeedHeader = (name.isEmpty() ? QString() : name + QLatin1Char(' ')) + textOr(m_json.value(QLatin1String("action")));
    m_hasCreatedAt = m_json.contains(QLatin1String("created_at"));
    m_createdAt = textOr(m_json.value(QLatin1String("created_at")));
    m_thumbnail = textOr(m_json.value(QLatin1String("thumbnail")));
    // Kept apart from the text, because an empty thumbnail and a missing one both read as "" in
    // m_thumbnail.
    m_hasThumbnail = m_json.value(QLatin1String("thumbnail")).isString();
    m_image = textOr(m_json.value(QLatin1String("image")));
}

// Songs and drops are the only types that get badges; for others every flag stays false.
Listing::Badges Listing::badgesOf(const Entity &entity)
{
    Badges b;
    if (entity.type == QLatin1String("song")) {
        b.collectibleSong = entity.isSongNft;
        if (b.collectibleSong)
            b.collectibleTokenId = entity.firstRelatedTokenId;
        const bool freeDownload = entity.downloadType == QLatin1String("free");
        const std::optional<QString> &firstStream = entity.firstStreamOptions;
        // Without stream options, or with "paid", only a free download earns the badge. Any other
        // value earns it whatever the download type.
        if (!firstStream || *firstStream == QLatin1String("paid"))
            b.freeOrPromotedSong = freeDownload;
        else
            b.freeOrPromotedSong = true;
        if (b.freeOrPromotedSong) {
            const QString stream = firstStream.value_or(QString());
            // A free download wins over the stream's own text: "paid" with a free download shows
            // "Free". The stream's text is used only when the download is not free, and then it is
            // present and not "paid", so "promoted" becomes the label on the other colour.
            b.streamLabel = freeDownload ? QStringLiteral("Free") : Formatters::capitalizeString(stream);
            b.streamLabelIsFree = freeDownload || stream == QLatin1String("free");
        }
    } else if (entity.type == QLatin1String("drop")) {
        b.liveDrop = entity.isLive;
        // A live drop is never also marked as on sale, so at most one of the two drop badges is
        // set.
        b.dropOnSale = !b.liveDrop && entity.hasActiveSales;
    }
    return b;
}

// Video data takes precedence over pictures. Such an entity returns early with an empty candidate,
// while thumbnail and image are still filled in for the caller.
Listing::VisualSource Listing::visualSource() const
{
    VisualSource v;
    v.thumbnail = m_thumbnail;
    v.image = m_image;
    if (m_entity.hasVideoData) {
        v.videoEntity = true;
        if (m_entity.isS3Video) {
            // The player gets an absolute address, never a platform path.
            if (!m_entity.s3VideoUrl.isEmpty())
                v.storedVideoUrl = Formatters::imagePathToURL(m_entity.s3VideoUrl);
        } else {
            // Set only when the entity is not a stored video, so the stored address and the embed
            // id are never both filled.
            v.embedId = m_entity.embedId;
        }
        return v;
    }
    v.candidate = m_hasThumbnail ? v.thumbnail : v.image;
    return v;
}

bool Listing::sameId(const QJsonValue &a, const QJsonValue &b)
{
    // Two numbers are compared directly, without going through text.
    if (a.isDouble() && b.isDouble())
        return a.toDouble() == b.toDouble();
    const QString ta = listingIdText(a);
    // Two ids without a text form are not the same, so a missing id never matches another missing
    // id.
    return !ta.isEmpty() && ta == listingIdText(b);
}

bool Listing::isNowPlaying(const PlayerSnapshot &player) const
{
    if (!player.isPlaying || player.isLoading)
        return false;
    // A song is matched by its own id wherever it was started from. A playlist holding it matches
    // only when the playlist itself is the entity being played.
    if (m_entity.type == QLatin1String("song"))
        return sameId(player.currentSongId, m_entity.id);
    if (!player.hasCurrentSong())
        return false;
    // An unset play type equals no type, not even an empty one.
    return player.playEntityType == m_entity.type && sameId(player.playEntityId, m_entity.id);
}

// Albums and unknown types have no action of their own and fall through to the profile, as does a
// card's video without video data.
Listing::TapAction Listing::tapAction(Form form) const
{
    const QString &type = m_entity.type;
    if (type == QLatin1String("song"))
        return TapAction::PlaySong;
    if (type == QLatin1String("playlist"))
        return TapAction::OpenPlaylist;
    if (type == QLatin1String("drop"))
        return TapAction::OpenDrop;
    if (type == QLatin1String("video") && (form == Form::Tile || hasVideoData()))
        return TapAction::OpenVideo;
    return TapAction::OpenProfile;
}

NavRequest Listing::navRequest(Form form) const
{
    // All actions are listed without a default, which lets a compiler warn when a new one is added
    // here without a case.
    switch (tapAction(form)) {
    case TapAction::OpenPlaylist:
        return NavRequest::playlist(m_entity.id, m_json);
    case TapAction::OpenDrop:
        return NavRequest::drop(m_entity.slug, m_entity.creatorProfileKeyword);
    case TapAction::OpenProfile: {
        const QString &type = m_entity.type;
        // The remaining types, albums among them, carry their profile's keyword in artistKeyword.
        // An album with artistKeyword "ann" therefore opens the profile "ann", even if its own
        // keyword differs.
        const bool byKeyword = type == QLatin1String("profile") || type == QLatin1String("video");
        // Only a profile sends its listing along.
        return NavRequest::profile(byKeyword ? m_entity.keyword : m_entity.artistKeyword,
                                   type == QLatin1String("profile") ? m_json : QJsonObject());
    }
    case TapAction::PlaySong:
    case TapAction::OpenVideo:
        break;
    }
    return NavRequest{};
}

QString Listing::actionSheetView(Form form) const
{
    const QString &type = m_entity.type;
    if (type == QLatin1String("song"))
        return QStringLiteral("SongActionsDropupWidget");
    if (type == QLatin1String("album"))
        return QStringLiteral("AlbumActionsDropupWidget");
    if (type == QLatin1String("profile"))
        return QStringLiteral("ProfileActionsDropupWidget");
    if (type == QLatin1String("playlist"))
        return QStringLiteral("PlaylistActionsDropupWidget");
    if (type == QLatin1String("drop"))
        return QStringLiteral("CollectibleActionsDropupWidget");
    // The same condition as in tapAction, so a video's long press opens the sheet for what its tap
    // opens. Change both together.
    if (type == QLatin1String("video"))
        return form == Form::Tile || hasVideoData() ? QStringLiteral("VideoActionsDropupWidget")
                                                    : QStringLiteral("ProfileActionsDropupWidget");
    return QString();
}

// An empty list and none mean different things: other types, such as a drop, have no songs to
// check, while none says that a collection's songs could not be read.
std::optional<QStringList> Listing::songPathsForOfflineCheck() const
{
    const QString &type = m_entity.type;
    if (type == QLatin1String("song"))
        return QStringList{m_entity.path};
    if (type != QLatin1String("album") && type != QLatin1String("playlist") && type != QLatin1String("profile"))
        return QStringList{};
    return m_entity.songPaths;
}

// Parses the whole listing to reach one field. A value that is not an object, or has no "entity",
// gives an empty path, so callers must expect "".
QString Listing::songPath(const QJsonValue &songListing) { return Listing(songListing.toObject()).entity().path; }
