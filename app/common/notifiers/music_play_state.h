#pragma once
// Everything the player knows: the loaded song, the queues and where play is
// in them, the play page, shuffle and repeat, the volume, the bookkeeping of
// the current listen, the visibility of the players, the cover colour of the
// current song and the pages that hide the floating player. One instance per
// process, made on first use, never freed.
//
// Setters store and, only when the value changed, send the property's own
// signal and `notified()` at once. The few fields without a setter (credited time, last
// position, seek target, last position sent over the socket) are written by
// their owners with the ...WithoutNotice writers: the position handler runs
// on every report and must not rebuild every view each time.
//
// Queues are lists of typed queue items (PlayerQueueItem: the song and the
// item's map as it came); the loaded song is the item it was loaded from.
// Song, entity and listen ids are text (5, 5.0 and "5" are one id); the play
// page is its typed entities. Lists are values here: a writer that changes a
// queue stores the changed list.

#include "common/models/player_values.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

class QImage;
class QQmlEngine;
class QJSEngine;

// Player durations carry microseconds.
using PlayerDuration = std::chrono::microseconds;

namespace PlayerTime {
// The duration's whole seconds, truncated.
inline qint64 wholeSeconds(PlayerDuration d) { return d.count() / 1000000; }
// Its milliseconds, truncated.
inline qint64 milliseconds(PlayerDuration d) { return d.count() / 1000; }
inline PlayerDuration fromMilliseconds(qint64 ms) { return PlayerDuration(ms * 1000); }
inline PlayerDuration fromSeconds(qint64 s) { return PlayerDuration(s * 1000000); }
} // namespace PlayerTime

class MusicPlayState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Visibility of the players.
    Q_PROPERTY(bool showBottomPlayer READ showBottomPlayer NOTIFY showBottomPlayerChanged)
    Q_PROPERTY(bool showDesktopBottomPlayer READ showDesktopBottomPlayer NOTIFY showDesktopBottomPlayerChanged)
    Q_PROPERTY(bool showMobileFloatingPlayer READ showMobileFloatingPlayer NOTIFY showMobileFloatingPlayerChanged)
    Q_PROPERTY(bool mobileBottomPlayerDismissedFromView READ mobileBottomPlayerDismissedFromView NOTIFY mobileBottomPlayerDismissedFromViewChanged)
    Q_PROPERTY(bool mobileBottomPlayerDismissedDuringNavigation READ mobileBottomPlayerDismissedDuringNavigation NOTIFY mobileBottomPlayerDismissedDuringNavigationChanged)
    Q_PROPERTY(bool showingFullScreenPlayerMobile READ showingFullScreenPlayerMobile NOTIFY showingFullScreenPlayerMobileChanged)
    Q_PROPERTY(bool showingFullScreenPlayerDesktop READ showingFullScreenPlayerDesktop NOTIFY showingFullScreenPlayerDesktopChanged)
    Q_PROPERTY(double mobileBottomPlayerPositionY READ mobileBottomPlayerPositionY NOTIFY mobileBottomPlayerPositionYChanged)
    Q_PROPERTY(double initialMobileBottomPlayerPositionY READ initialMobileBottomPlayerPositionY CONSTANT)
    Q_PROPERTY(QStringList listOfScreensToHideMobileBottomPlayer READ listOfScreensToHideMobileBottomPlayer NOTIFY listOfScreensToHideMobileBottomPlayerChanged)
    // The loaded song and how it plays.
    Q_PROPERTY(Song currentSong READ currentSong NOTIFY currentSongChanged)
    Q_PROPERTY(bool hasCurrentSong READ hasCurrentSong NOTIFY currentSongChanged)
    Q_PROPERTY(bool isPlayItemFnProcessing READ isPlayItemFnProcessing NOTIFY isPlayItemFnProcessingChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY isPlayingChanged)
    Q_PROPERTY(bool isPlayCompleted READ isPlayCompleted NOTIFY isPlayCompletedChanged)
    Q_PROPERTY(double currentVolume READ currentVolume NOTIFY currentVolumeChanged)
    Q_PROPERTY(bool shuffle READ shuffle NOTIFY shuffleChanged)
    Q_PROPERTY(bool repeat READ repeat NOTIFY repeatChanged)
    Q_PROPERTY(qint64 visualizerPositionAfterSeekMs READ visualizerPositionAfterSeekMs NOTIFY visualizerPositionAfterSeekChanged)
    // What plays: the play page and where play is in the queue (the entity,
    // the queues and the listen's id are read from C++ only).
    // "" outside a play page.
    Q_PROPERTY(QString playPageType READ playPageTypeText NOTIFY playPageTypeChanged)
    Q_PROPERTY(int activePlayerQueueIndex READ activePlayerQueueIndex NOTIFY activePlayerQueueIndexChanged)
    Q_PROPERTY(int activeQueueNonPlayQueueSongCount READ activeQueueNonPlayQueueSongCount NOTIFY activeQueueNonPlayQueueSongCountChanged)
    Q_PROPERTY(int playPagePlayableEntitiesCurrentIndex READ playPagePlayableEntitiesCurrentIndex NOTIFY playPagePlayableEntitiesCurrentIndexChanged)
    Q_PROPERTY(bool isSkippingToNextSong READ isSkippingToNextSong NOTIFY isSkippingToNextSongChanged)
    Q_PROPERTY(bool deleteSongFromUserPlayQueueAfterPlay READ deleteSongFromUserPlayQueueAfterPlay NOTIFY deleteSongFromUserPlayQueueAfterPlayChanged)
    // Listen bookkeeping and playability.
    Q_PROPERTY(bool songPlayabilityCallReturnedError READ songPlayabilityCallReturnedError NOTIFY songPlayabilityCallReturnedErrorChanged)
    Q_PROPERTY(QString songPlayabilityCallErrorMessage READ songPlayabilityCallErrorMessage NOTIFY songPlayabilityCallErrorMessageChanged)
    Q_PROPERTY(bool nextSongOnQueuePreloaded READ nextSongOnQueuePreloaded NOTIFY nextSongOnQueuePreloadedChanged)
    // Cover colour.
    Q_PROPERTY(QColor defaultPlayerBackgroundColor READ defaultPlayerBackgroundColor CONSTANT)
    Q_PROPERTY(QColor playerBackgroundPrimaryColor READ playerBackgroundPrimaryColor NOTIFY playerBackgroundPrimaryColorChanged)
    Q_PROPERTY(bool hasCoverColor READ hasCoverColor NOTIFY playerBackgroundPrimaryColorChanged)

