/*
 * Opens the collectible's video when the page starts and disposes of it when the page ends. In
 * between, the page's route is on MusicPlayState's list of screens that hide the bottom player,
 * and music is paused when the video plays.
 */
#include "components/shared/video_player/nft_visual_video_player_model.h"

#include "common/firebase/firebase_utils.h"
#include "common/notifiers/app_state.h"
#include "common/notifiers/music_play_state.h"
#include "common/player/player_actions.h"

NFTVisualVideoPlayerScreenModel::NFTVisualVideoPlayerScreenModel(QObject *parent) : VideoScreenPlayerModel(parent)
{
    // Set in the constructor so that the view already finds the loading state before initState
    // runs.
    setLoading(true);
}

void NFTVisualVideoPlayerScreenModel::initState(QObject *)
{
    createAndOpenPlayer();
    setLoading(false);
    // Remembered because the current location may differ by the time of disposeState.
    m_hiddenOnRoute = AppState::instance().currentRouterLocation();
    if (!m_hiddenOnRoute.isEmpty())
        MusicPlayState::instance().addRouteToListOfScreensToHideMobileBottomPlayer(m_hiddenOnRoute);
}

void NFTVisualVideoPlayerScreenModel::disposeState()
{
    // The route shown as the page goes: the one it was added for, unless the
    // router moved on already.
    const QString now = AppState::instance().currentRouterLocation();
    MusicPlayState &state = MusicPlayState::instance();
    if (!now.isEmpty())
        state.removeRouteFromListOfScreensToHideMobileBottomPlayer(now);
    // If the page was added on "/a" and the router now shows "/b", both are removed, so "/a" does
    // not stay on the list.
    if (!m_hiddenOnRoute.isEmpty() && m_hiddenOnRoute != now)
        state.removeRouteFromListOfScreensToHideMobileBottomPlayer(m_hiddenOnRoute);
    disposePlayer();
}

void NFTVisualVideoPlayerScreenModel::onPlayerNotification()
{
    VideoPlayback *playback = player();
    if (!playback)
        return;
    const bool playing = playback->isPlaying();
    setPlaying(playing);
    if (playing && MusicPlayState::instance().isPlaying())
        FirebaseUtils::runDetached(PlayerActions::playOrPauseSong(), "pause music for video");
}
