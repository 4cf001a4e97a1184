/*
 * Builds the action rows for collections, songs and videos, and reads the flags, cover path,
 * subtitle and share target behind them out of listing JSON. Nothing here keeps state: liked and
 * owner flags come in through the caller's state struct, while playing and queued come from
 * MediaPlayerBridge at the moment of the call. A row list is therefore a snapshot that has to be
 * built again after the player changes. The row keys are a contract with the code that runs a
 * tapped row, so a key changed here must change there too. The one request, toggleSongPrivate,
 * hands its answer back and leaves storing it to the caller.
 */
#include "components/shared/dropups/media_action_dropups/media_action_sets.h"

#include "common/utils/snack_bar_helper.h"
#include "common/services/api_payload.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/formatters.h"
#include "components/shared/dropups/media_action_dropups/media_player_bridge.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"

namespace MediaActionSets {

// Profile leaves the switch and shares the final return, so every path yields a word. The word is
// also visible text: collectionRows appends it to "Play ", "Like " and "Delete ", so changing it
// changes labels as well as what the player is asked.
QString collectionType(Collection kind)
{
    switch (kind) {
    case Collection::Album:
        return QStringLiteral("album");
    case Collection::Playlist:
        return QStringLiteral("playlist");
    case Collection::Profile:
        break;
    }
    return QStringLiteral("profile");
}

// Takes the entity itself, unlike collectionOwn and collectionCoverPath, which take the whole
// listing and unwrap it.
bool collectionLiked(Collection kind, const QJsonObject &entity)
{
    return MediaSheet::isTrue(entity, kind == Collection::Profile ? QStringLiteral("fand") : QStringLiteral("fanned"));
}

bool collectionOwn(Collection kind, const QJsonObject &listing)
{
    switch (kind) {
    case Collection::Album:
        return MediaSheet::isTrue(MediaSheet::entityOf(listing), QStringLiteral("is_own_album"));
    case Collection::Playlist:
        return MediaSheet::isTrue(MediaSheet::entityOf(listing), QStringLiteral("is_own_playlist"));
    case Collection::Profile:
        break;
    }
    return MediaSheet::isTrue(listing, QStringLiteral("own"));
}

QString collectionCoverPath(Collection kind, const QJsonObject &listing)
{
    if (kind == Collection::Album)
        return MediaSheet::text(MediaSheet::entityOf(listing), QStringLiteral("full_cover"));
    return MediaSheet::text(listing, QStringLiteral("image"));
}

// None and an empty string mean different things to the caller: none makes it fall back to the
// listing's own subtitle, while an empty string counts as the answer and is shown as it is.
std::optional<QString> collectionSubtitle(Collection kind, const QJsonObject &listing)
{
    const QJsonObject entity = MediaSheet::entityOf(listing);
    switch (kind) {
    case Collection::Album:
        return std::nullopt;
    case Collection::Playlist:
        return MediaSheet::text(entity, QStringLiteral("playlist_creator_name"));
    case Collection::Profile:
        break;
    }
    // An account type "artist" with a place named "Lagos" gives "Artist · Lagos". A location that
    // is missing or not an object becomes an empty object, and with an empty place name the
    // separator is left out too.
    QString line = Formatters::capitalizeString(MediaSheet::text(entity, QStringLiteral("account_type")));
    const QString place = MediaSheet::text(entity.value(QLatin1String("location")).toObject(), QStringLiteral("name"));
    if (!place.isEmpty())
        line += QStringLiteral(" \u00B7 ") + place;
    return line;
}

std::optional<QString> collectionSubtitleKeyword(Collection kind, const QJsonObject &listing)
{
    if (kind != Collection::Playlist)
        return std::nullopt;
    return MediaSheet::text(MediaSheet::entityOf(listing), QStringLiteral("playlist_creater_keyword"));
}

// The name uses the listing's raw "subtitle", not what collectionSubtitle shows in the header:
// title "Blue" and subtitle "Ann" share as "Blue Ann", and a profile shares its title alone. The
// path is not yet a full link; MediaActionsDropupModel::share completes it and reports an empty
// one.
CollectionShare collectionShare(Collection kind, const QJsonObject &listing)
{
    const QString title = MediaSheet::text(listing, QStringLiteral("title"));
    const QString withSubtitle = title + QLatin1Char(' ') + MediaSheet::text(listing, QStringLiteral("subtitle"));
    switch (kind) {
    case Collection::Album:
        return {withSubtitle, MediaSheet::text(MediaSheet::entityOf(listing), QStringLiteral("absolute_url"))};
    case Collection::Playlist:
        return {withSubtitle, MediaSheet::text(listing, QStringLiteral("playlisturl"))};
    case Collection::Profile:
        break;
    }
    return {title, MediaSheet::text(listing, QStringLiteral("profileurl"))};
}

// Rows appear in the order they are appended. Only play and delete are conditional here; the other
// rows change their text or icon but are present for every kind.
QList<MediaActionRow> collectionRows(Collection kind, const QJsonObject &entity, const CollectionState &state)
{
    const QString type = collectionType(kind);
    QList<MediaActionRow> rows;
    if (MediaSheet::isTrue(entity, QStringLiteral("has_music"))) {
        // Only the icon follows playback: the label stays "Play album" while the album plays,
        // whereas a song's row changes to "Pause song". The changed icon is enough for a
        // comparison with the previous rows to notice.
        const bool playing = MediaPlayerBridge::isPlayingEntity(type, entity.value(QLatin1String("id")));
        rows.append({QStringLiteral("play"), kind == Collection::Profile ? QStringLiteral("Play") : QStringLiteral("Play ") + type,
                     playing ? QStringLiteral("ri-pause-line") : QStringLiteral("ri-play-fill")});
    }
    rows.append({QStringLiteral("like"), (state.liked ? QStringLiteral("Unlike ") : QStringLiteral("Like ")) + type,
                 state.liked ? QStringLiteral("ri-heart-fill") : QStringLiteral("ri-heart-line")});
    rows.append({QStringLiteral("reviews"), state.own ? QStringLiteral("Reviews") : QStringLiteral("Review"),
                 QStringLiteral("ri-chat-1-line")});
    rows.append({QStringLiteral("saveToPlaylist"), QStringLiteral("Save to playlist"), QStringLiteral("ri-play-list-line"), 22});
    // No answer counts as not queued, so a collection queued as one item keeps offering to be
    // added.
    const bool queued = state.queued.value_or(false);
    rows.append({QStringLiteral("playQueue"), queued ? QStringLiteral("Remove from play queue") : QStringLiteral("Add to play queue"),
                 queued ? QStringLiteral("ri-close-line") : QStringLiteral("ri-play-list-add-line"), 22});
    // The playlist's share is Material's; the others' share glyph is not in
    // the bundled Ionicons, so theirs is Remix's.
    rows.append({QStringLiteral("share"), QStringLiteral("Share"),
                 kind == Collection::Playlist ? QStringLiteral("material-share") : QStringLiteral("ri-share-line")});
    // Both tests are needed, because the owner of a profile also arrives with `own` set, and
    // runCollectionAction has nothing to run for deleting a profile.
    if (state.own && kind != Collection::Profile)
        rows.append({QStringLiteral("delete"), QStringLiteral("Delete ") + type, QStringLiteral("material-close")});
    return rows;
}

QList<MediaActionRow> songRows(const QJsonObject &entity, const SongState &state)
{
    // The id stays a JSON value, so a number or a text reaches the player in the form the listing
    // gave it.
    const QJsonValue id = entity.value(QLatin1String("id"));
    const bool playing = MediaPlayerBridge::isPlayingSong(id);
    QList<MediaActionRow> rows{
        {QStringLiteral("play"), (playing ? QStringLiteral("Pause") : QStringLiteral("Play")) + QStringLiteral(" song"),
         playing ? QStringLiteral("ri-pause-line") : QStringLiteral("ri-play-fill")},
        {QStringLiteral("like"), (state.liked ? QStringLiteral("Unlike") : QStringLiteral("Like")) + QStringLiteral(" song"),
         state.liked ? QStringLiteral("ri-heart-fill") : QStringLiteral("ri-heart-line")},
        {QStringLiteral("reviews"), state.own ? QStringLiteral("Reviews") : QStringLiteral("Review"),
         QStringLiteral("ri-chat-1-line")},
        {QStringLiteral("saveToPlaylist"), QStringLiteral("Save to playlist"), QStringLiteral("ri-play-list-line"), 22},
    };
    // The queue is asked only when the row is wanted; a false queueRow skips the lookup along with
    // the row.
    if (state.queueRow) {
        const bool queued = MediaPlayerBridge::isSongInPlayQueue(id);
        rows.append({QStringLiteral("playQueue"),
                     queued ? QStringLiteral("Remove from play queue") : QStringLiteral("Add to play queue"),
                     queued ? QStringLiteral("ri-close-line") : QStringLiteral("ri-play-list-add-line"), 22});
    }
    // The keys promote, transactions, splits and metadata must match the ownerScreens table in
    // runSongAction, which opens a screen for each of them.
    if (state.own) {
        rows.append({QStringLiteral("promote"), QStringLiteral("Promote song"), QStringLiteral("ri-bar-chart-line")});
        rows.append({QStringLiteral("transactions"), QStringLiteral("Song transactions"), QStringLiteral("ri-exchange-line")});
        rows.append({QStringLiteral("splits"), QStringLiteral("Custom splits"), QStringLiteral("ri-pie-chart-line")});
        if (state.fullSheet)
            rows.append({QStringLiteral("metadata"), QStringLiteral("Song metadata"), QStringLiteral("ri-file-info-line")});
        // The label names what a tap will do, not how things stand: a private song reads "Make
        // song public" with the unlock icon.
        rows.append({QStringLiteral("privacy"),
                     QStringLiteral("Make song ") + (state.isPrivate ? QStringLiteral("public") : QStringLiteral("private")),
                     state.isPrivate ? QStringLiteral("ri-lock-unlock-line") : QStringLiteral("ri-lock-line")});
    }
    rows.append({QStringLiteral("copyLink"), QStringLiteral("Copy song link"), QStringLiteral("ri-links-line")});
    rows.append({QStringLiteral("share"), QStringLiteral("Share"), QStringLiteral("ri-share-line")});
    // Kept apart from the owner's block above because the position matters: this row follows the
    // copy and share rows.
    if (state.fullSheet && state.own)
        rows.append({QStringLiteral("proofOfRights"), QStringLiteral("Upload proof of rights"),
                     QStringLiteral("ri-file-upload-line")});
    // `others` is a flag of its own rather than the opposite of `own`. With both false, the song
    // gets neither the owner's rows nor the report row.
    if (state.fullSheet && state.others)
        rows.append({QStringLiteral("report"), QStringLiteral("Report song"), QStringLiteral("ri-flag-line")});
    if (state.own)
        rows.append({QStringLiteral("delete"), QStringLiteral("Delete song"), QStringLiteral("material-close")});
    return rows;
}

QString playableType(Playable kind)
{
    return kind == Playable::Video ? QStringLiteral("video") : QStringLiteral("song");
}

bool playableLiked(Playable kind, const QJsonObject &entity)
{
    // The player's copy wins over the entity. toBool() gives false when "fanned" is absent there
    // or is not a JSON boolean.
    if (MediaPlayerBridge::currentItemIs(playableType(kind), entity.value(QLatin1String("id"))))
        return MediaPlayerBridge::currentSong().toObject().value(QLatin1String("fanned")).toBool();
    return MediaSheet::isTrue(entity, QStringLiteral("fanned"));
}

// Does nothing when the player holds another item, so likeSong can call it after each successful
// like without a check of its own.
void storeLikeInPlayer(Playable kind, const QJsonValue &id, bool liked)
{
    if (MediaPlayerBridge::currentItemIs(playableType(kind), id))
        MediaPlayerBridge::setCurrentItemLiked(liked);
}

QList<MediaActionRow> videoRows(bool liked)
{
    return {
        {QStringLiteral("like"), (liked ? QStringLiteral("Unlike") : QStringLiteral("Like")) + QStringLiteral(" video"),
         liked ? QStringLiteral("ri-heart-fill") : QStringLiteral("ri-heart-line")},
        // Always plural, whoever owns the video.
        {QStringLiteral("reviews"), QStringLiteral("Reviews"), QStringLiteral("ri-chat-quote-line")},
    };
}

// The parameters are taken by value because the coroutine goes on after the caller's statement has
// ended; references could dangle once the request suspends it.
QCoro::Task<std::optional<bool>> toggleSongPrivate(QJsonValue songId, std::function<bool()> stillShown)
{
    ApiMap fields;
    fields.set(QStringLiteral("songid"), ApiValue(songId));
    const ApiReply reply(co_await APIService::postRequest(MusicEndpoints::toggleSongPrivate(), true, std::move(fields)));
    // Asked before the reply is looked at, so a refusal stays as silent as a success once the view
    // has gone. None does not prove that nothing changed: the request was already sent and may
    // have taken effect.
    if (!stillShown())
        co_return std::nullopt;
    if (!reply.success()) {
        reply.showErrorToast(5000);
        co_return std::nullopt;
    }
    SnackBarHelper::showSuccess(reply.message());
    // The platform's answer, not a flip: a second change elsewhere stays right.
    co_return reply.value(QLatin1String("is_private")).toBool();
}

} // namespace MediaActionSets
