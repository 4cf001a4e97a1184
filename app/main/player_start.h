#pragma once
// How the application's start brings up the player: the player-state socket
// wired to the player's progress reports, the audio player after the first
// frame, and the one place the socket opens.

#include <QCoroTask>

namespace PlayerStart {

// Once, before the root object is made: the socket takes the player's
// progress reports and reopens after each sign-in.
void install();

// After the first frame, once: the audio player (the video players make
// their native parts when first shown), then the socket, which restores the
// last song into a player that exists, when a session is stored.
QCoro::Task<void> initAudioAndVideoPlayer();

} // namespace PlayerStart
