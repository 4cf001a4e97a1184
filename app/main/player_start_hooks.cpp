#include "main/player_start_hooks.h"

#include "common/caching/player_caching/media_caching_service.h"
#include "common/firebase/firebase_utils.h"
#include "common/player/player_actions.h"
#include "common/player/player_hooks.h"
#include "common/player/player_session.h"
#include "common/player/player_state_sync_websocket_service.h"
#include "common/player/shared_player_functions.h"
#include "common/services/session_state.h"
#include "common/utils/session_utils.h"

#include <QCoreApplication>

namespace {

// The one place the player socket opens: once the audio player exists (the
// socket restores the last song into it), at start for a stored session, and
// after each sign-in.
QCoro::Task<void> openPlayerSocketIfSignedIn()
{
    {
        // A session being stored is complete before it is looked at.
        SessionState::StoreLock lock = co_await SessionState::lockStore();
    }
    if (SessionState::isLoggingOut() || !co_await Utils::userIsLoggedIn())
        co_return;
    co_await PlayerStateSyncWebSocketService::instance().openWebSocketConnection();
}

void startPlayerSocket()
{
    FirebaseUtils::runDetached(openPlayerSocketIfSignedIn(), "player socket");
}

} // namespace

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
    hooks.initAudioAndVideoPlayer = []() -> QCoro::Task<void> {
        co_await SharedPlayerFunctions::initAudioPlayer();
        // The last song is restored into a player that exists.
        startPlayerSocket();
    };
    hooks.uploadOfflineListenRecordsToAPI = &PlayerActions::uploadOfflineListenRecordsToAPI;

    PlayerHooks::instance().cachedSongFile = [](QString address) {
        return MediaCachingService::getCachedSongFile(address);
    };
    PlayerStateSyncWebSocketService::install();
    QObject::connect(&SessionChanges::instance(), &SessionChanges::generationChanged, QCoreApplication::instance(),
                     &startPlayerSocket, Qt::QueuedConnection);
}
