#pragma once
// A video playback for tests: nothing decodes; the test says when the video
// plays, where it is and when it ends, and every call is logged. Installed as
// the players' factory for the lifetime of a ScriptedVideoPlaybacks.

#include "components/shared/video_player/video_playback.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class ScriptedVideoPlayback : public VideoPlayback {
    Q_OBJECT
public:
    explicit ScriptedVideoPlayback(QObject *parent = nullptr) : VideoPlayback(parent) {}

    // "open <source> play|hold", "play", "pause", "seek <ms>", "muted <0|1>",
    // "loop <0|1>", "output <set|none>", "dispose".
    QStringList calls;
    QString source;
    bool disposed = false;

    // ---- script: as the native player reports ----
    void setPlaying(bool playing);
    void setPosition(qint64 positionMs);
    void setDuration(qint64 durationMs);
    void finish();

    void open(const QString &source, bool play) override;
    void play() override;
    void pause() override;
    void seekTo(qint64 positionMs) override;
    void setMuted(bool muted) override;
    void setLoopSingle(bool loop) override;
    void setVideoOutput(QObject *output) override;
    void dispose() override;
    bool isPlaying() const override { return m_playing; }
    qint64 positionMs() const override { return m_position; }
    qint64 durationMs() const override { return m_duration; }
    bool isMuted() const override { return m_muted; }

private:
    bool m_playing = false;
    bool m_muted = false;
    qint64 m_position = 0;
    qint64 m_duration = 0;
};

// Every playback made while it lives, oldest first.
class ScriptedVideoPlaybacks {
public:
    ScriptedVideoPlaybacks();
    ~ScriptedVideoPlaybacks();
    ScriptedVideoPlaybacks(const ScriptedVideoPlaybacks &) = delete;
    ScriptedVideoPlaybacks &operator=(const ScriptedVideoPlaybacks &) = delete;

    QList<QPointer<ScriptedVideoPlayback>> made;
    ScriptedVideoPlayback *last() const { return made.isEmpty() ? nullptr : made.last().data(); }

private:
    VideoPlayback::Factory m_before;
};
