#pragma once
// What the logout needs of the router: the application root fills the
// hooks at start-up with its own router; an empty hook is skipped.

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

    static SessionHooks &instance();
};

namespace SessionTimings {
// Delay between stopping the player and clearing its current song.
int currentSongClearDelayMs();
void setCurrentSongClearDelayMs(int ms);
} // namespace SessionTimings
