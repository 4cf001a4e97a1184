/*
 * Fetches the user's server play queue and the playable songs of an entity, and merges them into
 * the lists MusicPlayState holds. Fetches go through playableSongs or fetchPlayQueue, which check
 * for a connection first and turn a failure into an empty or absent result. Playing an entity
 * starts in getEntitySongsOrAddToPlayQueue, which uses the songs at hand or fetches them, then
 * either updates the user play queue or starts a background load that completes the active queue.
 * An update from the state cache runs twice, first on the local queue and then, detached, against
 * the server. The background loads write the active queue through updatePlayerQueue.
 */
#include "common/player/playlist_functions.h"

#include "common/firebase/firebase_utils.h"
#include "common/models/json_fields.h"
#include "common/notifiers/app_state.h"
#include "common/notifiers/music_play_state.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/services/session_state.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>

#include <utility>

namespace {

const QLatin1String kQueueItemEntity("entity");

bool online() { return AppState::instance().deviceHasInternetConnection(); }

// The items of the half-open range [from, to), clamped to the list: for 5 items, -1 to 9 gives all
// five and 3 to 3 gives none.
PlayerQueue slice(const PlayerQueue &list, qsizetype from, qsizetype to)
{
    from = std::max<qsizetype>(0, from);
    to = std::min(to, list.size());
    // The test also keeps a negative length away from mid(), which would read it as "up to the
    // end".
    return from < to ? list.mid(from, to - from) : PlayerQueue();
}

// The song id of the active queue's current item; "" outside the queue.
QString currentQueueSongId()
{
    const MusicPlayState &state = MusicPlayState::instance();
    const PlayerQueue &active = state.activePlayerQueue();
    const int index = state.activePlayerQueueIndex();
    // The index can be out of range, as with an empty queue, and at() needs a valid one.
    if (index < 0 || index >= active.size())
        return QString();
    return active.at(index).id();
}

// `items` shuffled, with the item of `currentId` (when among them) put first.
PlayerQueue shuffledWithCurrentFirst(const PlayerQueue &items, const QString &currentId)
{
    PlayerQueue others;
    std::optional<PlayerQueueItem> current;
    for (const PlayerQueueItem &item : items) {
        // The current item stays out of the shuffle, so its place at the front is certain. Further
        // items with the same id are dropped, which can make the result shorter than the input:
        // [a, b, c, b] with b current leaves [a, c] to shuffle and gives [b, c, a].
        if (!currentId.isEmpty() && item.id() == currentId) {
            if (!current)
                current = item;
            continue;
        }
        others.append(item);
    }
    PlayerQueue result = PlaylistFunctions::shuffle(others);
    if (current)
        result.prepend(*current);
    return result;
}

// Gives the address and stores the name of its id parameter in `param`. For any other type the
// address is empty and `param` is left as it was, so callers test the address before using either.
QString playableSongsEndpoint(const QString &type, QString *param)
{
    if (type == QLatin1String("album")) {
        *param = QStringLiteral("albumid");
        return PlayerEndpoints::getPlayableAlbumSongs();
    }
    if (type == QLatin1String("profile")) {
        *param = QStringLiteral("profileid");
        return PlayerEndpoints::getPlayableProfileSongs();
    }
    if (type == QLatin1String("playlist")) {
        *param = QStringLiteral("playlistid");
        return PlayerEndpoints::getPlayablePlaylistSongs();
    }
    return {};
}

// The arguments are taken by value because the coroutine outlives the call: the wrappers below
// return its task at once, and their temporaries are gone by the time the reply comes. Offline, a
// failed request and an entity without songs all give the same empty list.
QCoro::Task<PlayerQueue> playableSongs(QString url, std::optional<ApiMap> params)
{
    if (!online())
        co_return PlayerQueue();
    const ApiReply reply(co_await APIService::getRequest(url, true, std::move(params)));
    if (!reply.success())
        co_return PlayerQueue();
    co_return PlayableSongsReply::fromJson(reply.map()).songs;
}

} // namespace

// ---- the play queue ----

