/*
 * Turns the shared play state into what two small player views bind to, and passes their taps on.
 * The song is not copied: getters read MusicPlayState at each call, and its notifications run
 * onPlayStateChanged, which looks for a new artwork address and then emits changed so that
 * bindings read again. The flag that dismiss() sets and restore() clears also lives in
 * MusicPlayState, so one model's call reaches the other through the next notification. Likes go
 * through PlayerSongLike; skip, seek and play/pause go through PlayerCommands.
 */
#include "components/shared/player/mobile_players_model.h"

#include "components/shared/player/player_commands.h"
#include "common/app_tour/app_tour_utils.h"
#include "common/firebase/firebase_analytics_utils.h"
#include "ff/window_metrics.h"
#include "common/notifiers/music_play_state.h"
#include "common/player/player_actions.h"
#include "common/player/shared_player_functions.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/formatters.h"
#include "common/utils/utils_media.h"
#include "components/shared/player/desktop_bottom_player_model.h"
#include "components/shared/player/desktop_full_screen_player_model.h"
#include "components/shared/player/player_actions_dropup_model.h"
#include "components/shared/player/player_song_like.h"
#include "ff/haptic_feedback.h"

#include <QJsonObject>
#include <QPointer>
#include <QTimer>

namespace {

const Song &mobilePlayerSong() { return MusicPlayState::instance().currentSong(); }

// Falls back to kDefaultArtwork both for a song without an address and for an address that fails
// the image extension check, so the result is never an empty address taken from the song.
QString mobilePlayerArtworkSource()
{
    const QString url = DesktopBottomPlayerModel::artworkUrlOf(mobilePlayerSong());
    if (url.isEmpty() || !Utils::isImageUrlExtensionCheck(url))
        return DesktopBottomPlayerModel::kDefaultArtwork;
    return url;
}

// A new artwork asks for its cover colour once.
void mobilePlayerTrackArtwork(QString &seen)
{
    MusicPlayState &state = MusicPlayState::instance();
    // Without a song the remembered address is kept, so the same artwork coming back later does
    // not ask for its colour again.
    if (!state.hasCurrentSong())
        return;
    const QString url = DesktopBottomPlayerModel::artworkUrlOf(mobilePlayerSong());
    if (url == seen)
        return;
    // Recorded before the request, so a notification raised while the colour is being fetched
    // finds url == seen and stops here. An empty address is recorded too: going from cover A to a
    // song without one and back to A asks for A's colour again.
    seen = url;
    if (!url.isEmpty())
        state.retrievePlayerSongImageColorsFromView(url);
}

} // namespace

MobileBottomPlayerModel::MobileBottomPlayerModel(QObject *parent) : FFModel(parent)
{
    connect(&MusicPlayState::instance(), &MusicPlayState::notified, this, &MobileBottomPlayerModel::onPlayStateChanged);
    connect(&PlayerSongLike::instance(), &PlayerSongLike::changed, this, &MobileBottomPlayerModel::changed);
    // Run once by hand, because a song that was already playing when the model is created may
    // bring no further notification.
    onPlayStateChanged();
}

void MobileBottomPlayerModel::initState(QObject *)
{
    FirebaseAnalyticsUtils::instance().logScreenView({{QStringLiteral("screen_name"), QStringLiteral("MobileBottomPlayerWidget")}});
    // The returned task is dropped on purpose; a QCoro task starts at once and runs on without
    // being awaited.
    checkTour();
}

QCoro::Task<void> MobileBottomPlayerModel::checkTour()
{
    // The model can be deleted while the check is suspended, so members are touched only after
    // this pointer has been tested.
    QPointer<MobileBottomPlayerModel> self(this);
    const bool show = co_await AppTourUtils::checkIfShouldShowAppTourOnPageAndMarkViewed(kTourKey);
    if (!self || !show)
        co_return;
    // Shown 100 ms later, when the player is still there.
    QTimer::singleShot(100, self.data(), [self] {
        if (!self || self->isDisposed())
            return;
        self->m_showTour = true;
        Q_EMIT self->changed();
    });
}

void MobileBottomPlayerModel::endTour()
{
    // A repeated call emits nothing, so the view may report the end of the tour more than once.
    if (!m_showTour)
        return;
    m_showTour = false;
    Q_EMIT changed();
}

QString MobileBottomPlayerModel::tourText() const
{
    return QStringLiteral("Click on the player to reveal the full-screen player.\nCollapse it by sliding it to the right "
                          "or drag it vertically to reposition to your preference");
}

void MobileBottomPlayerModel::onPlayStateChanged()
{
    mobilePlayerTrackArtwork(m_artworkUrl);
    Q_EMIT changed();
}

