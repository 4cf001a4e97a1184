/*
 * Drives one full-screen video through a VideoPlayback that it creates, owns and ends. Each
 * playing, position, duration or completed signal copies the player's times into this model and
 * then reaches onPlayerNotification(), where a subclass can set the loading and playing states.
 * Setting the address just stores it: a running player keeps its source until
 * createAndOpenPlayer() is called.
 */
#include "components/shared/video_player/video_screen_player_model.h"

#include "common/utils/formatters.h"

#include <QKeyEvent>

VideoScreenPlayerModel::VideoScreenPlayerModel(QObject *parent) : FFModel(parent) {}

VideoScreenPlayerModel::~VideoScreenPlayerModel()
{
    // The subclass part is already destroyed here, so dispose() has to silence the player before
    // it is deleted.
    if (m_player) {
        m_player->dispose();
        delete m_player.data();
    }
}

void VideoScreenPlayerModel::setVideoUrl(const QString &url)
{
    if (m_videoUrl == url)
        return;
    m_videoUrl = url;
    Q_EMIT videoUrlChanged();
}

void VideoScreenPlayerModel::setVideoOutput(QObject *output)
{
    if (m_videoOutput == output)
        return;
    m_videoOutput = output;
    if (m_player)
        m_player->setVideoOutput(output);
    Q_EMIT videoOutputChanged();
}

void VideoScreenPlayerModel::playPauseVideoAction()
{
    if (!m_isPlaying || !m_player)
        return;
    if (*m_isPlaying)
        m_player->pause();
    else
        m_player->play();
}

void VideoScreenPlayerModel::seekTo(qint64 positionMs)
{
    if (m_player)
        m_player->seekTo(positionMs);
}

void VideoScreenPlayerModel::windowMetricsChanged(double width, double height)
{
    const bool fullScreen = width > height;
    if (fullScreen == m_isFullScreen)
        return;
    m_isFullScreen = fullScreen;
    Q_EMIT fullScreenChanged();
}

bool VideoScreenPlayerModel::handleKey(int key, bool isRelease)
{
    if (isRelease && key == Qt::Key_Space)
        playPauseVideoAction();
    return true;
}

void VideoScreenPlayerModel::createAndOpenPlayer()
{
    VideoPlayback *player = VideoPlayback::create(this);
    m_player = player;
    player->setMuted(false);
    player->setVideoOutput(m_videoOutput);
    // A signal from a player that is no longer m_player is dropped, so a replaced one cannot
    // overwrite the new times.
    auto notify = [this, player] {
        if (m_player != player)
            return;
        m_positionMs = player->positionMs();
        m_durationMs = player->durationMs();
        Q_EMIT positionChanged();
        onPlayerNotification();
    };
    connect(player, &VideoPlayback::playingChanged, this, notify);
    connect(player, &VideoPlayback::positionChanged, this, notify);
    connect(player, &VideoPlayback::durationChanged, this, notify);
    connect(player, &VideoPlayback::completed, this, notify);
    Q_EMIT stateChanged();
    player->open(m_videoUrl, true);
}

void VideoScreenPlayerModel::disposePlayer()
{
    VideoPlayback *player = m_player;
    // Cleared before dispose(), so a signal sent while stopping fails the check in
    // createAndOpenPlayer(). deleteLater() allows this call from inside one of the player's own
    // signals. The loading and playing states stay as they are.
    m_player = nullptr;
    if (player) {
        player->dispose();
        player->deleteLater();
    }
    m_positionMs = 0;
    m_durationMs = 0;
    Q_EMIT positionChanged();
    Q_EMIT stateChanged();
}

void VideoScreenPlayerModel::setLoading(bool loading)
{
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    Q_EMIT stateChanged();
}

void VideoScreenPlayerModel::setPlaying(std::optional<bool> playing)
{
    // Unknown and false differ: a first false still emits, though isShownPlaying() stays false.
    if (m_isPlaying == playing)
        return;
    m_isPlaying = playing;
    Q_EMIT stateChanged();
}

QString VideoScreenPlayerModel::positionText() const
{
    return Formatters::getFormattedSongLength(m_positionMs / 1000);
}

QString VideoScreenPlayerModel::durationText() const
{
    return Formatters::getFormattedSongLength(m_durationMs / 1000);
}
