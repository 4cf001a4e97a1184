#include "main/player_start_hooks.h"

#include "common/player/player_actions.h"
#include "common/player/player_session.h"
#include "common/player/shared_player_functions.h"

PlayerStartHooks &PlayerStartHooks::instance()
{
    static PlayerStartHooks hooks;
    return hooks;
}

void installPlayerHooks()
{
    PlayerSession::installHooks();
    PlayerStartHooks &hooks = PlayerStartHooks::instance();
    // The video players make their native parts when first shown; the audio
    // player is the one to start here.
    hooks.initAudioAndVideoPlayer = &SharedPlayerFunctions::initAudioPlayer;
    hooks.uploadOfflineListenRecordsToAPI = &PlayerActions::uploadOfflineListenRecordsToAPI;
}
