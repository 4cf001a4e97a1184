#include "components/shared/music/listing.h"

#include "common/utils/formatters.h"
#include "ff/value_text.h"

#include <cmath>

namespace {

QString listingStringOrEmpty(const QJsonValue &value) { return value.isString() ? value.toString() : QString(); }

bool listingIsTrue(const QJsonValue &value) { return value == QJsonValue(true); }

QString listingIdText(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double d = value.toDouble();
        if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9007199254740992.0)
            return QString::number(qint64(d));
        return ValueText::ofReal(d);
    }
    if (value.isString())
        return value.toString();
    return QString();
}

} // namespace

QString Listing::title() const { return listingStringOrEmpty(m_json.value(QLatin1String("title"))); }

QString Listing::subtitle() const
{
    const QString given = listingStringOrEmpty(m_json.value(QLatin1String("subtitle")));
    if (!given.isEmpty())
        return given;
    if (entityType() != QLatin1String("profile"))
        return QString();
    const QString location =
        listingStringOrEmpty(m_json.value(QLatin1String("location")).toObject().value(QLatin1String("name")));
    const QString instruments = listingStringOrEmpty(m_json.value(QLatin1String("instrument_genre_string")));
    if (location.isEmpty())
        return instruments;
    if (instruments.isEmpty())
        return location;
    return location + QStringLiteral(" · ") + instruments;
}

QString Listing::fanFeedHeader() const
{
    const QString name = listingStringOrEmpty(m_json.value(QLatin1String("profile_name")));
    const QString action = listingStringOrEmpty(m_json.value(QLatin1String("action")));
    return (name.isEmpty() ? QString() : name + QLatin1Char(' ')) + action;
}

bool Listing::hasVideoData() const
{
    const QJsonObject e = entity();
    return e.contains(QLatin1String("is_s3_video")) || e.contains(QLatin1String("embed_id"));
}

Listing::Badges Listing::badgesOf(const QJsonObject &entity)
{
    Badges b;
    const QString type = entity.value(QLatin1String("type")).toString();
    if (type == QLatin1String("song")) {
        b.collectibleSong = listingIsTrue(entity.value(QLatin1String("is_song_nft")));
        if (b.collectibleSong) {
            const QJsonArray tokens = entity.value(QLatin1String("related_nft_token_ids")).toArray();
            if (!tokens.isEmpty()) {
                const QString token = listingIdText(tokens.first());
                if (!token.isEmpty())
                    b.collectibleTokenId = token;
            }
        }
        const QJsonValue firstStream = entity.value(QLatin1String("first_stream_options"));
        const bool freeDownload = entity.value(QLatin1String("download_type")).toString() == QLatin1String("free");
        if (firstStream.isNull() || firstStream.isUndefined() || firstStream.toString() == QLatin1String("paid"))
            b.freeOrPromotedSong = freeDownload;
        else
            b.freeOrPromotedSong = true;
        if (b.freeOrPromotedSong) {
            b.streamLabel = freeDownload ? QStringLiteral("Free") : Formatters::capitalizeString(firstStream.toString());
            b.streamLabelIsFree = freeDownload || firstStream.toString() == QLatin1String("free");
        }
    } else if (type == QLatin1String("drop")) {
        b.liveDrop = listingIsTrue(entity.value(QLatin1String("is_live")));
        b.dropOnSale = !b.liveDrop && listingIsTrue(entity.value(QLatin1String("has_active_sales")));
    }
    return b;
}

