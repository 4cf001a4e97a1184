#pragma once
// The system's video playback: QMediaPlayer, its picture in a QML
// VideoOutput. The native player is made at the first address to open, and
// its sound output only while it is not muted, so a muted inline video and a
// player that has nothing to open yet touch no audio device.

#include "components/shared/video_player/video_playback.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QPointer>

#include <memory>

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
    bool isMuted() const override { return m_muted; }

private:
    void ensurePlayer();
    void applySound();

    std::unique_ptr<QMediaPlayer> m_player;
    std::unique_ptr<QAudioOutput> m_audio;
    QPointer<QObject> m_output;
    bool m_muted = false;
    bool m_loop = false;
    bool m_disposed = false;
    bool m_playing = false;
};
