/*
 * Offers the actions for the song that was current when the sheet was created. The constructor
 * copies that song's map into the listing, and the getters, the rows and the actions all read this
 * copy through entity(), so they stay with one song even if the player moves on. buildRows() gives
 * each row a key and runAction() branches on the same keys, so a new row needs a change in both.
 * After a like, the copy is replaced with one that carries the new state.
 */
#include "components/shared/player/player_actions_dropup_model.h"

#include "common/actions/api/global_api_actions.h"
#include "common/notifiers/music_play_state.h"
#include "common/utils/utils_links.h"
#include "components/shared/dropups/dropup_actions.h"
#include "components/shared/dropups/media_action_dropups/media_player_bridge.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"
#include "components/shared/dropups/share_dropup_model.h"
#include "components/shared/player/player_song_like.h"

using namespace MediaSheet;

PlayerActionsDropupModel::PlayerActionsDropupModel(QObject *parent) : MediaActionsDropupModel(parent)
{
    // The sheet takes the song's map as it came.
    const MusicPlayState &state = MusicPlayState::instance();
    // With no current song no listing is set here, and hasContent() depends on the entity having
    // an "id".
    if (state.hasCurrentSong())
        setListing(QJsonObject{{QStringLiteral("entity"), state.currentItem().entity()}});
    watchPlayer();
}

QString PlayerActionsDropupModel::view() { return QStringLiteral("PlayerActionsDropupWidget"); }

// Reads the sheet's own copy, so the label and icon change only when like() puts in a new listing.
bool PlayerActionsDropupModel::isLiked() const { return isTrue(entity(), QStringLiteral("fanned")); }
bool PlayerActionsDropupModel::hasContent() const { return entity().contains(QLatin1String("id")); }
QString PlayerActionsDropupModel::title() const { return text(entity(), QStringLiteral("title")); }
QString PlayerActionsDropupModel::subtitle() const { return text(entity(), QStringLiteral("artistName")); }

QString PlayerActionsDropupModel::link() const
{
    return Utils::getFullLinkFromPath(text(entity(), QStringLiteral("absolute_url")));
}

QList<MediaActionRow> PlayerActionsDropupModel::buildRows() const
{
    // Read once so that the label and the icon of the row agree.
    const bool liked = isLiked();
    QList<MediaActionRow> rows{
        {QStringLiteral("like"), (liked ? QStringLiteral("Unlike") : QStringLiteral("Like")) + QStringLiteral(" song"),
         liked ? QStringLiteral("ri-heart-fill") : QStringLiteral("ri-heart-line")},
    };
    // A part owner of the song gets no review row; the other rows do not depend on ownership.
    if (!isTrue(entity(), QStringLiteral("is_part_owner")))
        rows.append({QStringLiteral("reviews"), QStringLiteral("Review"), QStringLiteral("ri-chat-quote-line")});
    rows.append({QStringLiteral("saveToPlaylist"), QStringLiteral("Save to playlist"), QStringLiteral("ri-play-list-add-line"), 22});
    // The label shows the queue as it is when the rows are built. The id is taken through
    // Song::fromJson, as in runAction(), so both look up the same value.
    const bool queued = MediaPlayerBridge::isSongInPlayQueue(QJsonValue(Song::fromJson(entity()).id));
    rows.append({QStringLiteral("playQueue"), queued ? QStringLiteral("Remove from play queue") : QStringLiteral("Add to play queue"),
                 queued ? QStringLiteral("ri-indeterminate-circle-line") : QStringLiteral("ri-add-circle-line"), 22});
    rows.append({QStringLiteral("copyLink"), QStringLiteral("Copy song link"), QStringLiteral("ri-links-line")});
    rows.append({QStringLiteral("share"), QStringLiteral("Share"), QStringLiteral("ri-share-line")});
    return rows;
}

// The key is taken by value because the coroutine can outlast the caller's string. A key that
// matches no branch does nothing.
QCoro::Task<void> PlayerActionsDropupModel::runAction(QString key)
{
    // Song and id are copied before the first wait, so an action under way keeps its target if the
    // listing is replaced.
    const QJsonObject song = entity();
    const QJsonValue id(Song::fromJson(song).id);
    // The view is preferred as context, with the model in its place when there is none; the
    // QPointer turns null if that object is deleted.
    QPointer<QObject> context(FFModel::view() ? FFModel::view() : this);
    if (key == QLatin1String("like")) {
        co_await like();
    } else if (key == QLatin1String("reviews")) {
        // The sheet closes before the reviews page is pushed, so it does not stay open over the
        // new page.
        closeSheet();
        NavRequest::reviews(QStringLiteral("song"), id).push();
    } else if (key == QLatin1String("saveToPlaylist")) {
        co_await GlobalAPIActions::saveItemToPlaylist(context, id, QStringLiteral("song"), QString(), false, false, false);
    } else if (key == QLatin1String("playQueue")) {
        // Tested again at the tap: the queue may have changed since the label.
        if (MediaPlayerBridge::isSongInPlayQueue(id))
            co_await GlobalAPIActions::removeOneSongFromPlayQueue(context, id);
        else
            co_await GlobalAPIActions::addItemToPlayQueue(context, id, song, QStringLiteral("song"));
    } else if (key == QLatin1String("copyLink")) {
        ShareSheetActions::copyToClipboard(link(), sheet());
    } else if (key == QLatin1String("share")) {
        // The shared text joins title and artist, for example "Song A by Artist B", and the path
        // goes along separately as stored in the map.
        co_await share(QStringLiteral("song"),
                       title() + QStringLiteral(" by ") + subtitle(), text(song, QStringLiteral("absolute_url")), false);
    }
}

QCoro::Task<void> PlayerActionsDropupModel::like()
{
    QPointer<PlayerActionsDropupModel> self(this);
    const std::optional<bool> liked = co_await PlayerSongLike::instance().likeSong(entity(), self.data());
    // No value means there is no new state to show, so the heart stays as it was. A value of false
    // is a valid result and means the song is now unliked.
    if (!liked || !self || !self->mounted())
        co_return;
    // The sheet's own copy turns over, also after the player moved on.
    QJsonObject song = self->entity();
    // Only "fanned" is overwritten in a copy of the map; the result is wrapped under "entity"
    // again, the shape the constructor passes to setListing().
    song.insert(QStringLiteral("fanned"), *liked);
    self->setListing(QJsonObject{{QStringLiteral("entity"), song}});
}
