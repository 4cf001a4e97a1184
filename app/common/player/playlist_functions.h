#pragma once
// The user's server play queue and the playable songs of albums, profiles,
// playlists and radio. Results go to MusicPlayState; nothing is kept here.
//
// Requests are made only while AppState says the device is online; offline,
// an operation gives its empty result at once and reports nothing. The
// server keeps the queue oldest first; the player shows it newest first.

#include "common/models/player_queue_item.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <QCoroTask>

#include <optional>

// The songs an entity operation gives.
struct SongsToPlay {
    // The songs, or, when the entity was added to the play queue, the updated
    // user play queue (the entity's songs first).
    PlayerQueue songs;
    // How many of them are the entity's songs.
    int count = 0;
    // `songs` holds every playable song of the entity.
    bool allSongsIncluded = false;
};

class PlaylistFunctions {
public:
    PlaylistFunctions() = delete;

    // The play queue, newest first. From the state cache: MusicPlayState's
    // user play queue as it is. Otherwise fetched: stored as the user play
    // queue and returned; on a failed fetch (or offline) the stored queue is
    // kept and an empty list returned, with nothing shown.
    static QCoro::Task<PlayerQueue> getPlayQueue(bool retrieveFromStateCache = false);
    // The same fetch; none when it failed (or offline).
    static QCoro::Task<std::optional<PlayerQueue>> fetchPlayQueue();
    // Fetches the queue again and stores it; a failed fetch stores an empty one.
    static QCoro::Task<void> refreshUserPlayQueue();

    // "songs" of the playable-songs request, as queue items; empty on
    // failure or offline.
    static QCoro::Task<PlayerQueue> getPlayableAlbumSongs(QJsonValue albumId);
    static QCoro::Task<PlayerQueue> getPlayableProfileSongs(QJsonValue profileId);
    static QCoro::Task<PlayerQueue> getPlayablePlaylistSongs(QJsonValue playlistId);
    static QCoro::Task<PlayerQueue> getPlayableRadioSongs();
    // The playable songs of "album", "profile" or "playlist"; empty otherwise.
    static QCoro::Task<PlayerQueue> getPlayableEntitySongs(QString entityType, QJsonValue entityId);

    // The songs to play of an entity: those its listing carried when they are
    // all of them (or when the state cache may stand in for the server and it
    // carried some: the rest are then loaded in the background), otherwise the
    // server's. With addToPlayQueue the entity also goes to the front of the
    // play queue, locally at once and on the server in the background.
    static QCoro::Task<SongsToPlay> getAlbumSongsOrAddToPlayQueue(QJsonValue entityId, bool addToPlayQueue,
                                                                  bool allSongsIncluded, PlayerQueue entitySongs,
                                                                  bool useStateCache);
    static QCoro::Task<SongsToPlay> getProfileSongsOrAddToPlayQueue(QJsonValue entityId, bool addToPlayQueue,
                                                                    bool allSongsIncluded, PlayerQueue entitySongs,
                                                                    bool useStateCache);
    static QCoro::Task<SongsToPlay> getPlaylistSongsOrAddToPlayQueue(QJsonValue entityId, bool addToPlayQueue,
                                                                     bool allSongsIncluded, PlayerQueue entitySongs,
                                                                     bool useStateCache);
    static QCoro::Task<SongsToPlay> getEntitySongsOrAddToPlayQueue(QString entityType, QJsonValue entityId,
                                                                   bool addToPlayQueue, bool allSongsIncluded,
                                                                   PlayerQueue entitySongs, bool useStateCache);

    // Completes an active queue that holds only part of the entity's songs;
    // the loaded song plays on at its place in the full list.
    static QCoro::Task<void> lazyLoadAdditionalEntitySongs(QJsonValue entityId, QString entityType);

    // Every playable song of the entity from the server, as queue items,
    // without touching the play queue; radio gives a radio batch.
    static QCoro::Task<PlayerQueue> getAllPlayableSongsForEntity(QJsonValue entityId, QString entityType);

    // A new list whose elements are queue items: those with "entity" as they
    // are, every other element x as {"entity": x}. Not a list: empty.
    static QJsonArray normalizeSongsToPlay(const QJsonValue &list);
    // The entity "id" of a queue item; undefined without one.
    static QJsonValue entityIdOf(const QJsonValue &queueItem);
    // Ids compare as text (5, 5.0 and "5" are one song).
    static bool isSongInPlayQueue(const QJsonValue &songId, const PlayerQueue &playQueue);
    // True for an empty id list.
    static bool areAllSongsInPlayQueue(const QJsonArray &songIds, const PlayerQueue &playQueue);

    // A new list in shuffled order. Every position but the last holds a song
    // that did not start there: a Fisher-Yates shuffle, then a pass that
    // swaps each song still in its own place with its successor ([a, b]
    // always gives [b, a]).
    template<typename List>
    static List shuffle(const List &list)
    {
        List result;
        for (int index : shuffledOrder(int(list.size())))
            result.append(list.at(index));
        return result;
    }
    // The order behind shuffle: a permutation of 0 .. n - 1.
    static QList<int> shuffledOrder(int n);

private:
    static QCoro::Task<void> addEntityToPlayQueueAndUpdateQueueOrdering(QJsonValue entityId, QString type,
                                                                        PlayerQueue songs, bool allSongsIncluded,
                                                                        bool useStateCache,
                                                                        bool isRerunOfAsynchronousCall);
    static QCoro::Task<void> addEntityToPlayQueue(QJsonValue entityId, QString type, PlayerQueue songs,
                                                  bool useStateCache);
    static QCoro::Task<void> updatePlayQueueOrdering(PlayerQueue songs, bool allSongsIncluded, bool useStateCache);
    static QCoro::Task<void> lazyLoadAdditionalEntitySongsFromLatestPlayQueue();
    static void updatePlayerQueue(int index, const PlayerQueue &newQueue, const PlayerQueue &unshuffled);
};
