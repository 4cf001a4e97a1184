/*
 * Drives the content of the full-screen player. Notifications from the play state, the like state,
 * the window and the connection all end in the one changed signal; those of the play state first
 * pass through onPlayStateChanged, which refreshes the cached artwork, video and neighbour songs.
 * The other song and mode getters read the shared state when they are called. Commands check their
 * own conditions here and then hand over to PlayerCommands, PlayerSongLike, the dropup or the
 * router.
 */
#include "components/shared/player/full_screen_player_content_model.h"

#include "components/shared/player/player_commands.h"
#include "common/constants/global_constants.h"
#include "common/firebase/firebase_analytics_utils.h"
#include "common/notifiers/app_state.h"
#include "ff/window_metrics.h"
#include "common/notifiers/music_play_state.h"
#include "common/player/player_actions.h"
#include "common/player/shared_player_functions.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/formatters.h"
#include "common/utils/utils_links.h"
#include "common/utils/utils_media.h"
#include "components/shared/player/desktop_bottom_player_model.h"
#include "components/shared/player/player_actions_dropup_model.h"
#include "components/shared/player/player_song_like.h"
#include "components/shared/player/song_tile_model.h"
#include "ff/haptic_feedback.h"
#include "ff/icons.h"
#include "ff/nav/app_router.h"
#include "ff/nav/nav.h"
#include "ff/nav/serialization_util.h"

#include <QJsonObject>
#include <QPointer>

FullScreenPlayerContentModel::FullScreenPlayerContentModel(QObject *parent) : FFModel(parent)
{
    connect(&MusicPlayState::instance(), &MusicPlayState::notified, this,
            &FullScreenPlayerContentModel::onPlayStateChanged);
    // The like state lives outside MusicPlayState, so it has to be connected separately for the
    // like getters to be read again.
    connect(&PlayerSongLike::instance(), &PlayerSongLike::changed, this, &FullScreenPlayerContentModel::changed);
    AppState &app = AppState::instance();
    // artworkDiameter and showQueueIcon are worked out from the window, so a resize must reach the
    // bindings as well.
    connect(&WindowMetrics::instance(), &WindowMetrics::windowSizeChanged, this, &FullScreenPlayerContentModel::changed);
    connect(&app, &AppState::deviceHasInternetConnectionChanged, this, &FullScreenPlayerContentModel::changed);
    // Loads the caches once by hand, because the connection above only delivers later changes.
    onPlayStateChanged();
}

void FullScreenPlayerContentModel::setIsDesktopPlayer(bool value)
{
    // Writing the same value emits nothing, which keeps a binding from being evaluated again for
    // no change.
    if (m_isDesktopPlayer == value)
        return;
    m_isDesktopPlayer = value;
    Q_EMIT changed();
}

void FullScreenPlayerContentModel::onPlayStateChanged()
{
    MusicPlayState &state = MusicPlayState::instance();
    // The artwork and the video follow the song only while a full-screen
    // player shows; otherwise they keep what was last shown.
    if ((state.showingFullScreenPlayerDesktop() || state.showingFullScreenPlayerMobile()) && state.hasCurrentSong()) {
        const Song &song = state.currentSong();
        const QString url = DesktopBottomPlayerModel::artworkUrlOf(song);
        // Notifications also arrive for changes other than the song, so the colours are requested
        // only when the address differs. The new address is stored before the request; should the
        // request itself raise a notification, the nested run finds the address unchanged and does
        // not ask again. An empty address is stored too, which clears the old artwork, but asks
        // for no colours.
        if (url != m_artworkUrl) {
            m_artworkUrl = url;
            if (!url.isEmpty())
                state.retrievePlayerSongImageColorsFromView(url);
        }
        // Set outside the address check, since two songs can share an artwork and still differ in
        // their video.
        m_videoArtworkUrl = song.videoArtwork;
    }
    // The neighbours are refreshed on every notification, even while no full-screen player shows,
    // unlike the artwork above.
    m_previousItem = SongTiles::previousItem();
    m_nextItem = SongTiles::nextItem();
    Q_EMIT changed();
}

