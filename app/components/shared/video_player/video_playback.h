#pragma once
// One video source with its sound, as the video players drive it: open an
// address (playing once it has loaded, or not), play, pause, seek, loop the
// open file, mute, show the picture in a view, and end. QtVideoPlayback plays
// through the system (QMediaPlayer); the tests drive a scripted one.
//
// - playingChanged() follows the playing state; completed() comes once at the
//   end of a source that does not loop.
// - positionChanged() and durationChanged() are in milliseconds.
// - dispose() stops, lets go of the view and reports nothing afterwards.

#include <QObject>
#include <QString>

#include <functional>

class VideoPlayback : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<VideoPlayback *(QObject *parent)>;

    using QObject::QObject;

    // A new playback with `parent`: the system's, unless a test set a factory.
    static VideoPlayback *create(QObject *parent);
    // Replaces the factory (null: the system's again); returns the one before.
    static Factory setFactory(Factory factory);

    virtual void open(const QString &source, bool play) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void seekTo(qint64 positionMs) = 0;
    virtual void setMuted(bool muted) = 0;
    virtual void setLoopSingle(bool loop) = 0;
    // The QML VideoOutput that shows the picture; null shows it nowhere.
    virtual void setVideoOutput(QObject *output) = 0;
    virtual void dispose() = 0;

    virtual bool isPlaying() const = 0;
    virtual qint64 positionMs() const = 0;
    virtual qint64 durationMs() const = 0;
    virtual bool isMuted() const = 0;

Q_SIGNALS:
    void playingChanged(bool playing);
    void positionChanged(qint64 positionMs);
    void durationChanged(qint64 durationMs);
    void completed();
    void errorOccurred(const QString &errorText);
};
