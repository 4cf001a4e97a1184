#pragma once
// What the full-screen video players share: one playback with its view, the
// loading and playing states they show, the space bar toggling play and
// pause, and full screen while the window is wider than tall. The gallery and
// the collectible players build on it.

#include "components/shared/video_player/video_playback.h"
#include "ff/ff_model.h"

#include <QPointer>
#include <QString>
#include <QVariant>

#include <optional>
#include <QtQml/qqmlregistration.h>

class VideoScreenPlayerModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A base of the video players")
    Q_PROPERTY(QString videoUrl READ videoUrl WRITE setVideoUrl NOTIFY videoUrlChanged)
    Q_PROPERTY(QObject *videoOutput READ videoOutput WRITE setVideoOutput NOTIFY videoOutputChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    // The views show a video as playing only once the player said so.
    Q_PROPERTY(bool isPlaying READ isShownPlaying NOTIFY stateChanged)
    Q_PROPERTY(bool hasController READ hasController NOTIFY stateChanged)
    // Milliseconds as the views' numbers (a double holds every whole
    // millisecond up to 2^53).
    Q_PROPERTY(double positionMs READ viewPositionMs NOTIFY positionChanged)
    Q_PROPERTY(double durationMs READ viewDurationMs NOTIFY positionChanged)
    Q_PROPERTY(QString positionText READ positionText NOTIFY positionChanged)
    Q_PROPERTY(QString durationText READ durationText NOTIFY positionChanged)
    Q_PROPERTY(bool isFullScreen READ isFullScreen NOTIFY fullScreenChanged)

public:
    explicit VideoScreenPlayerModel(QObject *parent = nullptr);
    ~VideoScreenPlayerModel() override;

    QString videoUrl() const { return m_videoUrl; }
    void setVideoUrl(const QString &url);
    QObject *videoOutput() const { return m_videoOutput; }
    void setVideoOutput(QObject *output);
    bool isLoading() const { return m_isLoading; }
    // None until the first notification of the player, then its playing state.
    std::optional<bool> isPlaying() const { return m_isPlaying; }
    bool isShownPlaying() const { return m_isPlaying.value_or(false); }
    bool hasController() const { return m_player != nullptr; }
    qint64 positionMs() const { return m_positionMs; }
    qint64 durationMs() const { return m_durationMs; }
    double viewPositionMs() const { return double(m_positionMs); }
    double viewDurationMs() const { return double(m_durationMs); }
    bool isFullScreen() const { return m_isFullScreen; }
    QString positionText() const;
    QString durationText() const;
    VideoPlayback *player() const { return m_player; }

    // Pause while playing, play while paused; nothing before the first
    // notification or without a player.
    Q_INVOKABLE void playPauseVideoAction();
    Q_INVOKABLE void seekTo(qint64 positionMs);
    // The window's logical size: wider than tall is full screen.
    Q_INVOKABLE void windowMetricsChanged(double width, double height);
    // A key event that reached the player's focus: a release of the space bar
    // toggles the video. Every key is taken, so no other shortcut acts.
    Q_INVOKABLE bool handleKey(int key, bool isRelease);

Q_SIGNALS:
    void videoUrlChanged();
    void videoOutputChanged();
    void stateChanged();
    void positionChanged();
    void fullScreenChanged();

protected:
    // A new playback (not muted) for videoUrl, reported through
    // onPlayerNotification(); playing once it has loaded.
    void createAndOpenPlayer();
    void disposePlayer();
    void setLoading(bool loading);
    void setPlaying(std::optional<bool> playing);
    // Every playing, position, duration and completed notification.
    virtual void onPlayerNotification() = 0;

private:
    QString m_videoUrl;
    QPointer<QObject> m_videoOutput;
    QPointer<VideoPlayback> m_player;
    bool m_isLoading = false;
    std::optional<bool> m_isPlaying;
    qint64 m_positionMs = 0;
    qint64 m_durationMs = 0;
    bool m_isFullScreen = false;
};
