/*
 * Keeps one process-wide delay in milliseconds, 100 until the setter replaces it.
 */
#include "common/services/session_timings.h"

namespace SessionTimings {
namespace {
int s_currentSongClearDelayMs = 100;
}
int currentSongClearDelayMs() { return s_currentSongClearDelayMs; }
void setCurrentSongClearDelayMs(int ms) { s_currentSongClearDelayMs = ms; }
} // namespace SessionTimings
