/*
 * Shows the shared play, wallet and like state in the desktop player and turns its buttons into
 * player commands, routes and sheets. The getters here read the singletons afresh, and the
 * constructor joins their signals into the one changed notice, so a value needs no copy in the
 * model. The model itself remembers the artwork address last handled and whether a play or pause
 * is under way. Its coroutines test after a wait that the model still lives before they go on.
 */
#include "components/shared/player/desktop_bottom_player_model.h"
#include "components/shared/player/play_queue_model.h"
#include "components/shared/player/player_song_like.h"

#include "components/shared/player/player_commands.h"
#include "common/actions/api/global_api_actions.h"
#include "common/notifiers/app_state.h"
#include "common/notifiers/wallet_state.h"
#include "ff/window_metrics.h"
#include "common/notifiers/music_play_state.h"
#include "common/player/player_actions.h"
#include "common/player/shared_player_functions.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/formatters.h"
#include "common/utils/money.h"
#include "common/utils/snack_bar_helper.h"
#include "common/utils/utils_links.h"
#include "common/utils/utils_media.h"
#include "components/shared/dropups/share_dropup_model.h"
#include "ff/haptic_feedback.h"
#include "ff/icons.h"
#include "ff/nav/app_router.h"
#include "ff/nav/nav.h"
#include "ff/nav/route_names.h"
#include "ff/nav/serialization_util.h"

#include <QJsonObject>
#include <QPointer>

#include <cmath>

DesktopBottomPlayerModel::DesktopBottomPlayerModel(QObject *parent) : FFModel(parent)
{
    MusicPlayState &state = MusicPlayState::instance();
    connect(&state, &MusicPlayState::notified, this, &DesktopBottomPlayerModel::onPlayStateChanged);
    connect(&PlayerSongLike::instance(), &PlayerSongLike::changed, this, &DesktopBottomPlayerModel::changed);
    connect(&AppState::instance(), &AppState::deviceHasInternetConnectionChanged, this, &DesktopBottomPlayerModel::changed);
    connect(&WalletState::instance(), &WalletState::plimBalanceChanged, this, &DesktopBottomPlayerModel::changed);
    connect(&WalletState::instance(), &WalletState::plimPriceChanged, this, &DesktopBottomPlayerModel::changed);
    // A song may be current before this model exists, so its artwork is handled now and not at the
    // next notice.
    onPlayStateChanged();
}

void DesktopBottomPlayerModel::initState(QObject *)
{
    // Not awaited: the balance and the price reach the view through the WalletState signals
    // connected in the constructor.
    getWalletDetails();
}

// The reference points into the shared play state, so do not hold it across a wait or a song
// change.
const Song &DesktopBottomPlayerModel::currentSong() const
{
    return MusicPlayState::instance().currentSong();
}

void DesktopBottomPlayerModel::onPlayStateChanged()
{
    const QString url = artworkUrlOf(currentSong());
    // Comparing addresses asks for the colours once per artwork instead of at every notice.
    // Without a song the remembered address stays, so the same artwork coming back is not asked
    // for again.
    if (hasSong() && url != m_artworkUrl) {
        m_artworkUrl = url;
        // An empty address is remembered but not looked up. Going from artwork A to a song without
        // any and back to A therefore asks for A's colours again.
        if (!url.isEmpty())
            MusicPlayState::instance().retrievePlayerSongImageColorsFromView(url);
    }
    Q_EMIT changed();
}

bool DesktopBottomPlayerModel::hasSong() const { return MusicPlayState::instance().showDesktopBottomPlayer(); }
bool DesktopBottomPlayerModel::showSeekRow() const { return MusicPlayState::instance().showBottomPlayer(); }
QString DesktopBottomPlayerModel::title() const
{
    return currentSong().title;
}
QString DesktopBottomPlayerModel::artistName() const
{
    return currentSong().artistName;
}

QString DesktopBottomPlayerModel::artworkUrlOf(const Song &song)
{
    // The flag decides, not whether the path is filled: a song flagged as having player artwork
    // never falls back to its ordinary one.
    const QString path = song.hasPlayerArtwork ? song.playerArtwork : song.artwork;
    if (path.isEmpty())
        return {};
    return Formatters::imagePathToURL(path);
}

QString DesktopBottomPlayerModel::artworkSource() const
{
    const QString url = artworkUrlOf(currentSong());
    // An address that does not pass as an image by its extension shows the default picture, though
    // onPlayStateChanged() still uses it for the colours.
    if (url.isEmpty() || !Utils::isImageUrlExtensionCheck(url))
        return kDefaultArtwork;
    return url;
}

// As many as the queue sheet lists: the current song counts when the queue does not hold it.
int DesktopBottomPlayerModel::queueCount() const { return int(MusicPlayState::instance().userPlayQueue().size()); }
bool DesktopBottomPlayerModel::isLoading() const { return MusicPlayState::instance().isLoading(); }
bool DesktopBottomPlayerModel::isPlaying() const { return MusicPlayState::instance().isPlaying(); }
bool DesktopBottomPlayerModel::rotateArtwork() const
{
    const MusicPlayState &s = MusicPlayState::instance();
    return s.isPlaying() && !s.isLoading() && !s.mobileBottomPlayerDismissedFromView();
}
bool DesktopBottomPlayerModel::shuffle() const { return MusicPlayState::instance().shuffle(); }
bool DesktopBottomPlayerModel::repeat() const { return MusicPlayState::instance().repeat(); }
double DesktopBottomPlayerModel::currentVolume() const { return MusicPlayState::instance().currentVolume(); }