QCoro::Task<std::optional<PlayerQueue>> PlaylistFunctions::fetchPlayQueue()
{
    if (!online())
        co_return std::nullopt;
    const ApiReply reply(co_await APIService::getRequest(PlaylistEndpoints::getPlayQueue()));
    // A failed fetch reports nothing: the callers give their empty queue.
    if (!reply.success())
        co_return std::nullopt;
    // The queue holds the entries in the reverse of the reply's order.
    PlayerQueue queue = PlayQueueReply::fromJson(reply.map()).songs;
    // The reversal comes before the store, so the stored and the returned queue have the same
    // order: a reply of [a, b, c] becomes [c, b, a].
    std::reverse(queue.begin(), queue.end());
    // Reached only after a successful reply. A successful reply without songs does empty the
    // stored queue, while a failure leaves it alone.
    MusicPlayState::instance().setUserPlayQueue(queue);
    co_return queue;
}

QCoro::Task<PlayerQueue> PlaylistFunctions::getPlayQueue(bool retrieveFromStateCache)
{
    if (retrieveFromStateCache)
        co_return MusicPlayState::instance().userPlayQueue();
    const std::optional<PlayerQueue> fetched = co_await fetchPlayQueue();
    // Here a failed fetch and an empty server queue become the same empty list; a caller that must
    // tell them apart uses fetchPlayQueue.
    co_return fetched.value_or(PlayerQueue());
}

// On success the fetch has already stored the queue and the same list is stored again. On failure
// the fetch stores nothing, and it is this second store that clears the queue.
QCoro::Task<void> PlaylistFunctions::refreshUserPlayQueue()
{
    // A failed or offline fetch leaves the queue empty until a good one lands.
    MusicPlayState::instance().setUserPlayQueue(co_await getPlayQueue());
}

// ---- playable songs ----

QCoro::Task<PlayerQueue> PlaylistFunctions::getPlayableAlbumSongs(QJsonValue albumId)
{
    return playableSongs(PlayerEndpoints::getPlayableAlbumSongs(), ApiMap{{QStringLiteral("albumid"), ApiValue(albumId)}});
}

QCoro::Task<PlayerQueue> PlaylistFunctions::getPlayableProfileSongs(QJsonValue profileId)
{
    return playableSongs(PlayerEndpoints::getPlayableProfileSongs(),
                         ApiMap{{QStringLiteral("profileid"), ApiValue(profileId)}});
}

QCoro::Task<PlayerQueue> PlaylistFunctions::getPlayablePlaylistSongs(QJsonValue playlistId)
{
    return playableSongs(PlayerEndpoints::getPlayablePlaylistSongs(),
                         ApiMap{{QStringLiteral("playlistid"), ApiValue(playlistId)}});
}

QCoro::Task<PlayerQueue> PlaylistFunctions::getPlayableRadioSongs()
{
    return playableSongs(PlayerEndpoints::getPlayableRadioSongs(), std::nullopt);
}

QCoro::Task<PlayerQueue> PlaylistFunctions::getPlayableEntitySongs(QString entityType, QJsonValue entityId)
{
    QString param;
    const QString url = playableSongsEndpoint(entityType, &param);
    // An empty address marks an unknown type, for which no request is made.
    if (url.isEmpty())
        co_return PlayerQueue();
    ApiMap query;
    query.set(param, ApiValue(entityId));
    co_return co_await playableSongs(url, query);
}

// ---- entity songs ----

QCoro::Task<SongsToPlay> PlaylistFunctions::getAlbumSongsOrAddToPlayQueue(QJsonValue entityId, bool addToPlayQueue,
                                                                          bool allSongsIncluded, PlayerQueue entitySongs,
                                                                          bool useStateCache)
{
    return getEntitySongsOrAddToPlayQueue(QStringLiteral("album"), std::move(entityId), addToPlayQueue,
                                          allSongsIncluded, std::move(entitySongs), useStateCache);
}

QCoro::Task<SongsToPlay> PlaylistFunctions::getProfileSongsOrAddToPlayQueue(QJsonValue entityId, bool addToPlayQueue,
                                                                            bool allSongsIncluded,
                                                                            PlayerQueue entitySongs, bool useStateCache)
{
    return getEntitySongsOrAddToPlayQueue(QStringLiteral("profile"), std::move(entityId), addToPlayQueue,
                                          allSongsIncluded, std::move(entitySongs), useStateCache);
}

