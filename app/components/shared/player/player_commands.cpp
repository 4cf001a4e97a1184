#include "components/shared/player/player_commands.h"

#include "common/player/shared_player_functions.h"
#include "ff/haptic_feedback.h"

#include <chrono>

namespace PlayerCommands {

QCoro::Task<void> playPause()
{
    HapticFeedback::instance().lightImpact();
    co_await PlayerActions::playOrPauseSong();
}

void skip(SkipDirection direction)
{
    HapticFeedback::instance().lightImpact();
    PlayerActions::skip(direction);
}

void toggleShuffle()
{
    HapticFeedback::instance().lightImpact();
    PlayerActions::toggleShuffle();
}

void toggleRepeat()
{
    HapticFeedback::instance().lightImpact();
    PlayerActions::toggleRepeat();
}

void muteUnmute()
{
    HapticFeedback::instance().lightImpact();
    PlayerActions::muteUnmute();
}

void seek(qint64 positionMs)
{
    HapticFeedback::instance().lightImpact();
    SharedPlayerFunctions::seek(std::chrono::milliseconds(positionMs));
}

} // namespace PlayerCommands
