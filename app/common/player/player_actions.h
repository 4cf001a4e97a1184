#pragma once
// Every command that decides what the player plays, and the listen records
// the platform charges from.
//
// Play commands build MusicPlayState's active queue (the played entity's
// songs first, then the user play queue) and hand an index of it to
// SharedPlayerFunctions::loadAndPlaySong. The flags isPlayItemFnProcessing,
// isSkippingToNextSong and isMusicPlayEndedFnProcessing of MusicPlayState
// are the only guards between commands that interleave at their awaits.
//
// Listen records (player_listen_records.cpp): a record is opened when a song
// loads, marked on pause and resumption, and closed with the credited
// seconds; a close that cannot be sent is kept per profile in the
// preferences and uploaded when the connection returns.

#include "common/notifiers/music_play_state.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <optional>

enum class SkipDirection { Next, Previous };

class PlayerActions {
public:
    PlayerActions() = delete;

    // ---- play commands ----

    // Plays a "song", "album", "profile", "playlist" or "radio". A song goes
    // in front of the user play queue (alone when that is empty); an entity's
    // songs go in front of the queue, locally at once and on the server.
    // `appendToExistingPlayQueue` puts the songs behind the active queue and
    // plays the first of them. Completes when the first song was handed over.
    static QCoro::Task<void> playItem(QJsonValue entityId, QJsonValue entityJson, QString entityType,
                                      bool appendToExistingPlayQueue = false, bool playImmediately = true,
                                      PlayerDuration songPlayStartSeconds = PlayerDuration(0));
    // Plays a song of an "album", "profile", "playlist" or the "playQueue" at
    // its place in that list; a null songItem plays the list's first song.
    static QCoro::Task<void> playSongOnList(QJsonValue entityId, QJsonValue entityJson, QString entityType,
                                            QJsonValue songItem);
    // Plays a page of entities one after another from `startIndex`; `loadMoreFn` gives a
    // longer list when play nears the end of it.
    static QCoro::Task<void> playPageSongs(PlayPage playableEntities, MusicPlayState::LoadMoreFn loadMoreFn,
                                           QString pageType, int startIndex = 0);
    // Without a song: the play queue's first song, or radio when it is empty.
    static QCoro::Task<void> playOrPauseSong();
    // Previous restarts a song that has played more than 5 whole seconds.
    static QCoro::Task<void> skip(SkipDirection direction);
    // The audio player's end of a song.
    static QCoro::Task<void> musicPlayEnded();
    static QCoro::Task<void> repeatSong();
    static void toggleShuffle();
    static void toggleRepeat();
    // Volume 0 when above 0, else 0.5.
    static void muteUnmute();
    static void clearPlayQueuesAndQueueStates(bool clearActiveQueues = true);
    // The per-song bookkeeping (seek, credited time, listen record) back to its start.
    static void resetPlayStates();
    // What the user's session put in the player beyond the queues (the server
    // play queue, the playing entity, the play page's loader, the cover's
    // colour) back to none, so the next user of the process starts clean.
    static void forgetUserPlayData();
    // The first queue item of the play page's next entity, or none.
    static std::optional<PlayerQueueItem> getFirstSongOnNextPlayableEntityForPlayPage();

    // ---- playability (player_playability.cpp) ----

    // Clears the refusal flag and starts the song-play-data request of `song`.
    static void resetSongPlayabilityStates(const Song &song);
    // A refusal explained by the platform marks the song refused; a failed
    // request lets it play.
    static QCoro::Task<void> getSongPlayabilityData(QString songId);

    // ---- listen records (player_listen_records.cpp) ----

    static QCoro::Task<void> recordListenStart();
    static QCoro::Task<void> recordListenPause();
    static QCoro::Task<void> recordListenResumptionAfterPause();
    // Closes the current listen with its credited whole seconds (none below
    // 1 s); offline or refused, the record goes to the offline store. Reads
    // everything before its first wait.
    static QCoro::Task<void> recordSongListenEnd();
    // True when the platform accepted the record (its new balance is applied).
    static QCoro::Task<bool> recordListenEndViaAPI(QJsonObject record);
    // True when the record (marked offline) was stored.
    static QCoro::Task<bool> recordListenEndToOfflineStorage(QJsonObject record);
    // Sends the stored records in order, one upload at a time (a call during
    // a running upload waits for it); each accepted record is removed from
    // the store as it is accepted, so records stored meanwhile stay. Always false.
    static QCoro::Task<bool> uploadOfflineListenRecordsToAPI();
    static bool offlineListenUploadRunning();
    // The stored records of the logged-in profile (empty when none).
    static QCoro::Task<QJsonArray> getListOfOfflineListens();
    // "offlineListensData-<profile keyword>" ("null" without one).
    static QCoro::Task<std::optional<QString>> getOfflineListensSharedPreferencesKey();
    // A listen end record: "song_id", "seconds", "listen_id", "is_mobile_app",
    // "device_listen_end_time_in_utc".
    static QJsonObject buildListenEndRecord(const QJsonValue &songId, qint64 seconds, const QJsonValue &listenId,
                                            std::chrono::system_clock::time_point endTime);
    // The device's local date and time, ISO-8601 without a zone designator,
    // with milliseconds and, when not zero, microseconds.
    static QString deviceListenEndTimeInUtc(std::chrono::system_clock::time_point time);

    // ---- offline songs ----

    // The queue items to keep for offline play of an entity: a song itself;
    // else, with getFullListViaAPIRequest, all its playable songs from the
    // server; else the songs its listing carries.
    static QCoro::Task<QJsonArray> getListOfSongsToPlayOfflineForAnEntity(QJsonValue entityId, QJsonValue entityJson,
                                                                         QString entityType,
                                                                         bool getFullListViaAPIRequest = false);

private:
    static QCoro::Task<void> setActiveQueueAndPlay(PlayerQueue list, bool playImmediately, PlayerDuration position,
                                                   bool appendToExistingPlayQueue = false,
                                                   std::optional<int> startIndex = std::nullopt);
    static QCoro::Task<void> playSongsOnActiveQueue(bool playImmediately, PlayerDuration position, int index);
    static QCoro::Task<void> playSingleSongItem(QJsonValue songJson, bool playImmediately, PlayerDuration position);
    static QCoro::Task<void> playSongsOnPlayableEntityForPlayPage(int index);
    static QCoro::Task<void> playSongOnListAt(QString songId, PlayerQueue list);
    static void preloadPlayData();
    static QCoro::Task<void> restartSongPlayback();
    static void shuffleUnshuffleActivePlayerQueue();
    static void removeSongThatJustPlayedFromPlaylist();
    static QCoro::Task<void> checkIfSongInUserPlayQueueAndRemove(QString songId);
    static QCoro::Task<void> playItemBody(QJsonValue entityId, QJsonValue entityJson, QString entityType,
                                          bool appendToExistingPlayQueue, bool playImmediately,
                                          PlayerDuration songPlayStartSeconds);
};
