#pragma once
// The system's video playback: QMediaPlayer with an audio output, its picture
// in a QML VideoOutput.

#include "components/shared/video_player/video_playback.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QPointer>

class QtVideoPlayback : public VideoPlayback {
    Q_OBJECT
public:
    explicit QtVideoPlayback(QObject *parent = nullptr);
    ~QtVideoPlayback() override;

    void open(const QString &source, bool play) override;
    void play() override;
    void pause() override;
    void seekTo(qint64 positionMs) override;
    void setMuted(bool muted) override;
    void setLoopSingle(bool loop) override;
    void setVideoOutput(QObject *output) override;
    void dispose() override;

    bool isPlaying() const override;
    qint64 positionMs() const override;
    qint64 durationMs() const override;
    bool isMuted() const override;

private:
    QMediaPlayer m_player;
    QAudioOutput m_audio;
    bool m_disposed = false;
    bool m_playing = false;
};