QCoro::Task<SongsToPlay> PlaylistFunctions::getPlaylistSongsOrAddToPlayQueue(QJsonValue entityId,
                                                                             bool addToPlayQueue,
                                                                             bool allSongsIncluded,
                                                                             PlayerQueue entitySongs, bool useStateCache)
{
    return getEntitySongsOrAddToPlayQueue(QStringLiteral("playlist"), std::move(entityId), addToPlayQueue,
                                          allSongsIncluded, std::move(entitySongs), useStateCache);
}

QCoro::Task<SongsToPlay> PlaylistFunctions::getEntitySongsOrAddToPlayQueue(QString entityType, QJsonValue entityId,
                                                                           bool addToPlayQueue, bool allSongsIncluded,
                                                                           PlayerQueue entitySongs, bool useStateCache)
{
    PlayerQueue songs;
    bool complete = true;
    // Three cases. A complete listing is used as it is, even when empty. Without the cache, or
    // with nothing listed, the songs are fetched. Otherwise the partial listing is played now and
    // `complete` turns false, the only case that needs a later load.
    if (allSongsIncluded) {
        songs = entitySongs;
    } else if (!useStateCache || entitySongs.isEmpty()) {
        songs = co_await getPlayableEntitySongs(entityType, entityId);
    } else {
        songs = entitySongs;
        complete = false;
    }

    if (addToPlayQueue) {
        // Awaited before the queue is read, since this call stores the updated queue that
        // getPlayQueue then returns or fetches again.
        co_await addEntityToPlayQueueAndUpdateQueueOrdering(entityId, entityType, songs, allSongsIncluded,
                                                            useStateCache, false);
        const PlayerQueue queue = co_await getPlayQueue(useStateCache);
        SongsToPlay result;
        // The list is the whole queue but the count covers the entity's songs alone: adding a
        // complete [x, y] from the cache to a stored [y, q] gives [x, y, q] with a count of 2.
        result.songs = queue;
        result.count = int(songs.size());
        result.allSongsIncluded = complete;
        co_return result;
    }
    // Only a play without a queue update starts this load. When the entity was added to the queue,
    // the detached second run of addEntityToPlayQueueAndUpdateQueueOrdering loads the rest from
    // the server's queue instead.
    if (!complete)
        FirebaseUtils::runDetached(lazyLoadAdditionalEntitySongs(entityId, entityType), "entity songs load");
    SongsToPlay result;
    result.songs = songs;
    result.count = int(songs.size());
    result.allSongsIncluded = complete;
    co_return result;
}

QCoro::Task<void> PlaylistFunctions::addEntityToPlayQueueAndUpdateQueueOrdering(QJsonValue entityId, QString type,
                                                                                PlayerQueue songs,
                                                                                bool allSongsIncluded,
                                                                                bool useStateCache,
                                                                                bool isRerunOfAsynchronousCall)
{
    // The order matters: the entity must have reached the server before updatePlayQueueOrdering
    // fetches the queue, or the fetched queue would lack it. With the cache, this first step sends
    // nothing.
    co_await addEntityToPlayQueue(entityId, type, songs, useStateCache);
    co_await updatePlayQueueOrdering(songs, allSongsIncluded, useStateCache);
    // The local queue plays at once; the server learns of the entity and its
    // queue is read back in the background.
    if (useStateCache) {
        // The second run passes false for the cache, so it does not start a third. It sends the
        // entity, then stores the server's queue over the local one.
        FirebaseUtils::runDetached(
            addEntityToPlayQueueAndUpdateQueueOrdering(entityId, type, songs, allSongsIncluded, false, true),
            "play queue update");
    }
    // Only the detached run gets here with a partial listing. A direct call without the cache has
    // already fetched the entity's songs, so it has nothing left to load.
    if (!allSongsIncluded && !useStateCache && isRerunOfAsynchronousCall)
        FirebaseUtils::runDetached(lazyLoadAdditionalEntitySongsFromLatestPlayQueue(), "play queue songs load");
}

