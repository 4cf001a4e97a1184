#include "main/player_start.h"

#include "common/firebase/firebase_utils.h"
#include "common/player/player_state_sync_websocket_service.h"
#include "common/player/shared_player_functions.h"
#include "common/services/session_state.h"
#include "common/utils/session_utils.h"

#include <QCoreApplication>

namespace PlayerStart {
namespace {

// The one place the player socket opens: once the audio player exists, at
// start for a stored session, and after each sign-in.
QCoro::Task<void> openPlayerSocketIfSignedIn()
{
    {
        // A session being stored is complete before it is looked at.
        SessionState::StoreLock lock = co_await SessionState::lockStore();
    }
    if (SessionState::isLoggingOut())
        co_return;
    const bool signedIn = co_await Utils::userIsLoggedIn();
    if (!signedIn)
        co_return;
    co_await PlayerStateSyncWebSocketService::instance().openWebSocketConnection();
}

void startPlayerSocket()
{
    FirebaseUtils::runDetached(openPlayerSocketIfSignedIn(), "player socket");
}

} // namespace

void install()
{
    QObject::connect(&SessionChanges::instance(), &SessionChanges::generationChanged, QCoreApplication::instance(),
                     &startPlayerSocket, Qt::QueuedConnection);
}

QCoro::Task<void> initAudioAndVideoPlayer()
{
    co_await SharedPlayerFunctions::initAudioPlayer();
    startPlayerSocket();
}

} // namespace PlayerStart
