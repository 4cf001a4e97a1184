#pragma once
// The audio output the player drives: one source at a time, opened from a web
// address or a local file. WindowsAudioPlayer relies on exactly what is said
// here; QtAudioPlayerBackend plays through the system, and the tests drive a
// scripted one with a clock of their own.
//
// - open(source) closes what was open: no media info, position 0, state
//   Closed; then loading is true until the source has loaded (media info with
//   its duration) or failed.
// - play() on a loaded source plays (state Playing at once); on a source that
//   is still loading it plays as soon as it has loaded. Without a source it
//   does nothing.
// - seekTo(ms) is clamped to 0 .. duration; while the source is loading the
//   position is held and applied once it has loaded; without a source it does
//   nothing.
// - The position is reported in milliseconds, clamped to 0 .. duration, and
//   never while there is no media info.
// - When a source plays to its end, its position is reported as the duration
//   and the state becomes Paused.
// - close() closes the source (no media info, position 0, state Closed) and
//   ends loading.
// - setVolume(v) is clamped to 0 .. 1; the volume starts at 1.0.

#include <QObject>
#include <QString>

class AudioPlayerBackend : public QObject {
    Q_OBJECT
public:
    enum class PlaybackState { Closed, Playing, Paused };
    Q_ENUM(PlaybackState)

    using QObject::QObject;

    virtual void open(const QString &source) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void seekTo(qint64 positionMs) = 0;
    virtual void close() = 0;
    virtual void setVolume(double volume) = 0;

    virtual bool hasMediaInfo() const = 0;
    // 0 without media info.
    virtual qint64 durationMs() const = 0;
    // 0 without media info.
    virtual qint64 positionMs() const = 0;
    virtual PlaybackState playbackState() const = 0;
    virtual bool isLoading() const = 0;
    virtual double volume() const = 0;

Q_SIGNALS:
    void playbackStateChanged(AudioPlayerBackend::PlaybackState state);
    void loadingChanged(bool loading);
    void positionChanged(qint64 positionMs);
    // Media info arrived, changed its duration, or was cleared.
    void mediaInfoChanged();
    void bufferedChanged(qint64 bufferedMs);
    void volumeChanged(double volume);
    void errorOccurred(const QString &errorText);
};
