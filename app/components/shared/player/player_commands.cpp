/*
 * Passes a press in a player view on to the shared player functions, giving a light haptic tap
 * first; nothing is kept here between calls. Opening the visualizer is the exception: it gives no
 * tap and builds its page and title from the current song in MusicPlayState.
 */
#include "components/shared/player/player_commands.h"

#include "common/notifiers/music_play_state.h"
#include "common/player/shared_player_functions.h"
#include "common/utils/utils_links.h"
#include "ff/haptic_feedback.h"

#include <QJsonObject>

#include <chrono>

namespace PlayerCommands {

QCoro::Task<void> playPause()
{
    HapticFeedback::instance().lightImpact();
    // The tap is given before this await, so the press is felt without waiting for playback to
    // react.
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
    // Wrapping the number in chrono milliseconds fixes its unit: 90000 is a minute and a half.
    SharedPlayerFunctions::seek(std::chrono::milliseconds(positionMs));
}

void openVisualizer(QObject *context)
{
    const MusicPlayState &state = MusicPlayState::instance();
    if (!state.hasCurrentSong())
        return;
    const Song &song = state.currentSong();
    Utils::LaunchOptions options;
    options.title = QStringLiteral("Visualizer - ") + song.title;
    // Started, not awaited: the window opens on its own.
    Utils::launchUrlOnExternalApplication(
        context, Utils::constructDesktopAppVisualizerUrl(song.path), options);
}

} // namespace PlayerCommands