bool FullScreenPlayerContentModel::hasSong() const { return MusicPlayState::instance().hasCurrentSong(); }

QString FullScreenPlayerContentModel::title() const
{
    return MusicPlayState::instance().currentSong().title;
}

QString FullScreenPlayerContentModel::artistName() const
{
    return MusicPlayState::instance().currentSong().artistName;
}

bool FullScreenPlayerContentModel::isSongLiked() const { return PlayerSongLike::isCurrentSongLiked(); }
bool FullScreenPlayerContentModel::isLikeInProgress() const { return PlayerSongLike::instance().isLikeInProgress(); }

QString FullScreenPlayerContentModel::artworkSource() const
{
    // An address that fails the image extension check is replaced only here; artworkUrl() still
    // returns it as it was stored.
    if (m_artworkUrl.isEmpty() || !Utils::isImageUrlExtensionCheck(m_artworkUrl))
        return defaultArtwork();
    return m_artworkUrl;
}

QString FullScreenPlayerContentModel::defaultArtwork() const { return DesktopBottomPlayerModel::kDefaultArtwork; }

bool FullScreenPlayerContentModel::rotateArtwork() const
{
    const MusicPlayState &s = MusicPlayState::instance();
    // The artwork stands still while a song loads, even if the state already counts as playing.
    return s.isPlaying() && !s.isLoading() && !s.mobileBottomPlayerDismissedFromView();
}

// The order of the checks decides: the desktop frame wins over orientation, and landscape wins
// over tablet. A desktop window 1600 wide gives 240, a landscape window 400 high gives 100, a
// portrait tablet 800 wide gives 400 and a portrait phone 400 wide gives 300. Landscape measures
// the height because that is the short side.
double FullScreenPlayerContentModel::artworkDiameter() const
{
    const QSizeF window = WindowMetrics::instance().windowSize();
    if (m_isDesktopPlayer)
        return 0.15 * window.width();
    if (GlobalConstants::isLandscapeMode())
        return 0.25 * window.height();
    if (GlobalConstants::isTablet())
        return 0.5 * window.width();
    return 0.75 * window.width();
}

bool FullScreenPlayerContentModel::isLoading() const { return MusicPlayState::instance().isLoading(); }
bool FullScreenPlayerContentModel::isPlaying() const { return MusicPlayState::instance().isPlaying(); }
bool FullScreenPlayerContentModel::shuffle() const { return MusicPlayState::instance().shuffle(); }
bool FullScreenPlayerContentModel::repeat() const { return MusicPlayState::instance().repeat(); }
bool FullScreenPlayerContentModel::isSkippingToNextSong() const { return MusicPlayState::instance().isSkippingToNextSong(); }

QString FullScreenPlayerContentModel::volumeIcon() const
{
    return DesktopBottomPlayerModel::volumeIconFor(MusicPlayState::instance().currentVolume());
}

bool FullScreenPlayerContentModel::showVisualizer() const
{
    return AppState::instance().deviceHasInternetConnection() && hasSong();
}

bool FullScreenPlayerContentModel::showQueueIcon() const { return !GlobalConstants::isLargeScreen(); }


// The integer division drops the started second: 61999 ms is formatted as 61 seconds.
QString FullScreenPlayerContentModel::songLength(qint64 ms) const { return Formatters::getFormattedSongLength(ms / 1000); }

void FullScreenPlayerContentModel::likeSong()
{
    if (!hasSong())
        return;
    // The view is passed as the context when there is one; without it the model stands in, so the
    // call never gets a null pointer.
    PlayerSongLike::instance().likeCurrentSong(view() ? view() : this);
}

void FullScreenPlayerContentModel::playPause()
{
    // A press during loading is dropped, not queued. Space arrives through here as well and
    // follows the same rule.
    if (isLoading())
        return;
    // The task is not awaited: it starts at once, and this call returns when the task first
    // suspends or ends.
    playPauseTask();
}

