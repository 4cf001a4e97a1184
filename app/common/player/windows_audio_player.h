#pragma once
// The one audio player of the process: it makes the audio output once, turns
// its reports into MusicPlayState changes, keeps the latest position and
// duration for the seek bars, and hands the end of a song over once.
//
// The position data is a Qt property: it always holds the latest position and
// duration (zero before anything loaded), so a view that binds to it gets a
// value at once and every later one through positionDataChanged().

#include "common/notifiers/music_play_state.h"
#include "common/player/audio_player_backend.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>

class QQmlEngine;
class QJSEngine;

// A position of the loaded song and its duration, as the seek bars show them.
struct PositionData {
    Q_GADGET
    Q_PROPERTY(qint64 positionMs READ positionMs)
    Q_PROPERTY(qint64 durationMs READ durationMs)
public:
    PlayerDuration position{0};
    PlayerDuration duration{0};
    qint64 positionMs() const { return PlayerTime::milliseconds(position); }
    qint64 durationMs() const { return PlayerTime::milliseconds(duration); }
    bool operator==(const PositionData &other) const = default;
};
Q_DECLARE_METATYPE(PositionData)

class WindowsAudioPlayer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(PositionData positionData READ positionData NOTIFY positionDataChanged)
    // Milliseconds as the views' numbers: a double holds every whole
    // millisecond up to 2^53, where an int ends after 24 days.
    Q_PROPERTY(double positionMs READ viewPositionMs NOTIFY positionDataChanged)
    Q_PROPERTY(double durationMs READ viewDurationMs NOTIFY positionDataChanged)

public:
    static WindowsAudioPlayer &instance();
    static WindowsAudioPlayer *create(QQmlEngine *, QJSEngine *);

    bool initialized() const { return m_initialized; }
    // The audio output; null before init.
    AudioPlayerBackend *player() const { return m_player.get(); }

    // Makes the audio output (PlayerHooks::createAudioPlayerBackend, else the
    // system's) and listens to it. Once; later calls do nothing.
    QCoro::Task<void> init();

    // Loads the queue item at `index` of the active queue: ends the previous
    // listen record, resets the per-song state, starts the playability check,
    // opens the cached file or the song's address, seeks to `start` (from one
    // whole second on, once loaded) and plays when asked. An index outside
    // the queue loads nothing.
    QCoro::Task<void> loadAndPlaySongOnWindowsPlayer(bool playImmediately, PlayerDuration start, int index);
    // After the listen of the loaded song was recorded as ended (it played to
    // the end of the queue, or a check stopped it), plays it again from 0 with
    // fresh bookkeeping; otherwise plays. Errors are ignored.
    QCoro::Task<void> play();
    QCoro::Task<void> pause();
    QCoro::Task<void> seek(PlayerDuration position);
    // Closes the source and records the end of the listen; the queue and the
    // current song are the caller's.
    QCoro::Task<void> stop();
    QCoro::Task<void> setVolume(double volume);
    // The player's position; zero without a player or after a stop.
    PlayerDuration currentPosition() const;
    // 1.0 before the player exists.
    double currentVolume() const;

    // The latest values.
    PositionData positionData() const { return {m_position, m_duration}; }
    qint64 positionMs() const { return PlayerTime::milliseconds(m_position); }
    double viewPositionMs() const { return double(positionMs()); }
    qint64 durationMs() const { return PlayerTime::milliseconds(m_duration); }
    double viewDurationMs() const { return double(durationMs()); }

    // The audio address a song opens: its "path", made absolute on the
    // platform origin when it is relative; empty without one.
    static QString streamAddressOf(const Song &song);

Q_SIGNALS:
    // Every reported position.
    void positionChanged(qint64 positionMs);
    void durationChanged(qint64 durationMs);
    // Whenever the position or the duration changed.
    void positionDataChanged(const PositionData &data);

private:
    WindowsAudioPlayer();
    void onPlaybackState(AudioPlayerBackend::PlaybackState state);
    void onPosition(qint64 positionMs);
    void onMediaInfo();

    std::unique_ptr<AudioPlayerBackend> m_player;
    bool m_initialized = false;
    PlayerDuration m_position{0};
    PlayerDuration m_duration{0};
};
