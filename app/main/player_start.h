#pragma once
// How the application's start brings up the player: the audio player after
// the first frame, and the one place outside the socket's own service that
// opens the player-state socket (the player's progress reports reopen it
// themselves when it is down).

#include <QCoroTask>

namespace PlayerStart {

// Once, before the root object is made: the socket reopens after each sign-in.
void install();

// After the first frame, once: the audio player (the video players make
// their native parts when first shown), then the socket, which restores the
// last song into a player that exists, when a session is stored.
QCoro::Task<void> initAudioAndVideoPlayer();

} // namespace PlayerStart