public:
    // The page callback that returns a longer list of play-page entities.
    using LoadMoreFn = std::function<QCoro::Task<PlayPage>()>;

    static MusicPlayState &instance();
    static MusicPlayState *create(QQmlEngine *, QJSEngine *);

    // ---- readers ----
    bool showBottomPlayer() const { return m_showBottomPlayer; }
    bool mobileBottomPlayerDismissedFromView() const { return m_dismissedFromView; }
    bool dismissedDuringNavigation() const { return m_dismissedDuringNavigation; }
    bool mobileBottomPlayerDismissedDuringNavigation() const { return m_dismissedDuringNavigation; }
    bool showingFullScreenPlayerMobile() const { return m_fullScreenMobile; }
    bool showingFullScreenPlayerDesktop() const { return m_fullScreenDesktop; }
    bool isPlayItemFnProcessing() const { return m_isPlayItemFnProcessing; }
    bool isLoading() const { return m_isLoading; }
    bool isPlaying() const { return m_isPlaying; }
    bool isPlayCompleted() const { return m_isPlayCompleted; }
    bool isMusicPlayEndedFnProcessing() const { return m_isMusicPlayEndedFnProcessing; }
    std::optional<QString> playPageType() const { return m_playPageType; }
    std::optional<QString> originalPlayPageType() const { return m_originalPlayPageType; }
    // "" while no entity (or the user play queue) plays.
    QString playEntityId() const { return m_playEntityId; }
    std::optional<QString> playEntityType() const { return m_playEntityType; }
    QString originalPlayEntityId() const { return m_originalPlayEntityId; }
    std::optional<QString> originalPlayEntityType() const { return m_originalPlayEntityType; }
    // An empty song while none is loaded.
    const Song &currentSong() const { return m_currentItem.song; }
    bool hasCurrentSong() const { return m_hasCurrentSong; }
    // The queue item the song was loaded from (its map as it came goes on
    // to the media sheets and the records sent back to the platform); an
    // empty item without a song.
    const PlayerQueueItem &currentItem() const { return m_currentItem; }
    // "" without a song.
    QString currentSongId() const { return m_currentItem.song.id; }
    double currentVolume() const { return m_currentVolume; }
    bool shuffle() const { return m_shuffle; }
    bool repeat() const { return m_repeat; }
    PlayerDuration currentSongDuration() const { return m_currentSongDuration; }
    PlayerDuration listenedDuration() const { return m_listenedDuration; }
    bool seekPerformed() const { return m_seekPerformed; }
    PlayerDuration lastPlayerPosition() const { return m_lastPlayerPosition; }
    PlayerDuration seekTargetPosition() const { return m_seekTargetPosition; }
    // A seek whose target the position handler has not used yet (a target of
    // 0 is a target too).
    bool seekTargetPending() const { return m_seekTargetPending; }
    PlayerDuration visualizerPositionAfterSeek() const { return m_visualizerPositionAfterSeek; }
    qint64 visualizerPositionAfterSeekMs() const { return PlayerTime::milliseconds(m_visualizerPositionAfterSeek); }
    bool songListenStartPosted() const { return m_songListenStartPosted; }
    // Empty while no listen record is open.
    const ListenId &listenId() const { return m_listenId; }
    // The song the open listen record is for; "" when none.
    QString listenSongId() const { return m_listenSongId; }
    bool songListenEndPosted() const { return m_songListenEndPosted; }
    PlayerDuration lastWebSocketSentPosition() const { return m_lastWebSocketSentPosition; }
    const PlayerQueue &activePlayerQueue() const { return m_activePlayerQueue; }
    const PlayerQueue &unshuffledPlayerQueue() const { return m_unshuffledPlayerQueue; }
    int activePlayerQueueIndex() const { return m_activePlayerQueueIndex; }
    int activeQueueNonPlayQueueSongCount() const { return m_activeQueueNonPlayQueueSongCount; }
    const PlayPage &playPagePlayableEntitiesList() const { return m_playPagePlayableEntitiesList; }
    int playPagePlayableEntitiesCurrentIndex() const { return m_playPagePlayableEntitiesCurrentIndex; }
    bool isSkippingToNextSong() const { return m_isSkippingToNextSong; }
    const PlayerQueue &userPlayQueue() const { return m_userPlayQueue; }
    bool deleteSongFromUserPlayQueueAfterPlay() const { return m_deleteSongFromUserPlayQueueAfterPlay; }
    bool songPlayabilityCallReturnedError() const { return m_songPlayabilityCallReturnedError; }
    QString songPlayabilityCallErrorMessage() const { return m_songPlayabilityCallErrorMessage; }
    bool nextSongOnQueuePreloaded() const { return m_nextSongOnQueuePreloaded; }
    static QColor defaultPlayerBackgroundColor() { return QColor::fromRgba(0xFFD4024A); }
    QColor playerBackgroundPrimaryColor() const { return m_playerBackgroundPrimaryColor; }
    // The players treat the default colour as no cover colour.
    bool hasCoverColor() const;
    // The song whose cover gave the colour; none before any.
    std::optional<QString> playerBgColorSongId() const { return m_playerBgColorSongId; }
    QStringList listOfScreensToHideMobileBottomPlayer() const { return m_hidingRoutes; }
    // Distance of the floating player's bottom edge above the page's bottom.
    double mobileBottomPlayerPositionY() const { return m_mobileBottomPlayerPositionY; }
    double initialMobileBottomPlayerPositionY() const { return 0.0; }
    const LoadMoreFn &loadMoreMusicForPlayPageFn() const { return m_loadMoreMusicForPlayPageFn; }

    // For views: the play page's type, "" outside one.
    QString playPageTypeText() const { return m_playPageType.value_or(QString()); }

    // ---- derived ----
    // A song is loaded and may show, on a window of the desktop layout.
    bool showDesktopBottomPlayer() const;
    // The same on a window narrower than the desktop layout.
    bool showMobileFloatingPlayer() const;
    // The location is one of `routes` or of the fixed list of pages that never
    // show the floating player.
    static bool bottomPlayerHiddenOnThisPage(const QString &location, const QStringList &routes);
    // The same for the router's current location and this state's own list.
    Q_INVOKABLE bool bottomPlayerHiddenOnThisPage() const;

    // ---- setters: store and notify at once ----
    Q_INVOKABLE void setShowBottomPlayer(bool value);
    Q_INVOKABLE void setMobileMobileBottomPlayerDismissedFromView(bool value, bool setDuringNavigation = false);
    Q_INVOKABLE void setShowingFullScreenPlayerMobile(bool value);
    Q_INVOKABLE void setShowingFullScreenPlayerDesktop(bool value);
    void setIsPlayItemFnProcessing(bool value);
    void setIsLoading(bool value);
    void setIsPlaying(bool value);
    void setIsPlayCompleted(bool value);
    void setIsMusicPlayEndedFnProcessing(bool value);
    void setPlayPageType(std::optional<QString> value);
    void setOriginalPlayPageType(std::optional<QString> value);
    void setPlayEntityId(const QString &value);
    void setPlayEntityType(std::optional<QString> value);
    void setOriginalPlayEntityId(const QString &value);
    void setOriginalPlayEntityType(std::optional<QString> value);
    void setCurrentSong(const PlayerQueueItem &item);
    // The song of its own map (read once here).
    void setCurrentSong(const QJsonObject &song) { setCurrentSong(PlayerQueueItem::ofSong(song)); }
    void clearCurrentSong();
    // The loaded song's like flag, in the song and its map.
    void setCurrentSongFanned(bool fanned);
    void setCurrentSongDuration(PlayerDuration value);
    void setCurrentVolume(double value);
    void setShuffle(bool value);
    void setRepeat(bool value);
    void setSeekPerformed(bool value);
    // Notifies only when asked to (the seek itself announces it; the
    // position handler stores it silently).
    void setVisualizerPositionAfterSeek(PlayerDuration value, bool callNotifyListeners = false);
    void setSongListenStartPosted(bool value);
    void setSongListenEndPosted(bool value);
    void setListenId(const ListenId &value);
    void setListenSongId(const QString &value);
    void setActivePlayerQueue(const PlayerQueue &value);
    void setUnshuffledPlayerQueue(const PlayerQueue &value);
    void setUserPlayQueue(const PlayerQueue &value);
    void setPlayPagePlayableEntitiesList(const PlayPage &value);
    void setActivePlayerQueueIndex(int value);
    void setActiveQueueNonPlayQueueSongCount(int value);
    void setPlayPagePlayableEntitiesCurrentIndex(int value);
    void setIsSkippingToNextSong(bool value);
    void setDeleteSongFromUserPlayQueueAfterPlay(bool value);
    void setSongPlayabilityCallReturnedError(bool value);
    void setSongPlayabilityCallErrorMessage(const QString &value);
    void setNextSongOnQueuePreloaded(bool value);
    void setPlayerBackgroundPrimaryColor(const QColor &value);
    void setPlayerBgColorSongId(const std::optional<QString> &value);
    Q_INVOKABLE void setMobileBottomPlayerPositionY(double value);
    void setLoadMoreMusicForPlayPageFn(LoadMoreFn fn);

    // ---- written directly, without a notice ----
    void setListenedDurationWithoutNotice(PlayerDuration value) { m_listenedDuration = value; }
    void setLastPlayerPositionWithoutNotice(PlayerDuration value) { m_lastPlayerPosition = value; }
    void setSeekTargetPositionWithoutNotice(PlayerDuration value) { m_seekTargetPosition = value; }
    void setSeekTargetPendingWithoutNotice(bool value) { m_seekTargetPending = value; }
    void setLastWebSocketSentPositionWithoutNotice(PlayerDuration value) { m_lastWebSocketSentPosition = value; }
    void setVisualizerPositionAfterSeekWithoutNotice(PlayerDuration value) { m_visualizerPositionAfterSeek = value; }
    // A song put at `index` of the user play queue (a play of one song in
    // front of the queue).
    void insertIntoUserPlayQueue(qsizetype index, const PlayerQueueItem &item);

    // ---- pages that hide the floating player ----
    Q_INVOKABLE void addRouteToListOfScreensToHideMobileBottomPlayer(const QString &route);
    Q_INVOKABLE void removeRouteFromListOfScreensToHideMobileBottomPlayer(const QString &route);

    // ---- cover colour ----
    // Takes the background colour from the current song's cover, once per
    // song: the song is marked before the download, so repeated calls during
    // it do nothing. A cover that cannot be had gives the default colour.
    QCoro::Task<void> retrievePlayerSongImageColors(QString imageUrl);
    // The same, started from a view.
    Q_INVOKABLE void retrievePlayerSongImageColorsFromView(const QString &imageUrl);
    // The colour a cover gives: its dominant colour (or, without one, its
    // dark-vibrant colour), darkened by half unless it is dark enough; none
    // for an image without usable colours.
    static std::optional<QColor> dominantColorForBackground(const QImage &image);

