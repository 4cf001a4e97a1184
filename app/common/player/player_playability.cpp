// Whether the platform lets the loaded song play: the song-play-data request
// started at every load. Only a refusal the platform explains stops the
// song (at its next position report); a failed request lets it play.
#include "common/player/player_actions.h"

#include "common/actions/api/global_api_actions.h"
#include "common/firebase/firebase_utils.h"
#include "common/models/player_values.h"
#include "common/notifiers/wallet_state.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"

void PlayerActions::resetSongPlayabilityStates(const Song &song)
{
    MusicPlayState &state = MusicPlayState::instance();
    // The message of an earlier refusal stays until the next one.
    state.setSongPlayabilityCallReturnedError(false);
    FirebaseUtils::runDetached(getSongPlayabilityData(song.id), "song play data");
}

QCoro::Task<void> PlayerActions::getSongPlayabilityData(QString songId)
{
    const quint64 balanceTicket = WalletState::instance().startBalanceRequest();
    // The rate is fresh for the balance checks of this song.
    co_await GlobalAPIActions::getPLIMRate();
    ApiMap query;
    query.set(QStringLiteral("songid"), songId);
    const ApiReply reply(co_await APIService::getRequest(PlayerEndpoints::getSongPlayData(), true, query));
    MusicPlayState &state = MusicPlayState::instance();
    // Another song was loaded meanwhile: this answer is not about it.
    if (!state.hasCurrentSong() || state.currentSongId() != songId)
        co_return;
    if (reply.success()) {
        if (WalletState::instance().keepBalanceAnswer(balanceTicket))
            WalletState::instance().setPLIMBalance(SongPlayDataReply::fromJson(reply.map()).walletBalance);
        state.setSongPlayabilityCallReturnedError(false);
    } else if (reply.map().contains(QLatin1String("isUnknownError"))) {
        if (reply.isUnknownError()) {
            state.setSongPlayabilityCallReturnedError(false);
        } else {
            state.setSongPlayabilityCallReturnedError(true);
            state.setSongPlayabilityCallErrorMessage(reply.message().toString());
        }
    } else {
        state.setSongPlayabilityCallReturnedError(false);
    }
}