QCoro::Task<void> PlaylistFunctions::addEntityToPlayQueue(QJsonValue entityId, QString type, PlayerQueue songs,
                                                          bool useStateCache)
{
    // The flag sent for the whole entity is that of its first song, and false for an empty list,
    // on which first() must not be called.
    const bool vidovor7 = !songs.isEmpty() && songs.first().vidovor7;
    // In the cached run the request is left to the detached run that follows.
    if (useStateCache || !online())
        co_return;
    // The reply changes nothing: the queue is read back next.
    ApiMap body;
    body.set(QStringLiteral("id"), ApiValue(entityId));
    body.set(QStringLiteral("type"), type);
    body.set(QStringLiteral("vidovor7"), vidovor7);
    co_await APIService::postRequest(PlaylistEndpoints::addItemToPlayQueue(), true, body);
}

QCoro::Task<void> PlaylistFunctions::updatePlayQueueOrdering(PlayerQueue songs, bool allSongsIncluded,
                                                             bool useStateCache)
{
    // Without the cache this call matters for its side effect, as the fetch itself stores the
    // queue; `songs` is then not used.
    const PlayerQueue queue = co_await getPlayQueue(useStateCache);
    // Fetched (not from the cache), the server's queue is already stored.
    if (!useStateCache)
        co_return;
    // The entity's songs go first, followed by the queue items whose ids are not among them, so a
    // song already queued moves up instead of appearing twice: songs [a, b] and queue [b, c] give
    // [a, b, c].
    if (allSongsIncluded && !queue.isEmpty()) {
        QSet<QString> songIds;
        for (const PlayerQueueItem &song : songs)
            songIds.insert(song.id());
        PlayerQueue ordered = songs;
        for (const PlayerQueueItem &item : queue) {
            if (!songIds.contains(item.id()))
                ordered.append(item);
        }
        MusicPlayState::instance().setUserPlayQueue(ordered);
    } else {
        // With a partial listing the local queue becomes just these songs until the detached run
        // stores the server's queue.
        MusicPlayState::instance().setUserPlayQueue(songs);
    }
}

QCoro::Task<void> PlaylistFunctions::lazyLoadAdditionalEntitySongs(QJsonValue entityId, QString entityType)
{
    const PlayerQueue all = co_await getPlayableEntitySongs(entityType, entityId);
    // Also the result of a failed or offline fetch; the partial active queue then stays as it is.
    if (all.isEmpty())
        co_return;
    MusicPlayState &state = MusicPlayState::instance();
    // Read after the wait: a newer command may have changed the queue.
    const QString currentId = currentQueueSongId();
    PlayerQueue newQueue;
    // The present index is kept when the current song is not found in the full list.
    int index = state.activePlayerQueueIndex();
    if (state.shuffle()) {
        newQueue = shuffledWithCurrentFirst(all, currentId);
        index = 0;
    } else {
        newQueue = all;
        // The index must follow the song to its new place: with b playing at 0 in [b, c], the full
        // list [a, b, c] moves it to 1.
        const int at = PlayerQueues::indexOf(all, currentId);
        if (at >= 0)
            index = at;
    }
    // The new queue is made up of the entity's songs alone, so the count is that of the full list.
    state.setActiveQueueNonPlayQueueSongCount(int(all.size()));
    updatePlayerQueue(index, newQueue, all);
}

QCoro::Task<void> PlaylistFunctions::lazyLoadAdditionalEntitySongsFromLatestPlayQueue()
{
    const std::optional<PlayerQueue> fetched = co_await fetchPlayQueue();
    // Leaves the active queue alone on a failed fetch and on an empty server queue alike.
    if (!fetched || fetched->isEmpty())
        co_return;
    const PlayerQueue queue = *fetched;
    MusicPlayState &state = MusicPlayState::instance();
    const QString currentId = currentQueueSongId();
    // The user-queue items behind the entity's songs in the active queue; the
    // entity's songs lead the server's queue, the rest follow.
    qsizetype c = state.activePlayerQueue().size() - state.activeQueueNonPlayQueueSongCount();
    // The two sizes come from different moments and may not fit together. Falling back to 0 treats
    // the whole fetched queue as the entity's songs and keeps `d` within its bounds.
    if (c < 0 || c > queue.size())
        c = 0;
    // With 5 active songs of which 2 are the entity's, c is 3; a fetched queue of 10 then gives d
    // = 7, so places 0 to 6 are the entity's and the last 3 the user's.
    const qsizetype d = queue.size() - c;
    PlayerQueue newQueue;
    int index = state.activePlayerQueueIndex();
    if (state.shuffle()) {
        // Only the entity's part is shuffled; the user's queued songs follow in their own order.
        newQueue = shuffledWithCurrentFirst(slice(queue, 0, d), currentId);
        for (qsizetype i = d; i < queue.size(); ++i)
            newQueue.append(queue.at(i));
        index = 0;
        if (!newQueue.isEmpty())
            state.setActiveQueueNonPlayQueueSongCount(int(d));
    } else {
        newQueue = queue;
        const int at = PlayerQueues::indexOf(queue, currentId);
        if (at >= 0)
            index = at;
    }
    updatePlayerQueue(index, newQueue, queue);
}