Listing::VisualSource Listing::visualSource() const
{
    VisualSource v;
    const QJsonObject e = entity();
    v.thumbnail = listingStringOrEmpty(m_json.value(QLatin1String("thumbnail")));
    v.image = listingStringOrEmpty(m_json.value(QLatin1String("image")));
    if (hasVideoData()) {
        v.videoEntity = true;
        if (listingIsTrue(e.value(QLatin1String("is_s3_video")))) {
            const QString url = listingStringOrEmpty(e.value(QLatin1String("s3_video_url")));
            // The player gets an absolute address, never a platform path.
            if (!url.isEmpty())
                v.storedVideoUrl = Formatters::imagePathToURL(url);
        } else {
            v.embedId = listingStringOrEmpty(e.value(QLatin1String("embed_id")));
        }
        return v;
    }
    v.candidate = !v.thumbnail.isEmpty() ? v.thumbnail : v.image;
    return v;
}

bool Listing::sameId(const QJsonValue &a, const QJsonValue &b)
{
    if (a.isDouble() && b.isDouble())
        return a.toDouble() == b.toDouble();
    const QString ta = listingIdText(a);
    return !ta.isEmpty() && ta == listingIdText(b);
}

bool Listing::isNowPlaying(const QJsonObject &entity, const PlayerSnapshot &player)
{
    if (!player.isPlaying || player.isLoading)
        return false;
    const QString type = entity.value(QLatin1String("type")).toString();
    const QJsonValue id = entity.value(QLatin1String("id"));
    if (type == QLatin1String("song"))
        return sameId(player.currentSongId, id);
    if (player.currentSongId.isUndefined() || player.currentSongId.isNull())
        return false;
    return player.playEntityType == type && sameId(player.playEntityId, id);
}

Listing::TapAction Listing::tapAction(Form form) const
{
    const QString type = entityType();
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
    const QJsonObject e = entity();
    switch (tapAction(form)) {
    case TapAction::OpenPlaylist:
        return NavRequest::playlist(e.value(QLatin1String("id")), m_json);
    case TapAction::OpenDrop:
        return NavRequest::drop(listingStringOrEmpty(e.value(QLatin1String("slug"))),
                                listingStringOrEmpty(e.value(QLatin1String("creator_profile_keyword"))));
    case TapAction::OpenProfile: {
        const QString type = entityType();
        const bool byKeyword = type == QLatin1String("profile") || type == QLatin1String("video");
        const QString keyword = listingStringOrEmpty(e.value(QLatin1String(byKeyword ? "keyword" : "artistKeyword")));
        // Only a profile sends its listing along.
        return NavRequest::profile(keyword, type == QLatin1String("profile") ? m_json : QJsonObject());
    }
    case TapAction::PlaySong:
    case TapAction::OpenVideo:
        break;
    }
    return NavRequest{};
}

QString Listing::actionSheetView(Form form) const
{
    const QString type = entityType();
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
    if (type == QLatin1String("video"))
        return form == Form::Tile || hasVideoData() ? QStringLiteral("VideoActionsDropupWidget")
                                                    : QStringLiteral("ProfileActionsDropupWidget");
    return QString();
}

std::optional<QJsonArray> Listing::songsForOfflineCheck() const
{
    const QString type = entityType();
    if (type == QLatin1String("song"))
        return QJsonArray{m_json.contains(QLatin1String("entity")) ? QJsonValue(m_json) : QJsonValue(QJsonObject{{"entity", m_json}})};
    if (type != QLatin1String("album") && type != QLatin1String("playlist") && type != QLatin1String("profile"))
        return QJsonArray{};
    const QJsonObject e = entity();
    const QJsonValue songs = e.value(QLatin1String("songs"));
    if (!songs.isArray() || !e.value(QLatin1String("all_songs_included")).isBool())
        return std::nullopt;
    QJsonArray out;
    for (const QJsonValue &song : songs.toArray()) {
        const QJsonObject s = song.toObject();
        out.append(s.contains(QLatin1String("entity")) ? QJsonValue(s) : QJsonValue(QJsonObject{{"entity", s}}));
    }
    return out;
}

QString Listing::songPath(const QJsonValue &songListing)
{
    return listingStringOrEmpty(songListing.toObject().value(QLatin1String("entity")).toObject().value(QLatin1String("path")));
}