bool MobileBottomPlayerModel::hasSong() const { return MusicPlayState::instance().hasCurrentSong(); }
bool MobileBottomPlayerModel::dismissed() const { return MusicPlayState::instance().mobileBottomPlayerDismissedFromView(); }
QString MobileBottomPlayerModel::title() const { return mobilePlayerSong().title; }
QString MobileBottomPlayerModel::artistName() const
{
    return mobilePlayerSong().artistName;
}
QString MobileBottomPlayerModel::artworkSource() const { return mobilePlayerArtworkSource(); }
QString MobileBottomPlayerModel::defaultArtwork() const { return DesktopBottomPlayerModel::kDefaultArtwork; }
bool MobileBottomPlayerModel::isSongLiked() const { return PlayerSongLike::isCurrentSongLiked(); }
bool MobileBottomPlayerModel::isLikeInProgress() const { return PlayerSongLike::instance().isLikeInProgress(); }
bool MobileBottomPlayerModel::isPlaying() const { return MusicPlayState::instance().isPlaying(); }
// Mirrors the collapsed model's test with the dismissed flag reversed: for one state at most one
// of the two artworks rotates, and neither does while a song is loading.
bool MobileBottomPlayerModel::rotateArtwork() const
{
    const MusicPlayState &s = MusicPlayState::instance();
    return s.isPlaying() && !s.isLoading() && !s.mobileBottomPlayerDismissedFromView();
}
QColor MobileBottomPlayerModel::coverColor() const { return MusicPlayState::instance().playerBackgroundPrimaryColor(); }
// Integer division drops the rest of a second: 61999 ms is formatted as 61 seconds, not 62.
QString MobileBottomPlayerModel::songLength(qint64 ms) const { return Formatters::getFormattedSongLength(ms / 1000); }

void MobileBottomPlayerModel::likeSong()
{
    if (!hasSong())
        return;
    // The attached view is the preferred context; the model itself stands in while there is none.
    PlayerSongLike::instance().likeCurrentSong(view() ? view() : this);
}

void MobileBottomPlayerModel::skipNext()
{
    PlayerCommands::skip(SkipDirection::Next);
}

void MobileBottomPlayerModel::playPause()
{
    PlayerCommands::playPause();
}

void MobileBottomPlayerModel::seek(qint64 positionMs)
{
    PlayerCommands::seek(positionMs);
}

void MobileBottomPlayerModel::openActions()
{
    // The sheet's height is a share of the window measured at the tap: in a window 800 high, 0.65
    // gives 520 here and 0.92 gives 736 for the full-screen player.
    HapticFeedback::instance().lightImpact();
    DropupUtils::showDropup(DropupWidget::named(PlayerActionsDropupModel::view()), view() ? view() : this,
                            0.65 * WindowMetrics::instance().windowSize().height());
}

void MobileBottomPlayerModel::openFullScreenPlayer()
{
    HapticFeedback::instance().lightImpact();
    DropupUtils::showDropup(DropupWidget::named(MobileFullScreenPlayerDropupModel::view()), view() ? view() : this,
                            0.92 * WindowMetrics::instance().windowSize().height());
}

void MobileBottomPlayerModel::dismiss()
{
    HapticFeedback::instance().lightImpact();
    MusicPlayState::instance().setMobileMobileBottomPlayerDismissedFromView(true, false);
}

MobileCollapsedPlayerModel::MobileCollapsedPlayerModel(QObject *parent) : FFModel(parent)
{
    connect(&MusicPlayState::instance(), &MusicPlayState::notified, this, &MobileCollapsedPlayerModel::onPlayStateChanged);
    onPlayStateChanged();
}

// m_artworkUrl belongs to this instance, so this model notices a new artwork independently of the
// floating player's model.
void MobileCollapsedPlayerModel::onPlayStateChanged()
{
    mobilePlayerTrackArtwork(m_artworkUrl);
    Q_EMIT changed();
}

QString MobileCollapsedPlayerModel::artworkSource() const { return mobilePlayerArtworkSource(); }
QString MobileCollapsedPlayerModel::defaultArtwork() const { return DesktopBottomPlayerModel::kDefaultArtwork; }
bool MobileCollapsedPlayerModel::rotateArtwork() const
{
    const MusicPlayState &s = MusicPlayState::instance();
    return s.isPlaying() && !s.isLoading() && s.mobileBottomPlayerDismissedFromView();
}
QColor MobileCollapsedPlayerModel::coverColor() const { return MusicPlayState::instance().playerBackgroundPrimaryColor(); }

void MobileCollapsedPlayerModel::restore()
{
    HapticFeedback::instance().lightImpact();
    MusicPlayState::instance().setMobileMobileBottomPlayerDismissedFromView(false, false);
}
