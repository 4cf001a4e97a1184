#pragma once
// What the logout needs of the router and the audio player. Those
// fill the hooks at start-up; an empty hook is skipped. The player's shown
// state (bottom player, floating position, current song) is changed by the
// logout itself.

#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

struct SessionHooks {
    // Router: the current location ("/" when it cannot be read), or nullopt
    // while the root navigator has no context.
    std::function<std::optional<QString>()> currentLocation;
    // Router: goes to the welcome screen; false when no router is known.
    std::function<bool()> goToWelcomeScreen;

    // Player: stops playback (awaited).
    std::function<QCoro::Task<void>()> stopPlayer;
    // Player: listen-tracking flags and positions back to their start.
    std::function<void()> resetPlayStates;
    // Player: empties the queues and turns shuffle and repeat off.
    std::function<void()> clearPlayQueuesAndQueueStates;

    // The play data shown by the system's home screen, refreshed as logged
    // out (nothing to do on the desktop).
    std::function<QCoro::Task<void>()> refreshHomeScreenPlayData;

    static SessionHooks &instance();
};

namespace SessionTimings {
// Delay between stopping the player and clearing its current song.
int currentSongClearDelayMs();
void setCurrentSongClearDelayMs(int ms);
} // namespace SessionTimings