QCoro::Task<void> FullScreenPlayerContentModel::playPauseTask()
{
    // The model can be destroyed while the command is awaited, for instance when the player
    // closes. The guarded pointer then becomes null and the signal is skipped; using this after
    // the await would touch freed memory.
    QPointer<FullScreenPlayerContentModel> self(this);
    co_await PlayerCommands::playPause();
    if (self)
        Q_EMIT self->changed();
}

void FullScreenPlayerContentModel::skipNext()
{
    PlayerCommands::skip(SkipDirection::Next);
}

void FullScreenPlayerContentModel::skipPrevious()
{
    PlayerCommands::skip(SkipDirection::Previous);
}

// Only the keys go through this check; the buttons and tiles call skipNext and skipPrevious
// directly and skip in any layout.
void FullScreenPlayerContentModel::skipFromKey(bool next)
{
    // The arrows act only where the desktop player would show.
    if (!MusicPlayState::instance().showDesktopBottomPlayer())
        return;
    if (next)
        skipNext();
    else
        skipPrevious();
}

void FullScreenPlayerContentModel::toggleShuffle()
{
    PlayerCommands::toggleShuffle();
    // Logged on each click, whichever way the mode was switched.
    FirebaseAnalyticsUtils::instance().logScreenView({{QStringLiteral("description"), QStringLiteral("player_shuffle_click")}});
}

void FullScreenPlayerContentModel::toggleRepeat()
{
    PlayerCommands::toggleRepeat();
    FirebaseAnalyticsUtils::instance().logScreenView({{QStringLiteral("description"), QStringLiteral("player_repeat_click")}});
}

void FullScreenPlayerContentModel::muteUnmute()
{
    PlayerCommands::muteUnmute();
}

void FullScreenPlayerContentModel::seek(qint64 positionMs)
{
    PlayerCommands::seek(positionMs);
}

void FullScreenPlayerContentModel::openActions()
{
    if (!hasSong())
        return;
    HapticFeedback::instance().lightImpact();
    DropupOptions options;
    options.manipulateMobileBottomPlayerDisplay = false;
    // The sheet takes 65 percent of the window's height, measured at opening: 520 in a window 800
    // high.
    DropupUtils::showDropup(DropupWidget::named(PlayerActionsDropupModel::view()), view() ? view() : this,
                            0.65 * WindowMetrics::instance().windowSize().height(), options);
}

void FullScreenPlayerContentModel::openArtistProfile()
{
    if (!hasSong())
        return;
    HapticFeedback::instance().lightImpact();
    // On a large window the full-screen flag is cleared before the route is pushed; in smaller
    // windows it is left as it is.
    if (GlobalConstants::isLargeScreen())
        MusicPlayState::instance().setShowingFullScreenPlayerDesktop(false);
    NavRequest::profile(
        MusicPlayState::instance().currentSong().artistKeyword)
        .push();
}

void FullScreenPlayerContentModel::openVisualizer()
{
    if (!showVisualizer())
        return;
    HapticFeedback::instance().lightImpact();
    MusicPlayState &state = MusicPlayState::instance();
    // showVisualizer covers only the connection and the song, so the layout is checked separately:
    // without the desktop player nothing opens.
    if (!state.showDesktopBottomPlayer())
        return;
    PlayerCommands::openVisualizer(view() ? view() : this);
}

void FullScreenPlayerContentModel::openPlayQueue()
{
    NavRequest::playQueue(true).push();
}

bool FullScreenPlayerContentModel::keyReleased(int key)
{
    if (DesktopBottomPlayerModel::isVideoRouteActive())
        return true;
    // Each key takes the guarded way: Space is ignored while loading, and the arrows pass the
    // layout check of skipFromKey.
    switch (key) {
    case Qt::Key_Space:
        playPause();
        break;
    case Qt::Key_Left:
        skipFromKey(false);
        break;
    case Qt::Key_Right:
        skipFromKey(true);
        break;
    default:
        break;
    }
    return true;
}