// The queue is set before the index because the index counts places in the new list. A negative
// index leaves the player's index untouched.
void PlaylistFunctions::updatePlayerQueue(int index, const PlayerQueue &newQueue, const PlayerQueue &unshuffled)
{
    MusicPlayState &state = MusicPlayState::instance();
    state.setUnshuffledPlayerQueue(unshuffled);
    state.setActivePlayerQueue(newQueue);
    if (index >= 0)
        state.setActivePlayerQueueIndex(index);
}

QCoro::Task<PlayerQueue> PlaylistFunctions::getAllPlayableSongsForEntity(QJsonValue entityId, QString entityType)
{
    if (entityType == QLatin1String("album") || entityType == QLatin1String("profile")
        || entityType == QLatin1String("playlist")) {
        // With no listing, no cache and no queue update, this combination takes the fetching
        // branch and starts no background load.
        const SongsToPlay songs =
            co_await getEntitySongsOrAddToPlayQueue(entityType, entityId, false, false, PlayerQueue(), false);
        co_return songs.songs;
    }
    // A radio batch is not tied to an id, so `entityId` is ignored.
    if (entityType == QLatin1String("radio"))
        co_return co_await getPlayableRadioSongs();
    co_return PlayerQueue();
}

// ---- list helpers ----

QJsonArray PlaylistFunctions::normalizeSongsToPlay(const QJsonValue &list)
{
    QJsonArray items;
    for (const QJsonValue &element : list.toArray()) {
        // An object without the key is wrapped like a plain value: 5 becomes {"entity": 5} and
        // {"id": 5} becomes {"entity": {"id": 5}}. Mixed lists are therefore accepted.
        if (element.isObject() && element.toObject().contains(kQueueItemEntity))
            items.append(element);
        else
            items.append(QJsonObject{{kQueueItemEntity, element}});
    }
    return items;
}

QJsonValue PlaylistFunctions::entityIdOf(const QJsonValue &queueItem)
{
    // A value that is not an object reads as an empty one here, so it also ends as undefined.
    const QJsonObject item = queueItem.toObject();
    if (!item.contains(kQueueItemEntity))
        return QJsonValue(QJsonValue::Undefined);
    return PlayerQueueItem::fromJson(item).idAsSent();
}

bool PlaylistFunctions::isSongInPlayQueue(const QJsonValue &songId, const PlayerQueue &playQueue)
{
    return PlayerQueues::contains(playQueue, JsonFields::idText(songId));
}

bool PlaylistFunctions::areAllSongsInPlayQueue(const QJsonArray &songIds, const PlayerQueue &playQueue)
{
    QStringList ids;
    for (const QJsonValue &id : songIds) {
        // An id that is none is in no queue.
        if (!JsonFields::id(id))
            return false;
        ids << JsonFields::idText(id);
    }
    return PlayerQueues::containsAll(playQueue, ids);
}

QList<int> PlaylistFunctions::shuffledOrder(int n)
{
    // A negative n gives an empty list, as neither the fill nor the loops below then run.
    QList<int> order(std::max(0, n));
    for (int i = 0; i < n; ++i)
        order[i] = i;
    // One generator for the process, seeded once by the system.
    QRandomGenerator *random = QRandomGenerator::global();
    // bounded(i + 1) draws from 0 to i inclusive, so a song may also stay where it is; leaving i
    // out would change the shuffle into one that cannot produce every order.
    for (int i = n - 1; i > 0; --i)
        std::swap(order[i], order[int(random->bounded(i + 1))]);
    // Moves songs off their starting place: afterwards only the last place may
    // still hold its own song.
    for (int i = 1; i < n; ++i) {
        if (order[i - 1] == i - 1)
            std::swap(order[i - 1], order[i]);
    }
    return order;
}

