#include "components/shared/player/player_song_like.h"

#include "common/actions/api/global_api_actions.h"
#include "common/firebase/firebase_analytics_utils.h"
#include "common/notifiers/music_play_state.h"
#include "common/utils/snack_bar_helper.h"

namespace PlayerSongLike {

QCoro::Task<std::optional<bool>> likeSong(QJsonObject song, QPointer<QObject> owner)
{
    const QJsonValue id = song.value(QStringLiteral("id"));
    const bool fanned = song.value(QStringLiteral("fanned")).toBool();
    const QJsonObject reply =
        (co_await GlobalAPIActions::likeUnlikeItem(id, song, QStringLiteral("song"), fanned)).toObject();
    if (reply.value(QStringLiteral("success")) != QJsonValue(true)) {
        if (owner) {
            const QVariant message = reply.contains(QStringLiteral("message"))
                ? reply.value(QStringLiteral("message")).toVariant() : QVariant();
            SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeError(), QStringLiteral("Oops"), message, 5000);
        }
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
    FirebaseAnalyticsUtils::instance().logScreenView(
        {{QStringLiteral("description"), QStringLiteral("like_action")}, {QStringLiteral("entity_type"), QStringLiteral("song")}});
    co_return liked;
}

} // namespace PlayerSongLike
