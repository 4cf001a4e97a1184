/*
 * Holds what the players show and do: the current song, the queues, the play flags, the full
 * screen states and the cover colour. A setter compares, stores, then sends the field's own
 * signal, if it has one, and notified() after it. Whether the desktop or the mobile player shows
 * is derived from the show flag, the current song and the window width, and is worked out again
 * when one of them changes. The cover colour arrives later, from a coroutine that downloads and
 * reads the image once a song is marked.
 */
#include "common/notifiers/music_play_state.h"

#include "common/constants/global_constants.h"
#include "common/firebase/firebase_utils.h"
#include "ff/window_metrics.h"
#include "common/utils/color_palette.h"
#include "common/utils/utils_colors.h"
#include "common/utils/utils_media.h"
#include "ff/nav/app_router.h"

#include <QImage>
#include <QJsonObject>
#include <QQmlEngine>

MusicPlayState &MusicPlayState::instance()
{
    static MusicPlayState *s = new MusicPlayState;
    return *s;
}

MusicPlayState *MusicPlayState::create(QQmlEngine *, QJSEngine *)
{
    MusicPlayState *s = &instance();
    // The same object serves C++ callers and QML, so an engine must not delete it when it collects
    // garbage.
    QQmlEngine::setObjectOwnership(s, QQmlEngine::CppOwnership);
    return s;
}

MusicPlayState::MusicPlayState()
{
    // The players' visibility depends on the window's width.
    connect(&WindowMetrics::instance(), &WindowMetrics::windowSizeChanged, this, [this] {
        // The visibility is brought up to date before the general notice, so its listeners find it
        // current. notified() goes out on every size change, even if neither player appears or
        // disappears.
        updatePlayerVisibility();
        Q_EMIT notified();
    });
}

// ---- readers ----

bool MusicPlayState::hasCoverColor() const
{
    // There is no separate flag for a found colour: a cover whose colour equals the default counts
    // as having none.
    return !Utils::areColorsEqual(m_playerBackgroundPrimaryColor, defaultPlayerBackgroundColor());
}

bool MusicPlayState::showDesktopBottomPlayer() const
{
    return m_showBottomPlayer && hasCurrentSong() && GlobalConstants::isLargeScreen();
}

bool MusicPlayState::showMobileFloatingPlayer() const
{
    // The comparison is strict: a window exactly kLargeScreenMinWidth wide does not get the
    // floating player.
    return m_showBottomPlayer && hasCurrentSong()
        && WindowMetrics::instance().windowSize().width() < GlobalConstants::kLargeScreenMinWidth;
}

bool MusicPlayState::bottomPlayerHiddenOnThisPage(const QString &location, const QStringList &routes)
{
    // An entry of `routes` must equal the location as a whole: "/a" does not cover "/a/1".
    return routes.contains(location) || GlobalConstants::fixedListOfScreensToHideMobileBottomPlayer().contains(location);
}

bool MusicPlayState::bottomPlayerHiddenOnThisPage() const
{
    // Takes the router's location at the moment of the call. A navigation sends no signal from
    // this class, so a caller has to ask again after one.
    return bottomPlayerHiddenOnThisPage(GoRouterLocation::location(AppRouter::current()), m_hidingRoutes);
}

// ---- setters ----

void MusicPlayState::changed(void (MusicPlayState::*signal)())
{
    // The specific signal goes first, so listeners of notified() run after the field's own
    // watchers. A null pointer means that the field has only the general notice.
    if (signal)
        Q_EMIT(this->*signal)();
    Q_EMIT notified();
}

void MusicPlayState::updatePlayerVisibility()
{
    // The two members hold the answers last announced, and comparing against them gives a signal
    // only when an answer flips. If a song is set in a narrow window with the show flag on, the
    // mobile answer goes from false to true and signals, while the desktop one stays false and
    // silent. Call this after every change to something the two readers depend on.
    const bool desktop = showDesktopBottomPlayer();
    const bool mobile = showMobileFloatingPlayer();
    if (desktop != m_showDesktopBottomPlayer) {
        m_showDesktopBottomPlayer = desktop;
        Q_EMIT showDesktopBottomPlayerChanged();
    }
    if (mobile != m_showMobileFloatingPlayer) {
        m_showMobileFloatingPlayer = mobile;
        Q_EMIT showMobileFloatingPlayerChanged();
    }
}