bool DesktopBottomPlayerModel::showReviews() const
{
    // Anything but a definite true leaves the reviews on show, as long as there is a song.
    return hasSong() && currentSong().isPartOwner != true;
}

// Each limit belongs to the step above it, except zero: 0 is off, 0.39 is mute, 0.4 is low and
// 0.75 is already high.
QString DesktopBottomPlayerModel::volumeIconFor(double v)
{
    if (v <= 0)
        return QStringLiteral("ion-ios-volume-off");
    if (v < 0.4)
        return QStringLiteral("ion-ios-volume-mute");
    if (v < 0.75)
        return QStringLiteral("ion-ios-volume-low");
    return QStringLiteral("ion-ios-volume-high");
}

bool DesktopBottomPlayerModel::walletLoaded() const
{
    const WalletState &wallet = WalletState::instance();
    // A balance beyond range counts as loaded too, but the price is needed in either case.
    return (wallet.plimBalance() || wallet.plimBalanceBeyondRange()) && wallet.plimPrice();
}

QString DesktopBottomPlayerModel::balanceText() const
{
    // A balance past every amount is shown as the platform sent it.
    if (const std::optional<DecimalNumber> beyond = WalletState::instance().plimBalanceBeyondRange())
        return QStringLiteral("Ᵽ ") + beyond->toFixed(4, true);
    return balanceTextFor(WalletState::instance().plimBalance());
}
QString DesktopBottomPlayerModel::dollarText() const
{
    // Tested first, so that such a balance is not shown as the zero dollars that an absent one
    // gives.
    if (WalletState::instance().plimBalanceBeyondRange())
        return tooLargeToShowText();
    return dollarTextFor(WalletState::instance().plimBalance(), WalletState::instance().plimPrice());
}

QString DesktopBottomPlayerModel::tooLargeToShowText() { return QStringLiteral("$ too large to show"); }

QString DesktopBottomPlayerModel::balanceTextFor(const std::optional<Money> &balance)
{
    // An unknown balance reads the same as a real zero; walletLoaded() tells them apart.
    return QStringLiteral("Ᵽ ") + balance.value_or(Money::plim(0)).toFixed(4, true);
}

QString DesktopBottomPlayerModel::dollarTextFor(const std::optional<Money> &balance, const std::optional<Money> &price)
{
    // An unknown balance or rate counts as zero; a value past 64 bits has no line.
    const Money amount = balance.value_or(Money::plim(0));
    const Money rate = price.value_or(Money());
    // A balance of 12.5 at a rate of 0.2 gives "$ 2.50". With no rate the product is zero, not an
    // empty text.
    const std::optional<Money> usd = amount.valueAt(rate, 2);
    if (!usd)
        return QString();
    return QStringLiteral("$ ") + usd->toFixed(2);
}


QString DesktopBottomPlayerModel::songLength(qint64 ms) const
{
    // Whole-number division drops the part second: 61999 ms is formatted as 61 seconds.
    return Formatters::getFormattedSongLength(ms / 1000);
}

void DesktopBottomPlayerModel::playPause()
{
    // Presses during loading are dropped, whether they come from the button or from the space key.
    if (isLoading())
        return;
    playPauseTask();
}

QCoro::Task<void> DesktopBottomPlayerModel::playPauseTask()
{
    QPointer<DesktopBottomPlayerModel> self(this);
    // A QCoro task runs at once up to its first wait, so the flag is set and announced before
    // playPause() returns.
    m_isPlayPauseInProgress = true;
    Q_EMIT changed();
    co_await PlayerCommands::playPause();
    // The model can be destroyed while the command runs, and writing the flag then would touch
    // freed memory.
    if (!self)
        co_return;
    m_isPlayPauseInProgress = false;
    Q_EMIT changed();
}

void DesktopBottomPlayerModel::skipNext()
{
    if (!hasSong())
        return;
    PlayerCommands::skip(SkipDirection::Next);
}

void DesktopBottomPlayerModel::skipPrevious()
{
    if (!hasSong())
        return;
    PlayerCommands::skip(SkipDirection::Previous);
}

void DesktopBottomPlayerModel::toggleShuffle()
{
    PlayerCommands::toggleShuffle();
}

void DesktopBottomPlayerModel::toggleRepeat()
{
    PlayerCommands::toggleRepeat();
}

bool DesktopBottomPlayerModel::showVisualizer() const
{
    return AppState::instance().deviceHasInternetConnection() && hasSong();
}

void DesktopBottomPlayerModel::openVisualizer()
{
    // The same condition that shows the button guards the action, so a call made after the
    // connection or the song is gone does nothing. The model stands in as context when it has no
    // view.
    if (showVisualizer())
        PlayerCommands::openVisualizer(view() ? view() : this);
}

