#pragma once
// What the player needs of services built beside it: the player-state
// socket, and the audio output. Each is set at start (the socket's install,
// or a test); an empty hook falls back as its comment says.

#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>

class AudioPlayerBackend;

struct PlayerHooks {
    // Player-state socket: report the progress of the current listen. Called
    // on listen starts and whenever the position moved by 3 whole seconds or
    // more since the last report that was sent; started, never awaited. The
    // socket moves MusicPlayState's last sent position when it sends.
    // Empty hook: nothing is reported.
    std::function<void()> sendPlayerStateDataToServerViaWebSocket;

    // The audio output the player drives, made once at its start. Empty hook:
    // the system's audio output (QtAudioPlayerBackend).
    std::function<std::unique_ptr<AudioPlayerBackend>()> createAudioPlayerBackend;

    static PlayerHooks &instance();
};
