#include "common/notifiers/music_play_state.h"

#include "common/constants/global_constants.h"
#include "common/firebase/firebase_utils.h"
#include "common/notifiers/app_state.h"
#include "common/services/session_hooks.h"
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
    QQmlEngine::setObjectOwnership(s, QQmlEngine::CppOwnership);
    return s;
}

MusicPlayState::MusicPlayState()
{
    // The players' visibility depends on the window's width.
    connect(&AppState::instance(), &AppState::windowSizeChanged, this, &MusicPlayState::notified);

    // What the logout and the player removal do to this state, unless the
    // player has put its own steps in place.
    SessionHooks &hooks = SessionHooks::instance();
    if (!hooks.hideBottomPlayer)
        hooks.hideBottomPlayer = [] { MusicPlayState::instance().setShowBottomPlayer(false); };
    if (!hooks.resetMobileBottomPlayerPosition)
        hooks.resetMobileBottomPlayerPosition = [] {
            MusicPlayState &s = MusicPlayState::instance();
            s.setMobileBottomPlayerPositionY(s.initialMobileBottomPlayerPositionY());
        };
    if (!hooks.clearCurrentSong)
        hooks.clearCurrentSong = [] { MusicPlayState::instance().setCurrentSong(QJsonValue::Null); };
}

// ---- readers ----

bool MusicPlayState::hasCurrentSong() const
{
    return !m_currentSong.isNull() && !m_currentSong.isUndefined();
}

QJsonValue MusicPlayState::currentSongId() const
{
    return m_currentSong.toObject().value(QLatin1String("id"));
}

bool MusicPlayState::hasCoverColor() const
{
    return !Utils::areColorsEqual(m_playerBackgroundPrimaryColor, defaultPlayerBackgroundColor());
}

QVariant MusicPlayState::playPageTypeValue() const
{
    return m_playPageType ? QVariant(*m_playPageType) : QVariant();
}

QVariant MusicPlayState::playEntityTypeValue() const
{
    return m_playEntityType ? QVariant(*m_playEntityType) : QVariant();
}

bool MusicPlayState::showDesktopBottomPlayer() const
{
    return m_showBottomPlayer && hasCurrentSong() && GlobalConstants::isLargeScreen();
}

bool MusicPlayState::showMobileFloatingPlayer() const
{
    return m_showBottomPlayer && hasCurrentSong()
        && AppState::instance().windowSize().width() < GlobalConstants::kLargeScreenMinWidth;
}

bool MusicPlayState::bottomPlayerHiddenOnThisPage(const QString &location, const QStringList &routes)
{
    return routes.contains(location) || GlobalConstants::fixedListOfScreensToHideMobileBottomPlayer().contains(location);
}

bool MusicPlayState::bottomPlayerHiddenOnThisPage() const
{
    return bottomPlayerHiddenOnThisPage(GoRouterLocation::location(AppRouter::current()), m_hidingRoutes);
}

// ---- setters ----

#define ONDRIX_SETTER(Name, Type, member)  \
    void MusicPlayState::Name(Type value)  \
    {                                      \
        member = value;                    \
        Q_EMIT notified();                 \
    }

ONDRIX_SETTER(setShowBottomPlayer, bool, m_showBottomPlayer)
ONDRIX_SETTER(setShowingFullScreenPlayerDesktop, bool, m_fullScreenDesktop)
ONDRIX_SETTER(setIsPlayItemFnProcessing, bool, m_isPlayItemFnProcessing)
ONDRIX_SETTER(setIsLoading, bool, m_isLoading)
ONDRIX_SETTER(setIsPlaying, bool, m_isPlaying)
ONDRIX_SETTER(setIsPlayCompleted, bool, m_isPlayCompleted)
ONDRIX_SETTER(setIsMusicPlayEndedFnProcessing, bool, m_isMusicPlayEndedFnProcessing)
ONDRIX_SETTER(setPlayPageType, std::optional<QString>, m_playPageType)
ONDRIX_SETTER(setOriginalPlayPageType, std::optional<QString>, m_originalPlayPageType)
ONDRIX_SETTER(setPlayEntityId, const QJsonValue &, m_playEntityId)
ONDRIX_SETTER(setPlayEntityType, std::optional<QString>, m_playEntityType)
ONDRIX_SETTER(setOriginalPlayEntityId, const QJsonValue &, m_originalPlayEntityId)
ONDRIX_SETTER(setOriginalPlayEntityType, std::optional<QString>, m_originalPlayEntityType)
ONDRIX_SETTER(setCurrentSong, const QJsonValue &, m_currentSong)
ONDRIX_SETTER(setCurrentSongDuration, PlayerDuration, m_currentSongDuration)
ONDRIX_SETTER(setCurrentVolume, double, m_currentVolume)
ONDRIX_SETTER(setShuffle, bool, m_shuffle)
ONDRIX_SETTER(setRepeat, bool, m_repeat)
ONDRIX_SETTER(setSeekPerformed, bool, m_seekPerformed)
ONDRIX_SETTER(setSongListenStartPosted, bool, m_songListenStartPosted)
ONDRIX_SETTER(setSongListenEndPosted, bool, m_songListenEndPosted)
ONDRIX_SETTER(setListenId, const QJsonValue &, m_listenId)
ONDRIX_SETTER(setListenSongId, const QJsonValue &, m_listenSongId)
ONDRIX_SETTER(setActivePlayerQueue, const QJsonArray &, m_activePlayerQueue)
ONDRIX_SETTER(setUnshuffledPlayerQueue, const QJsonArray &, m_unshuffledPlayerQueue)
ONDRIX_SETTER(setUserPlayQueue, const QJsonArray &, m_userPlayQueue)
ONDRIX_SETTER(setPlayPagePlayableEntitiesList, const QJsonArray &, m_playPagePlayableEntitiesList)
ONDRIX_SETTER(setActivePlayerQueueIndex, int, m_activePlayerQueueIndex)
ONDRIX_SETTER(setActiveQueueNonPlayQueueSongCount, int, m_activeQueueNonPlayQueueSongCount)
ONDRIX_SETTER(setPlayPagePlayableEntitiesCurrentIndex, int, m_playPagePlayableEntitiesCurrentIndex)
ONDRIX_SETTER(setIsSkippingToNextSong, bool, m_isSkippingToNextSong)
ONDRIX_SETTER(setDeleteSongFromUserPlayQueueAfterPlay, bool, m_deleteSongFromUserPlayQueueAfterPlay)
ONDRIX_SETTER(setSongPlayabilityCallReturnedError, bool, m_songPlayabilityCallReturnedError)
ONDRIX_SETTER(setSongPlayabilityCallErrorMessage, const QString &, m_songPlayabilityCallErrorMessage)
ONDRIX_SETTER(setNextSongOnQueuePreloaded, bool, m_nextSongOnQueuePreloaded)
ONDRIX_SETTER(setPlayerBackgroundPrimaryColor, const QColor &, m_playerBackgroundPrimaryColor)
ONDRIX_SETTER(setPlayerBgColorSongId, const QJsonValue &, m_playerBgColorSongId)
ONDRIX_SETTER(setMobileBottomPlayerPositionY, double, m_mobileBottomPlayerPositionY)