// Stores and, only on a change, tells the field's watchers (fields without
// a property only the general notice).
#define ONDRIX_SETTER(Name, Type, member, signal) \
    void MusicPlayState::Name(Type value)          \
    {                                              \
        if (member == value)                       \
            return;                                \
        member = value;                            \
        changed(signal);                           \
    }

// In all these setters the value is stored before the signals, so a slot reads the new one, and a
// slot that sets the same value again ends at the comparison. Doubles are compared exactly. None
// of them calls updatePlayerVisibility(): a field that decides whether a player shows needs a
// setter written out by hand, as setShowBottomPlayer() is.
ONDRIX_SETTER(setShowingFullScreenPlayerDesktop, bool, m_fullScreenDesktop, &MusicPlayState::showingFullScreenPlayerDesktopChanged)
ONDRIX_SETTER(setIsPlayItemFnProcessing, bool, m_isPlayItemFnProcessing, &MusicPlayState::isPlayItemFnProcessingChanged)
ONDRIX_SETTER(setIsLoading, bool, m_isLoading, &MusicPlayState::isLoadingChanged)
ONDRIX_SETTER(setIsPlaying, bool, m_isPlaying, &MusicPlayState::isPlayingChanged)
ONDRIX_SETTER(setIsPlayCompleted, bool, m_isPlayCompleted, &MusicPlayState::isPlayCompletedChanged)
ONDRIX_SETTER(setIsMusicPlayEndedFnProcessing, bool, m_isMusicPlayEndedFnProcessing, nullptr)
ONDRIX_SETTER(setPlayPageType, std::optional<QString>, m_playPageType, &MusicPlayState::playPageTypeChanged)
ONDRIX_SETTER(setOriginalPlayPageType, std::optional<QString>, m_originalPlayPageType, nullptr)
ONDRIX_SETTER(setPlayEntityId, const QString &, m_playEntityId, &MusicPlayState::playEntityIdChanged)
ONDRIX_SETTER(setPlayEntityType, std::optional<QString>, m_playEntityType, &MusicPlayState::playEntityTypeChanged)
ONDRIX_SETTER(setOriginalPlayEntityId, const QString &, m_originalPlayEntityId, nullptr)
ONDRIX_SETTER(setOriginalPlayEntityType, std::optional<QString>, m_originalPlayEntityType, nullptr)
ONDRIX_SETTER(setCurrentSongDuration, PlayerDuration, m_currentSongDuration, &MusicPlayState::currentSongDurationChanged)
ONDRIX_SETTER(setCurrentVolume, double, m_currentVolume, &MusicPlayState::currentVolumeChanged)
ONDRIX_SETTER(setShuffle, bool, m_shuffle, &MusicPlayState::shuffleChanged)
ONDRIX_SETTER(setRepeat, bool, m_repeat, &MusicPlayState::repeatChanged)
ONDRIX_SETTER(setSeekPerformed, bool, m_seekPerformed, nullptr)
ONDRIX_SETTER(setSongListenStartPosted, bool, m_songListenStartPosted, nullptr)
ONDRIX_SETTER(setSongListenEndPosted, bool, m_songListenEndPosted, nullptr)
ONDRIX_SETTER(setListenId, const ListenId &, m_listenId, &MusicPlayState::listenIdChanged)
ONDRIX_SETTER(setListenSongId, const QString &, m_listenSongId, nullptr)
ONDRIX_SETTER(setActivePlayerQueue, const PlayerQueue &, m_activePlayerQueue, &MusicPlayState::activePlayerQueueChanged)
ONDRIX_SETTER(setUnshuffledPlayerQueue, const PlayerQueue &, m_unshuffledPlayerQueue, nullptr)
ONDRIX_SETTER(setUserPlayQueue, const PlayerQueue &, m_userPlayQueue, &MusicPlayState::userPlayQueueChanged)
ONDRIX_SETTER(setPlayPagePlayableEntitiesList, const PlayPage &, m_playPagePlayableEntitiesList, &MusicPlayState::playPagePlayableEntitiesListChanged)
ONDRIX_SETTER(setActivePlayerQueueIndex, int, m_activePlayerQueueIndex, &MusicPlayState::activePlayerQueueIndexChanged)
ONDRIX_SETTER(setActiveQueueNonPlayQueueSongCount, int, m_activeQueueNonPlayQueueSongCount, &MusicPlayState::activeQueueNonPlayQueueSongCountChanged)
ONDRIX_SETTER(setPlayPagePlayableEntitiesCurrentIndex, int, m_playPagePlayableEntitiesCurrentIndex, &MusicPlayState::playPagePlayableEntitiesCurrentIndexChanged)
ONDRIX_SETTER(setIsSkippingToNextSong, bool, m_isSkippingToNextSong, &MusicPlayState::isSkippingToNextSongChanged)
ONDRIX_SETTER(setDeleteSongFromUserPlayQueueAfterPlay, bool, m_deleteSongFromUserPlayQueueAfterPlay, &MusicPlayState::deleteSongFromUserPlayQueueAfterPlayChanged)
ONDRIX_SETTER(setSongPlayabilityCallReturnedError, bool, m_songPlayabilityCallReturnedError, &MusicPlayState::songPlayabilityCallReturnedErrorChanged)
ONDRIX_SETTER(setSongPlayabilityCallErrorMessage, const QString &, m_songPlayabilityCallErrorMessage, &MusicPlayState::songPlayabilityCallErrorMessageChanged)
ONDRIX_SETTER(setNextSongOnQueuePreloaded, bool, m_nextSongOnQueuePreloaded, &MusicPlayState::nextSongOnQueuePreloadedChanged)
ONDRIX_SETTER(setPlayerBackgroundPrimaryColor, const QColor &, m_playerBackgroundPrimaryColor, &MusicPlayState::playerBackgroundPrimaryColorChanged)
ONDRIX_SETTER(setPlayerBgColorSongId, const std::optional<QString> &, m_playerBgColorSongId, nullptr)
ONDRIX_SETTER(setMobileBottomPlayerPositionY, double, m_mobileBottomPlayerPositionY, &MusicPlayState::mobileBottomPlayerPositionYChanged)

