#pragma once
// The system's audio output: QMediaPlayer with a QAudioOutput (GStreamer on
// Linux, Media Foundation on Windows), held to the contract of
// AudioPlayerBackend. QMediaPlayer ignores seeks before a source has loaded
// and stops (position back to 0) at the end of the media; this class holds a
// seek and a play until the load completes and reports the end as a pause at
// the duration.

#include "common/player/audio_player_backend.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QTimer>

#include <memory>
#include <optional>

class QtAudioPlayerBackend : public AudioPlayerBackend {
    Q_OBJECT
public:
    explicit QtAudioPlayerBackend(QObject *parent = nullptr);
    ~QtAudioPlayerBackend() override;

    void open(const QString &source) override;
    void play() override;
    void pause() override;
    void seekTo(qint64 positionMs) override;
    void close() override;
    void setVolume(double volume) override;

    bool hasMediaInfo() const override { return m_hasMediaInfo; }
    qint64 durationMs() const override { return m_hasMediaInfo ? m_durationMs : 0; }
    qint64 positionMs() const override { return m_hasMediaInfo ? m_positionMs : 0; }
    PlaybackState playbackState() const override { return m_state; }
    bool isLoading() const override { return m_loading; }
    double volume() const override { return m_volume; }

    // A web address as it is, anything else as a local file.
    static QUrl sourceUrl(const QString &source);

private:
    void onMediaStatus(QMediaPlayer::MediaStatus status);
    void onPlayerState(QMediaPlayer::PlaybackState state);
    void onPlayerPosition(qint64 positionMs);
    void onPlayerDuration(qint64 durationMs);
    void onPlayerError(QMediaPlayer::Error error, const QString &text);
    void mediaLoaded();
    void setState(PlaybackState state);
    void setLoading(bool loading);
    void reset();
    void pollFirstPosition();

    QMediaPlayer &player();

    std::unique_ptr<QMediaPlayer> m_player;
    std::unique_ptr<QAudioOutput> m_output;
    // The player reports its position about every 100 ms; right after it
    // starts playing it is asked more often, so the first decoded position
    // (and the seek bars) come without that wait.
    QTimer m_firstPositionPoll;
    int m_firstPositionPolls = 0;
    bool m_hasSource = false;
    bool m_hasMediaInfo = false;
    bool m_loading = false;
    bool m_ended = false;
    bool m_playWhenLoaded = false;
    std::optional<qint64> m_seekWhenLoaded;
    // A seek made while the player is stopped (loaded, not yet played, or
    // played out): GStreamer drops it, so it is made once the player plays.
    std::optional<qint64> m_seekWhenPlaying;
    qint64 m_durationMs = 0;
    qint64 m_positionMs = 0;
    double m_volume = 1.0;
    PlaybackState m_state = PlaybackState::Closed;
};
