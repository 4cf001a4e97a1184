#pragma once
// What the root object needs of the player. The player fills the hooks when
// it starts up; an empty hook is skipped.

#include <QCoroTask>

#include <functional>

struct PlayerStartHooks {
    // After the first frame, once: the video playback library, then the audio
    // player (awaited in that order).
    std::function<QCoro::Task<void>()> initAudioAndVideoPlayer;
    // Each time the connection returns: sends the stored offline listen
    // records; never started while an earlier run is still going.
    std::function<QCoro::Task<bool>()> uploadOfflineListenRecordsToAPI;

    static PlayerStartHooks &instance();
};

// Puts the player's own steps in the hooks above and in the session's hooks
// (the logout's player removal); the application's start calls it once,
// before the root object is made.
void installPlayerHooks();