Q_SIGNALS:
    // After any change of any field, for views that redraw from the whole
    // state; each property also has its own signal. Neither is sent when a
    // setter is given the value it holds.
    void notified();
    void showBottomPlayerChanged();
    void showDesktopBottomPlayerChanged();
    void showMobileFloatingPlayerChanged();
    void mobileBottomPlayerDismissedFromViewChanged();
    void mobileBottomPlayerDismissedDuringNavigationChanged();
    void showingFullScreenPlayerMobileChanged();
    void showingFullScreenPlayerDesktopChanged();
    void mobileBottomPlayerPositionYChanged();
    void listOfScreensToHideMobileBottomPlayerChanged();
    void currentSongChanged();
    void isPlayItemFnProcessingChanged();
    void isLoadingChanged();
    void isPlayingChanged();
    void isPlayCompletedChanged();
    void currentVolumeChanged();
    void shuffleChanged();
    void repeatChanged();
    void currentSongDurationChanged();
    void visualizerPositionAfterSeekChanged();
    void playPageTypeChanged();
    void playEntityTypeChanged();
    void playEntityIdChanged();
    void activePlayerQueueChanged();
    void activePlayerQueueIndexChanged();
    void activeQueueNonPlayQueueSongCountChanged();
    void userPlayQueueChanged();
    void playPagePlayableEntitiesListChanged();
    void playPagePlayableEntitiesCurrentIndexChanged();
    void isSkippingToNextSongChanged();
    void deleteSongFromUserPlayQueueAfterPlayChanged();
    void listenIdChanged();
    void songPlayabilityCallReturnedErrorChanged();
    void songPlayabilityCallErrorMessageChanged();
    void nextSongOnQueuePreloadedChanged();
    void playerBackgroundPrimaryColorChanged();

