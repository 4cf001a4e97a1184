/*
 * Runs one muted inline player for a view, from initState to disposeState. A new URL while active
 * replaces the player, whereas pausing and changing the video output act on the current one.
 * Navigation is watched as well, so a move to another location pauses playback. m_active tells
 * setVideoUrl whether a player may be made yet.
 */
#include "components/shared/video_player/custom_video_player_model.h"

#include "ff/nav/app_router.h"

#include <cmath>

CustomVideoPlayerModel::CustomVideoPlayerModel(QObject *parent) : FFModel(parent) {}

CustomVideoPlayerModel::~CustomVideoPlayerModel()
{
    // After disposeState m_player is null and this does nothing more; it matters when the model is
    // destroyed without it. The player is deleted here because the base destructor would delete it
    // as a child only after this class's members are gone.
    disconnect(m_navigation);
    if (m_player) {
        m_player->dispose();
        delete m_player.data();
    }
}

double CustomVideoPlayerModel::resolvedWidth(const QVariant &width, double windowWidth)
{
    bool ok = false;
    const double w = width.toDouble(&ok);
    if (!width.isValid() || width.isNull() || !ok || !std::isfinite(w))
        return windowWidth;
    return w;
}

double CustomVideoPlayerModel::resolvedHeight(const QVariant &height, double resolvedWidth)
{
    bool ok = false;
    const double h = height.toDouble(&ok);
    // A missing, non-numeric or infinite height follows the width: 320 wide gives 320 / (16 / 9) =
    // 180.
    if (!height.isValid() || height.isNull() || !ok || !std::isfinite(h))
        return resolvedWidth / (16.0 / 9.0);
    return h;
}

void CustomVideoPlayerModel::setVideoUrl(const QString &url)
{
    if (m_videoUrl == url)
        return;
    m_videoUrl = url;
    Q_EMIT videoUrlChanged();
    // Before initState the URL is only stored, and initializePlayer reads it later.
    if (m_active) {
        // The old player ends before the new one opens.
        disposePlayer();
        initializePlayer();
    }
}

void CustomVideoPlayerModel::setAutoplay(bool on)
{
    if (m_autoplay == on)
        return;
    // Read when a player is opened, so a change does not start or stop the current one.
    m_autoplay = on;
    Q_EMIT optionsChanged();
}

void CustomVideoPlayerModel::setLooping(bool on)
{
    if (m_looping == on)
        return;
    m_looping = on;
    Q_EMIT optionsChanged();
}

void CustomVideoPlayerModel::setPaused(bool paused)
{
    if (m_paused == paused)
        return;
    m_paused = paused;
    Q_EMIT optionsChanged();
    if (!m_player)
        return;
    if (paused && m_player->isPlaying())
        m_player->pause();
    else if (!paused && !m_player->isPlaying())
        m_player->play();
}

void CustomVideoPlayerModel::setVideoOutput(QObject *output)
{
    if (m_videoOutput == output)
        return;
    m_videoOutput = output;
    if (m_player)
        m_player->setVideoOutput(output);
    Q_EMIT videoOutputChanged();
}

void CustomVideoPlayerModel::initState(QObject *)
{
    m_active = true;
    initializePlayer();
    watchNavigation();
}

void CustomVideoPlayerModel::disposeState()
{
    m_active = false;
    disconnect(m_navigation);
    disposePlayer();
}

void CustomVideoPlayerModel::initializePlayer()
{
    ++m_playersCreated;
    VideoPlayback *player = VideoPlayback::create(this);
    m_player = player;
    // Sound, looping, output and the signal connection are all set before open(), which may start
    // playback at once.
    player->setMuted(true);
    if (m_looping)
        player->setLoopSingle(true);
    player->setVideoOutput(m_videoOutput);
    connect(player, &VideoPlayback::playingChanged, this, &CustomVideoPlayerModel::playingChanged);
    Q_EMIT playerChanged();
    player->open(m_videoUrl, m_autoplay);
}

void CustomVideoPlayerModel::disposePlayer()
{
    VideoPlayback *player = m_player;
    // Cleared before dispose(), so hasController and isPlaying already answer false to whatever
    // runs meanwhile. deleteLater keeps the object alive until control returns to the event loop,
    // in case this was reached from one of its own signals.
    m_player = nullptr;
    if (!player)
        return;
    player->dispose();
    player->deleteLater();
    Q_EMIT playerChanged();
    Q_EMIT playingChanged();
}

void CustomVideoPlayerModel::watchNavigation()
{
    AppRouter *router = AppRouter::current();
    if (!router)
        return;
    // The location at the start stands for this page, and each later one is compared with it.
    m_pageLocation = router->currentLocation();
    m_navigation = connect(router, &AppRouter::navigationChanged, this, [this, router] {
        // Another page over this one (or in its place): the video pauses,
        // and stays paused when that page goes.
        const QString now = router->currentLocation();
        if (now != m_pageLocation && m_player && m_player->isPlaying())
            m_player->pause();
    });
}
