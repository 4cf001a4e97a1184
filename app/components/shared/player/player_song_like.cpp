#include "components/shared/player/player_song_like.h"
#include "common/services/api_reply.h"

#include "common/actions/api/global_api_actions.h"
#include "common/firebase/firebase_analytics_utils.h"
#include "common/firebase/firebase_utils.h"
#include "common/notifiers/music_play_state.h"
#include "common/utils/snack_bar_helper.h"
#include "ff/haptic_feedback.h"

PlayerSongLike &PlayerSongLike::instance()
{
    static PlayerSongLike *like = new PlayerSongLike;
    return *like;
}

bool PlayerSongLike::isCurrentSongLiked()
{
    return MusicPlayState::instance().currentSong().toObject().value(QStringLiteral("fanned")).toBool();
}

bool PlayerSongLike::isLikeInProgress() const
{
    const MusicPlayState &state = MusicPlayState::instance();
    return !m_songInProgress.isUndefined() && state.hasCurrentSong() && state.currentSongId() == m_songInProgress;
}

void PlayerSongLike::likeCurrentSong(QPointer<QObject> owner)
{
    const MusicPlayState &state = MusicPlayState::instance();
    if (!m_songInProgress.isUndefined() || !state.hasCurrentSong())
        return;
    HapticFeedback::instance().lightImpact();
    FirebaseUtils::runDetached(likeCurrentSongTask(state.currentSong().toObject(), std::move(owner)), "player like");
}

QCoro::Task<void> PlayerSongLike::likeCurrentSongTask(QJsonObject song, QPointer<QObject> owner)
{
    co_await likeSong(std::move(song), std::move(owner));
}

QCoro::Task<std::optional<bool>> PlayerSongLike::likeSong(QJsonObject song, QPointer<QObject> owner)
{
    if (!m_songInProgress.isUndefined())
        co_return std::nullopt;
    const QJsonValue id = song.value(QStringLiteral("id"));
    const bool fanned = song.value(QStringLiteral("fanned")).toBool();
    m_songInProgress = id;
    Q_EMIT changed();
    const ApiReply reply(co_await GlobalAPIActions::likeUnlikeItem(id, song, QStringLiteral("song"), fanned));
    m_songInProgress = QJsonValue(QJsonValue::Undefined);
    if (!reply.success()) {
        Q_EMIT changed();
        if (owner)
            reply.showErrorToast(5000);
        co_return std::nullopt;
    }
    const bool liked = reply.value(QStringLiteral("isLiked")).toBool();
    MusicPlayState &state = MusicPlayState::instance();
    // Only the song the player still holds is stored again; its other fields
    // are the player's own, newer than the copy the caller took.
    if (state.hasCurrentSong() && state.currentSongId() == id) {
        QJsonObject current = state.currentSong().toObject();
        current.insert(QStringLiteral("fanned"), liked);
        state.setCurrentSong(current);
    }
    Q_EMIT changed();
    FirebaseAnalyticsUtils::instance().logScreenView(
        {{QStringLiteral("description"), QStringLiteral("like_action")}, {QStringLiteral("entity_type"), QStringLiteral("song")}});
    co_return liked;
}