private:
    MusicPlayState();
    // Sends `signal` and the general notice.
    void changed(void (MusicPlayState::*signal)());
    // The players' visibility follows the song, the flag and the window.
    void updatePlayerVisibility();

    bool m_showBottomPlayer = false;
    bool m_dismissedFromView = false;
    bool m_dismissedDuringNavigation = false;
    bool m_fullScreenMobile = false;
    bool m_fullScreenDesktop = false;
    bool m_isPlayItemFnProcessing = false;
    bool m_isLoading = false;
    bool m_isPlaying = false;
    bool m_isPlayCompleted = false;
    bool m_isMusicPlayEndedFnProcessing = false;
    std::optional<QString> m_playPageType;
    std::optional<QString> m_originalPlayPageType;
    QString m_playEntityId;
    std::optional<QString> m_playEntityType;
    QString m_originalPlayEntityId;
    std::optional<QString> m_originalPlayEntityType;
    PlayerQueueItem m_currentItem;
    bool m_hasCurrentSong = false;
    double m_currentVolume = 0.0;
    bool m_shuffle = false;
    bool m_repeat = false;
    PlayerDuration m_currentSongDuration{0};
    PlayerDuration m_listenedDuration{0};
    bool m_seekPerformed = false;
    PlayerDuration m_lastPlayerPosition{0};
    PlayerDuration m_seekTargetPosition{0};
    bool m_seekTargetPending = false;
    PlayerDuration m_visualizerPositionAfterSeek{0};
    bool m_songListenStartPosted = false;
    ListenId m_listenId;
    QString m_listenSongId;
    bool m_songListenEndPosted = false;
    PlayerDuration m_lastWebSocketSentPosition{0};
    PlayerQueue m_activePlayerQueue;
    PlayerQueue m_unshuffledPlayerQueue;
    int m_activePlayerQueueIndex = 0;
    int m_activeQueueNonPlayQueueSongCount = 0;
    PlayPage m_playPagePlayableEntitiesList;
    int m_playPagePlayableEntitiesCurrentIndex = 0;
    bool m_isSkippingToNextSong = false;
    PlayerQueue m_userPlayQueue;
    bool m_deleteSongFromUserPlayQueueAfterPlay = false;
    bool m_songPlayabilityCallReturnedError = false;
    QString m_songPlayabilityCallErrorMessage;
    bool m_nextSongOnQueuePreloaded = false;
    QColor m_playerBackgroundPrimaryColor = defaultPlayerBackgroundColor();
    std::optional<QString> m_playerBgColorSongId;
    QStringList m_hidingRoutes;
    double m_mobileBottomPlayerPositionY = 0.0;
    LoadMoreFn m_loadMoreMusicForPlayPageFn;
    bool m_showDesktopBottomPlayer = false;
    bool m_showMobileFloatingPlayer = false;
};
