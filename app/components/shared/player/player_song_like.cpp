/*
 * Sends the like or unlike of a song and lets one run at a time for everyone who uses the shared
 * instance. likeCurrentSong() hands the player's current item to a detached task, while likeSong()
 * can be awaited for the new state. Both paths meet in likeSong(), where m_songInProgress is set
 * before the request and cleared once the reply is in, with changed() emitted after each step.
 */
#include "components/shared/player/player_song_like.h"
#include "common/services/api_reply.h"

#include "common/actions/api/global_api_actions.h"
#include "common/firebase/firebase_analytics_utils.h"
#include "common/firebase/firebase_utils.h"
#include "common/models/reply_values.h"
#include "common/notifiers/music_play_state.h"
#include "common/utils/snack_bar_helper.h"
#include "ff/haptic_feedback.h"

PlayerSongLike &PlayerSongLike::instance()
{
    // Made on first use and never deleted, so a detached like cannot outlive the object it runs
    // on.
    static PlayerSongLike *like = new PlayerSongLike;
    return *like;
}

bool PlayerSongLike::isCurrentSongLiked()
{
    return MusicPlayState::instance().currentSong().isFanned();
}

bool PlayerSongLike::isLikeInProgress() const
{
    const MusicPlayState &state = MusicPlayState::instance();
    // While a like of an earlier song still runs this is false for the current one, yet
    // likeCurrentSong() starts nothing until that like ends.
    return m_songInProgress && state.hasCurrentSong() && state.currentSongId() == *m_songInProgress;
}

void PlayerSongLike::likeCurrentSong(QPointer<QObject> owner)
{
    const MusicPlayState &state = MusicPlayState::instance();
    if (m_songInProgress || !state.hasCurrentSong())
        return;
    HapticFeedback::instance().lightImpact();
    FirebaseUtils::runDetached(likeCurrentSongTask(state.currentItem().entity(), std::move(owner)), "player like");
}

QCoro::Task<void> PlayerSongLike::likeCurrentSongTask(QJsonObject song, QPointer<QObject> owner)
{
    co_await likeSong(std::move(song), std::move(owner));
}

QCoro::Task<std::optional<bool>> PlayerSongLike::likeSong(QJsonObject song, QPointer<QObject> owner)
{
    if (m_songInProgress)
        co_return std::nullopt;
    const Song typed = Song::fromJson(song);
    const QString id = typed.id;
    m_songInProgress = id;
    Q_EMIT changed();
    const ApiReply reply(
        co_await GlobalAPIActions::likeUnlikeItem(id, song, QStringLiteral("song"), typed.isFanned()));
    // Cleared before changed() goes out on either path, so a listener asking isLikeInProgress()
    // already gets false.
    m_songInProgress.reset();
    if (!reply.success()) {
        Q_EMIT changed();
        if (owner)
            reply.showErrorToast(5000);
        co_return std::nullopt;
    }
    // A successful reply without the flag counts as not liked.
    const bool liked = LikeReply::fromJson(reply.map()).isLiked.value_or(false);
    MusicPlayState &state = MusicPlayState::instance();
    // Only the song the player still holds is stored again; its other fields
    // are the player's own, newer than the copy the caller took.
    if (state.hasCurrentSong() && state.currentSongId() == id)
        state.setCurrentSongFanned(liked);
    Q_EMIT changed();
    FirebaseAnalyticsUtils::instance().logScreenView(
        {{QStringLiteral("description"), QStringLiteral("like_action")}, {QStringLiteral("entity_type"), QStringLiteral("song")}});
    co_return liked;
}