#undef ONDRIX_SETTER

void MusicPlayState::setShowBottomPlayer(bool value)
{
    if (m_showBottomPlayer == value)
        return;
    m_showBottomPlayer = value;
    // Needs the new flag already stored, as the visibility readers use it. The visibility signals
    // therefore go out before showBottomPlayerChanged().
    updatePlayerVisibility();
    changed(&MusicPlayState::showBottomPlayerChanged);
}

void MusicPlayState::setCurrentSong(const PlayerQueueItem &item)
{
    // An item without a song clears the current one, so m_hasCurrentSong is true only while
    // m_currentItem has a song.
    if (!item.hasSong()) {
        clearCurrentSong();
        return;
    }
    if (m_hasCurrentSong && m_currentItem == item)
        return;
    m_currentItem = item;
    m_hasCurrentSong = true;
    // Both fields must be set by now, because the visibility depends on there being a current
    // song.
    updatePlayerVisibility();
    changed(&MusicPlayState::currentSongChanged);
}

void MusicPlayState::clearCurrentSong()
{
    if (!m_hasCurrentSong)
        return;
    // The item is emptied along with the flag, so nothing of the last song can still be read from
    // it.
    m_currentItem = PlayerQueueItem();
    m_hasCurrentSong = false;
    updatePlayerVisibility();
    changed(&MusicPlayState::currentSongChanged);
}

void MusicPlayState::setCurrentSongFanned(bool fanned)
{
    // The changed copy goes through setCurrentSong(), which compares and announces it like a new
    // item. With no current song the call is dropped, and the value is not kept for the next song.
    if (m_hasCurrentSong)
        setCurrentSong(m_currentItem.withFanned(fanned));
}

void MusicPlayState::setMobileMobileBottomPlayerDismissedFromView(bool value, bool setDuringNavigation)
{
    // The two flags are compared separately but stored together before any signal, so a slot on
    // either sees both new values. Going from false, false to true, true sends both signals and a
    // single notified().
    const bool fromView = m_dismissedFromView != value;
    const bool duringNavigation = m_dismissedDuringNavigation != setDuringNavigation;
    if (!fromView && !duringNavigation)
        return;
    m_dismissedFromView = value;
    m_dismissedDuringNavigation = setDuringNavigation;
    if (fromView)
        Q_EMIT mobileBottomPlayerDismissedFromViewChanged();
    if (duringNavigation)
        Q_EMIT mobileBottomPlayerDismissedDuringNavigationChanged();
    Q_EMIT notified();
}

void MusicPlayState::setShowingFullScreenPlayerMobile(bool value)
{
    if (m_fullScreenMobile == value)
        return;
    m_fullScreenMobile = value;
    changed(&MusicPlayState::showingFullScreenPlayerMobileChanged);
}