#undef ONDRIX_SETTER

void MusicPlayState::setMobileMobileBottomPlayerDismissedFromView(bool value, bool setDuringNavigation)
{
    m_dismissedFromView = value;
    m_dismissedDuringNavigation = setDuringNavigation;
    Q_EMIT notified();
}

void MusicPlayState::setShowingFullScreenPlayerMobile(bool value)
{
    if (m_fullScreenMobile == value)
        return;
    m_fullScreenMobile = value;
    Q_EMIT notified();
}

void MusicPlayState::setVisualizerPositionAfterSeek(PlayerDuration value, bool callNotifyListeners)
{
    m_visualizerPositionAfterSeek = value;
    if (callNotifyListeners)
        Q_EMIT notified();
}

void MusicPlayState::setLoadMoreMusicForPlayPageFn(LoadMoreFn fn)
{
    m_loadMoreMusicForPlayPageFn = std::move(fn);
    Q_EMIT notified();
}

void MusicPlayState::insertIntoUserPlayQueueWithoutNotice(qsizetype index, const QJsonValue &item)
{
    m_userPlayQueue.insert(std::clamp<qsizetype>(index, 0, m_userPlayQueue.size()), item);
}

// ---- pages that hide the floating player ----

void MusicPlayState::addRouteToListOfScreensToHideMobileBottomPlayer(const QString &route)
{
    if (m_hidingRoutes.contains(route))
        return;
    m_hidingRoutes.append(route);
    Q_EMIT notified();
}

void MusicPlayState::removeRouteFromListOfScreensToHideMobileBottomPlayer(const QString &route)
{
    if (m_hidingRoutes.removeAll(route) > 0)
        Q_EMIT notified();
}

// ---- cover colour ----

std::optional<QColor> MusicPlayState::dominantColorForBackground(const QImage &image)
{
    const ColorPalette palette = ColorPalette::fromImage(image);
    std::optional<QColor> colour = palette.dominantColor();
    if (!colour)
        colour = palette.darkVibrantColor();
    if (!colour)
        return std::nullopt;
    return Utils::isColorDarkEnough(*colour) ? *colour : Utils::getDarkerShadeOfColor(*colour, 0.5);
}

QCoro::Task<void> MusicPlayState::retrievePlayerSongImageColors(QString imageUrl)
{
    const QJsonValue id = currentSongId();
    if (m_playerBgColorSongId == id)
        co_return;
    // Marked first: calls for the same song during the download do nothing.
    setPlayerBgColorSongId(id);

    std::optional<QColor> colour;
    std::optional<QString> address;
    if (!imageUrl.isEmpty())
        address = imageUrl;
    const std::optional<QString> file = co_await Utils::downloadAndCacheImageAndGetFile(address);
    if (file) {
        const QImage image = co_await Utils::fileToUiImage(*file);
        if (!image.isNull())
            colour = dominantColorForBackground(image);
    }
    // Not cancelled by a change of song: each download stores its own colour.
    setPlayerBackgroundPrimaryColor(colour.value_or(defaultPlayerBackgroundColor()));
}

void MusicPlayState::retrievePlayerSongImageColorsFromView(const QString &imageUrl)
{
    FirebaseUtils::runDetached(retrievePlayerSongImageColors(imageUrl), "player cover colour");
}
