/*
 * Holds one process-wide set of router callbacks, built on first use, and a delay of 100 ms until
 * set.
 */
#include "common/services/session_hooks.h"

SessionHooks &SessionHooks::instance()
{
    static SessionHooks hooks;
    return hooks;
}

namespace SessionTimings {
namespace {
int s_currentSongClearDelayMs = 100;
}
int currentSongClearDelayMs() { return s_currentSongClearDelayMs; }
void setCurrentSongClearDelayMs(int ms) { s_currentSongClearDelayMs = ms; }
} // namespace SessionTimings