void MusicPlayState::setVisualizerPositionAfterSeek(PlayerDuration value, bool callNotifyListeners)
{
    if (m_visualizerPositionAfterSeek == value)
        return;
    m_visualizerPositionAfterSeek = value;
    // With false, the value is stored without the specific signal or the general one. A later call
    // with the same value ends at the comparison above and does not announce it either.
    if (callNotifyListeners)
        changed(&MusicPlayState::visualizerPositionAfterSeekChanged);
}

void MusicPlayState::setLoadMoreMusicForPlayPageFn(LoadMoreFn fn)
{
    // Callbacks cannot be compared: a new one always counts as a change.
    m_loadMoreMusicForPlayPageFn = std::move(fn);
    changed(nullptr);
}

void MusicPlayState::insertIntoUserPlayQueue(qsizetype index, const PlayerQueueItem &item)
{
    // An index outside the queue is moved to its nearest end: with 3 items, -1 inserts at 0 and 10
    // inserts at 3, after the last. Nothing is compared, so the same item can be queued twice and
    // each call signals.
    m_userPlayQueue.insert(std::clamp<qsizetype>(index, 0, m_userPlayQueue.size()), item);
    changed(&MusicPlayState::userPlayQueueChanged);
}

// ---- pages that hide the floating player ----

void MusicPlayState::addRouteToListOfScreensToHideMobileBottomPlayer(const QString &route)
{
    // A route is held once and adds are not counted: after two adds, a single remove lets the
    // player show on that route again.
    if (m_hidingRoutes.contains(route))
        return;
    m_hidingRoutes.append(route);
    changed(&MusicPlayState::listOfScreensToHideMobileBottomPlayerChanged);
}

void MusicPlayState::removeRouteFromListOfScreensToHideMobileBottomPlayer(const QString &route)
{
    if (m_hidingRoutes.removeAll(route) > 0)
        changed(&MusicPlayState::listOfScreensToHideMobileBottomPlayerChanged);
}

// ---- cover colour ----

std::optional<QColor> MusicPlayState::dominantColorForBackground(const QImage &image)
{
    // The dominant colour is preferred, and the dark vibrant one is used only when there is none.
    // An image that yields neither gives no colour, and the caller falls back to the default.
    const ColorPalette palette = ColorPalette::fromImage(image);
    std::optional<QColor> colour = palette.dominantColor();
    if (!colour)
        colour = palette.darkVibrantColor();
    if (!colour)
        return std::nullopt;
    // A colour that is already dark enough is kept as it is; only a lighter one is darkened.
    return Utils::isColorDarkEnough(*colour) ? *colour : Utils::getDarkerShadeOfColor(*colour, 0.5);
}

// The address is taken by value: the coroutine outlives the call that started it, and a reference
// could dangle after the first co_await.
QCoro::Task<void> MusicPlayState::retrievePlayerSongImageColors(QString imageUrl)
{
    const QString id = currentSongId();
    // The mark stays after a failed download, so the same song is not tried again while it is the
    // one marked.
    if (m_playerBgColorSongId == id)
        co_return;
    // Marked first: calls for the same song during the download do nothing.
    setPlayerBgColorSongId(id);

    std::optional<QColor> colour;
    std::optional<QString> address;
    // An empty URL is passed on as no address, not as an empty string.
    if (!imageUrl.isEmpty())
        address = imageUrl;
    // The song may change during this wait, so no member read earlier can be relied on after it.
    // The object itself stays, as the single instance is not deleted here.
    const std::optional<QString> file = co_await Utils::downloadAndCacheImageAndGetFile(address);
    if (file) {
        const QImage image = co_await Utils::fileToUiImage(*file);
        // A file that cannot be read as an image leaves `colour` empty, as a missing file does,
        // and the default colour is stored below.
        if (!image.isNull())
            colour = dominantColorForBackground(image);
    }
    // Not cancelled by a change of song: each download stores its own colour.
    setPlayerBackgroundPrimaryColor(colour.value_or(defaultPlayerBackgroundColor()));
}

void MusicPlayState::retrievePlayerSongImageColorsFromView(const QString &imageUrl)
{
    // QCoro tasks start at once, so the song is marked before this returns. The colour follows
    // later, through playerBackgroundPrimaryColorChanged() if it differs from the present one.
    FirebaseUtils::runDetached(retrievePlayerSongImageColors(imageUrl), "player cover colour");
}
