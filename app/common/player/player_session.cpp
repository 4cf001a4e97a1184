/*
 * Connects the player to the session code and the shared API actions by filling their hooks, so
 * that they can call the player through function pointers. The hooks must be installed before a
 * logout or a queue refresh needs them; installing them again just assigns the same functions.
 */
#include "common/player/player_session.h"

#include "common/actions/api/global_api_action_hooks.h"
#include "common/notifiers/music_play_state.h"
#include "common/player/player_actions.h"
#include "common/player/playlist_functions.h"
#include "common/player/shared_player_functions.h"
#include "common/services/session_hooks.h"

#include <QJsonArray>

namespace PlayerSession {

void installHooks()
{
    SessionHooks &session = SessionHooks::instance();
    session.stopPlayer = &SharedPlayerFunctions::stop;
    session.resetPlayStates = &PlayerActions::resetPlayStates;
    session.clearPlayQueuesAndQueueStates = [] {
        PlayerActions::clearPlayQueuesAndQueueStates();
        // The next user of this process starts without this one's queue or cover.
        MusicPlayState &state = MusicPlayState::instance();
        // Set separately, after the call above has cleared the active queues.
        state.setUserPlayQueue(QJsonArray());
        state.setPlayEntityId(QJsonValue::Null);
        state.setPlayEntityType(std::nullopt);
        state.setOriginalPlayEntityId(QJsonValue::Null);
        state.setOriginalPlayEntityType(std::nullopt);
        // The loader was supplied by a page of the ended session, so it must not be called for the
        // next user.
        state.setLoadMoreMusicForPlayPageFn(nullptr);
        state.setPlayerBgColorSongId(QJsonValue::Null);
        state.setPlayerBackgroundPrimaryColor(MusicPlayState::defaultPlayerBackgroundColor());
    };

    GlobalAPIActionHooks::instance().refreshUserPlayQueue = &PlaylistFunctions::refreshUserPlayQueue;
}

} // namespace PlayerSession