void DesktopBottomPlayerModel::muteUnmute()
{
    PlayerCommands::muteUnmute();
}

void DesktopBottomPlayerModel::seek(qint64 positionMs)
{
    PlayerCommands::seek(positionMs);
}

void DesktopBottomPlayerModel::openFullScreenPlayer()
{
    // The full-screen player opens through shared state, not through a route, so there is no
    // navigation entry to go back from.
    if (hasSong())
        MusicPlayState::instance().setShowingFullScreenPlayerDesktop(true);
}

void DesktopBottomPlayerModel::openPlayQueue()
{
    HapticFeedback::instance().lightImpact();
    DropupOptions options;
    options.manipulateMobileBottomPlayerDisplay = false;
    options.sideWidthFactor = kSideSheetWidthFactor;
    options.sideFromLeft = true;
    // The height follows the window at the moment of opening: a window 1000 high gives 600. A
    // later resize does not run this again.
    DropupUtils::showDropup(DropupWidget::named(kPlayQueueSideSheet), view() ? view() : this,
                            0.6 * WindowMetrics::instance().windowSize().height(), options);
}

void DesktopBottomPlayerModel::openWalletSheet()
{
    HapticFeedback::instance().lightImpact();
    // The side is left at its default here, whereas the queue sheet asks for the left.
    DropupOptions options;
    options.manipulateMobileBottomPlayerDisplay = false;
    options.sideWidthFactor = kSideSheetWidthFactor;
    DropupUtils::showDropup(DropupWidget::named(kWalletSideSheet), view() ? view() : this,
                            0.6 * WindowMetrics::instance().windowSize().height(), options);
}

void DesktopBottomPlayerModel::openArtistProfile()
{
    NavRequest::profile(currentSong().artistKeyword).push();
}

void DesktopBottomPlayerModel::openShareSheet()
{
    if (!hasSong())
        return;
    const Song &song = currentSong();
    // The share text reads like "Title by Artist", and the song's path is expanded to a full link.
    DropupUtils::showDropup(ShareDropupModel::widget(QStringLiteral("song"), song.title + QStringLiteral(" by ") + song.artistName,
                                                     Utils::getFullLinkFromPath(song.absoluteUrl)),
                            view() ? view() : this, 0.6 * WindowMetrics::instance().windowSize().height());
}

void DesktopBottomPlayerModel::openReviews()
{
    if (!hasSong())
        return;
    const MusicPlayState &state = MusicPlayState::instance();
    NavRequest::reviews(QStringLiteral("song"), state.currentItem().idAsSent(), state.currentItem().entity()).push();
}

// The like every player view shares: the icon is the song's own "fanned".
bool DesktopBottomPlayerModel::isSongLiked() const { return PlayerSongLike::isCurrentSongLiked(); }
bool DesktopBottomPlayerModel::isLikeInProgress() const { return PlayerSongLike::instance().isLikeInProgress(); }

void DesktopBottomPlayerModel::likeSong()
{
    if (!hasSong())
        return;
    PlayerSongLike::instance().likeCurrentSong(view() ? view() : this);
}

QCoro::Task<void> DesktopBottomPlayerModel::getWalletDetails()
{
    QPointer<DesktopBottomPlayerModel> self(this);
    // Read before the balance is awaited, so a price that arrives during that wait does not cancel
    // the request below.
    const bool priceKnown = WalletState::instance().plimPrice().has_value();
    // A known balance is not fetched again. Otherwise the two requests run one after the other,
    // the price last.
    if (!WalletState::instance().plimBalance())
        co_await GlobalAPIActions::getPLIMBalance();
    if (!self)
        co_return;
    if (!priceKnown)
        co_await GlobalAPIActions::getPLIMRate();
}

bool DesktopBottomPlayerModel::isVideoRouteActive()
{
    AppRouter *router = AppRouter::current();
    // Without a router no video page can be open, so the keys stay active.
    if (!router)
        return false;
    const QString location = router->location();
    return location == RouteNames::path(RouteNames::videoPlayer())
        || location == RouteNames::path(RouteNames::nftVisualVideoPlayer());
}

bool DesktopBottomPlayerModel::keyReleased(int key)
{
    // On a video page the keys must not also steer the song, so they are swallowed here without
    // any action.
    if (isVideoRouteActive())
        return true;
    switch (key) {
    case Qt::Key_Space:
        playPause();
        break;
    case Qt::Key_Left:
        skipPrevious();
        break;
    case Qt::Key_Right:
        skipNext();
        break;
    default:
        break;
    }
    // The result is true for every key, including those that matched no case.
    return true;
}

void DesktopBottomPlayerModel::reportHeight(double height, bool largeWindow)
{
    // In a narrow window the stored height is 0 whatever was measured: 90 is kept as 90 in a large
    // window and becomes 0 in a narrow one. Callers must report again when the layout changes, or
    // the old height stays.
    WindowMetrics::instance().setDesktopBottomPlayerHeight(largeWindow ? height : 0);
}
