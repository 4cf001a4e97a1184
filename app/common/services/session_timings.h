#pragma once

namespace SessionTimings {
// Delay between stopping the player and clearing its current song.
int currentSongClearDelayMs();
void setCurrentSongClearDelayMs(int ms);
} // namespace SessionTimings
