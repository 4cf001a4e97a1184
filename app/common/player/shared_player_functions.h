#pragma once
// What every part of the player calls to drive the audio: start the player,
// load and play a queue item, play, pause, seek, stop, the volume, the
// position, the end of a song, and the handling of every reported position
// (credited listening time, progress over the player-state socket, the
// playability and PLIM balance checks, the preload mark).
//
// All on the UI thread. The audio player is made at the first initAudioPlayer
// (after the application's first frame, or at the first load when that comes
// earlier) and lives for the process.

#include "common/notifiers/music_play_state.h"

#include <QCoroTask>

#include <optional>

class WindowsAudioPlayer;

class SharedPlayerFunctions {
public:
    SharedPlayerFunctions() = delete;

    // Binds the process's audio player and makes its output once.
    static QCoro::Task<void> initAudioPlayer();
    // The player; null before initAudioPlayer.
    static WindowsAudioPlayer *windowsAudioPlayer();

    // Loads item `index` of MusicPlayState's active queue and plays it when
    // `playImmediately`; a start of one whole second or more seeks there once
    // the source has loaded (so a song can be restored paused at a position).
    static QCoro::Task<void> loadAndPlaySong(int index, bool playImmediately = true,
                                             PlayerDuration songPlayStartSeconds = PlayerDuration(0));
    static QCoro::Task<void> play();
    static QCoro::Task<void> pause();
    // Started, not awaited: the seek applies once the player can take it.
    static QCoro::Task<void> seek(PlayerDuration position);
    static QCoro::Task<void> stop();
    static void setVolume(double volume);
    // The player's current position; none while there is no player.
    static QCoro::Task<std::optional<PlayerDuration>> getCurrentSongPosition();
    // MusicPlayState's volume from the player's (1.0 for a new player).
    static QCoro::Task<void> initVolumeChangeListener();

    // The loaded song reached its end: handed to PlayerActions::musicPlayEnded
    // once per end (until the player plays again).
    static void playEnded();

    // Every position the player reports: credits listening time (time skipped
    // by a seek is not credited), reports progress over the socket when it
    // moved by 3 whole seconds or more, runs the playability and balance
    // checks while the song plays, and sets the preload mark after 1 s.
    static void onPositionChanged(PlayerDuration position);

    // The credited time after a report at `position`, in whole seconds once a
    // seek happened: the first report after a seek counts from the seek's
    // target (and uses it up), later ones from the previous report.
    static PlayerDuration creditedTimeAfterReport(PlayerDuration listened, bool seekPerformed, bool &seekTargetPending,
                                                  PlayerDuration seekTarget, PlayerDuration lastPosition,
                                                  PlayerDuration position);

private:
    static QCoro::Task<void> ensureSongIsStillPlayable();
    static QCoro::Task<void> confirmUserHasAdequatePLIMToContinuePlaying();
};
