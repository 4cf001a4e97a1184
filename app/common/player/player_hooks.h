#pragma once
// What the player needs that a test replaces: the audio output. Set at
// start (or by a test); an empty hook falls back as its comment says.

#include <functional>
#include <memory>

class AudioPlayerBackend;

struct PlayerHooks {
    // The audio output the player drives, made once at its start. Empty hook:
    // the system's audio output (QtAudioPlayerBackend).
    std::function<std::unique_ptr<AudioPlayerBackend>()> createAudioPlayerBackend;

    static PlayerHooks &instance();
};
