#include "common/player/playlist_functions.h"

#include "common/firebase/firebase_utils.h"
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

#include <utility>

namespace {

const QLatin1String kQueueItemEntity("entity");

bool online() { return AppState::instance().deviceHasInternetConnection(); }

QString idKey(const QJsonValue &id)
{
    // Ids are compared as JSON values: their compact JSON text is one key per value.
    return QString::fromUtf8(QJsonDocument(QJsonArray{id}).toJson(QJsonDocument::Compact));
}

QJsonArray slice(const QJsonArray &list, qsizetype from, qsizetype to)
{
    QJsonArray part;
    for (qsizetype i = std::max<qsizetype>(0, from); i < std::min(to, list.size()); ++i)
        part.append(list.at(i));
    return part;
}

// Index of the first item whose entity id equals `id`; -1 when none.
int indexOfSong(const QJsonArray &queue, const QJsonValue &id)
{
    for (int i = 0; i < queue.size(); ++i) {
        if (PlaylistFunctions::entityIdOf(queue.at(i)) == id)
            return i;
    }
    return -1;
}

// The entity id of the active queue's current item; null outside the queue.
QJsonValue currentQueueSongId()
{
    const MusicPlayState &state = MusicPlayState::instance();
    const QJsonArray active = state.activePlayerQueue();
    const int index = state.activePlayerQueueIndex();
    if (index < 0 || index >= active.size() || active.at(index).isNull())
        return QJsonValue::Null;
    return PlaylistFunctions::entityIdOf(active.at(index));
}

// `items` shuffled, with the item of `currentId` (when among them) put first.
QJsonArray shuffledWithCurrentFirst(const QJsonArray &items, const QJsonValue &currentId)
{
    QJsonArray others;
    QJsonValue current;
    bool found = false;
    for (const QJsonValue &item : items) {
        if (!found && PlaylistFunctions::entityIdOf(item) == currentId && !currentId.isNull()) {
            current = item;
            found = true;
            continue;
        }
        if (PlaylistFunctions::entityIdOf(item) == currentId && !currentId.isNull())
            continue;
        others.append(item);
    }
    QJsonArray result = PlaylistFunctions::shuffle(others);
    if (found)
        result.prepend(current);
    return result;
}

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

QCoro::Task<QJsonArray> playableSongs(QString url, std::optional<ApiMap> params)
{
    if (!online())
        co_return QJsonArray();
    const ApiReply reply(co_await APIService::getRequest(url, true, std::move(params)));
    if (!reply.success())
        co_return QJsonArray();
    co_return reply.value(QLatin1String("songs")).toArray();
}

} // namespace

// ---- the play queue ----

QCoro::Task<std::optional<QJsonArray>> PlaylistFunctions::fetchPlayQueue()
{
    if (!online())
        co_return std::nullopt;
    const ApiReply reply(co_await APIService::getRequest(PlaylistEndpoints::getPlayQueue()));
    if (!reply.success()) {
        // The queue on screen stays; a logout's cancelled requests say nothing.
        if (!SessionState::isLoggingOut() && online())
            reply.showErrorToast(5000);
        co_return std::nullopt;
    }
    const QJsonArray entries = reply.value(QLatin1String("queue")).toArray();
    QJsonArray songs;
    for (qsizetype i = entries.size() - 1; i >= 0; --i)
        songs.append(entries.at(i).toObject().value(QLatin1String("song")));
    const QJsonArray queue = normalizeSongsToPlay(songs);
    MusicPlayState::instance().setUserPlayQueue(queue);
    co_return queue;
}

QCoro::Task<QJsonArray> PlaylistFunctions::getPlayQueue(bool retrieveFromStateCache)
{
    if (retrieveFromStateCache)
        co_return MusicPlayState::instance().userPlayQueue();
    const std::optional<QJsonArray> fetched = co_await fetchPlayQueue();
    co_return fetched.value_or(QJsonArray());
}

QCoro::Task<void> PlaylistFunctions::refreshUserPlayQueue()
{
    // A failed fetch keeps the last good queue (fetchPlayQueue stores only a good one).
    co_await fetchPlayQueue();
}

// ---- playable songs ----

QCoro::Task<QJsonArray> PlaylistFunctions::getPlayableAlbumSongs(QJsonValue albumId)
{
    return playableSongs(PlayerEndpoints::getPlayableAlbumSongs(), ApiMap{{QStringLiteral("albumid"), ApiValue(albumId)}});
}

QCoro::Task<QJsonArray> PlaylistFunctions::getPlayableProfileSongs(QJsonValue profileId)
{
    return playableSongs(PlayerEndpoints::getPlayableProfileSongs(),
                         ApiMap{{QStringLiteral("profileid"), ApiValue(profileId)}});
}

QCoro::Task<QJsonArray> PlaylistFunctions::getPlayablePlaylistSongs(QJsonValue playlistId)
{
    return playableSongs(PlayerEndpoints::getPlayablePlaylistSongs(),
                         ApiMap{{QStringLiteral("playlistid"), ApiValue(playlistId)}});
}

QCoro::Task<QJsonArray> PlaylistFunctions::getPlayableRadioSongs()
{
    return playableSongs(PlayerEndpoints::getPlayableRadioSongs(), std::nullopt);
}

QCoro::Task<QJsonArray> PlaylistFunctions::getPlayableEntitySongs(QString entityType, QJsonValue entityId)
{
    QString param;
    const QString url = playableSongsEndpoint(entityType, &param);
    if (url.isEmpty())
        co_return QJsonArray();
    ApiMap query;
    query.set(param, ApiValue(entityId));
    co_return co_await playableSongs(url, query);
}

// ---- entity songs ----

QCoro::Task<SongsToPlay> PlaylistFunctions::getAlbumSongsOrAddToPlayQueue(QJsonValue entityId, bool addToPlayQueue,
                                                                          bool allSongsIncluded, QJsonArray entitySongs,
                                                                          bool useStateCache)
{
    return getEntitySongsOrAddToPlayQueue(QStringLiteral("album"), std::move(entityId), addToPlayQueue,
                                          allSongsIncluded, std::move(entitySongs), useStateCache);
}

QCoro::Task<SongsToPlay> PlaylistFunctions::getProfileSongsOrAddToPlayQueue(QJsonValue entityId, bool addToPlayQueue,
                                                                            bool allSongsIncluded,
                                                                            QJsonArray entitySongs, bool useStateCache)
{
    return getEntitySongsOrAddToPlayQueue(QStringLiteral("profile"), std::move(entityId), addToPlayQueue,
                                          allSongsIncluded, std::move(entitySongs), useStateCache);
}

QCoro::Task<SongsToPlay> PlaylistFunctions::getPlaylistSongsOrAddToPlayQueue(QJsonValue entityId,
                                                                             bool addToPlayQueue,
                                                                             bool allSongsIncluded,
                                                                             QJsonArray entitySongs, bool useStateCache)
{
    return getEntitySongsOrAddToPlayQueue(QStringLiteral("playlist"), std::move(entityId), addToPlayQueue,
                                          allSongsIncluded, std::move(entitySongs), useStateCache);
}

QCoro::Task<SongsToPlay> PlaylistFunctions::getEntitySongsOrAddToPlayQueue(QString entityType, QJsonValue entityId,
                                                                           bool addToPlayQueue, bool allSongsIncluded,
                                                                           QJsonArray entitySongs, bool useStateCache)
{
    QJsonArray songs;
    bool complete = true;
    if (allSongsIncluded) {
        songs = entitySongs;
    } else if (!useStateCache || entitySongs.isEmpty()) {
        songs = normalizeSongsToPlay(co_await getPlayableEntitySongs(entityType, entityId));
    } else {
        songs = entitySongs;
        complete = false;
    }

    if (addToPlayQueue) {
        co_await addEntityToPlayQueueAndUpdateQueueOrdering(entityId, entityType, songs, allSongsIncluded,
                                                            useStateCache, false);
        const QJsonArray queue = co_await getPlayQueue(useStateCache);
        SongsToPlay result;
        result.songs = queue;
        result.count = int(songs.size());
        result.allSongsIncluded = complete;
        co_return result;
    }
    if (!complete)
        FirebaseUtils::runDetached(lazyLoadAdditionalEntitySongs(entityId, entityType), "entity songs load");
    SongsToPlay result;
    result.songs = songs;
    result.count = int(songs.size());
    result.allSongsIncluded = complete;
    co_return result;
}

QCoro::Task<void> PlaylistFunctions::addEntityToPlayQueueAndUpdateQueueOrdering(QJsonValue entityId, QString type,
                                                                                QJsonArray songs,
                                                                                bool allSongsIncluded,
                                                                                bool useStateCache,
                                                                                bool isRerunOfAsynchronousCall)
{
    co_await addEntityToPlayQueue(entityId, type, songs, useStateCache);
    co_await updatePlayQueueOrdering(songs, allSongsIncluded, useStateCache);
    // The local queue plays at once; the server learns of the entity and its
    // queue is read back in the background.
    if (useStateCache) {
        FirebaseUtils::runDetached(
            addEntityToPlayQueueAndUpdateQueueOrdering(entityId, type, songs, allSongsIncluded, false, true),
            "play queue update");
    }
    if (!allSongsIncluded && !useStateCache && isRerunOfAsynchronousCall)
        FirebaseUtils::runDetached(lazyLoadAdditionalEntitySongsFromLatestPlayQueue(), "play queue songs load");
}

QCoro::Task<void> PlaylistFunctions::addEntityToPlayQueue(QJsonValue entityId, QString type, QJsonArray songs,
                                                          bool useStateCache)
{
    bool vidovor7 = false;
    if (!songs.isEmpty()) {
        const QJsonObject first = songs.first().toObject();
        if (first.value(QLatin1String("vidovor7")) == QJsonValue(true))
            vidovor7 = true;
        else if (first.value(kQueueItemEntity).isObject())
            vidovor7 = first.value(kQueueItemEntity).toObject().value(QLatin1String("vidovor7")) == QJsonValue(true);
    }
    if (useStateCache || !online())
        co_return;
    // The reply changes nothing: the queue is read back next.
    ApiMap body;
    body.set(QStringLiteral("id"), ApiValue(entityId));
    body.set(QStringLiteral("type"), type);
    body.set(QStringLiteral("vidovor7"), vidovor7);
    co_await APIService::postRequest(PlaylistEndpoints::addItemToPlayQueue(), true, body);
}

QCoro::Task<void> PlaylistFunctions::updatePlayQueueOrdering(QJsonArray songs, bool allSongsIncluded,
                                                             bool useStateCache)
{
    const QJsonArray queue = co_await getPlayQueue(useStateCache);
    // Fetched (not from the cache), the server's queue is already stored.
    if (!useStateCache)
        co_return;
    if (allSongsIncluded && !queue.isEmpty()) {
        QSet<QString> songIds;
        for (const QJsonValue &song : songs)
            songIds.insert(idKey(entityIdOf(song)));
        QJsonArray ordered = songs;
        for (const QJsonValue &item : queue) {
            if (!songIds.contains(idKey(entityIdOf(item))))
                ordered.append(item);
        }
        MusicPlayState::instance().setUserPlayQueue(ordered);
    } else {
        MusicPlayState::instance().setUserPlayQueue(songs);
    }
}

QCoro::Task<void> PlaylistFunctions::lazyLoadAdditionalEntitySongs(QJsonValue entityId, QString entityType)
{
    const QJsonArray all = normalizeSongsToPlay(co_await getPlayableEntitySongs(entityType, entityId));
    if (all.isEmpty())
        co_return;
    MusicPlayState &state = MusicPlayState::instance();
    // Read after the wait: a newer command may have changed the queue.
    const QJsonValue currentId = currentQueueSongId();
    QJsonArray newQueue;
    int index = state.activePlayerQueueIndex();
    if (state.shuffle()) {
        newQueue = shuffledWithCurrentFirst(all, currentId);
        index = 0;
    } else {
        newQueue = all;
        const int at = indexOfSong(all, currentId);
        if (at >= 0)
            index = at;
    }
    state.setActiveQueueNonPlayQueueSongCount(int(all.size()));
    updatePlayerQueue(index, newQueue, all);
}

QCoro::Task<void> PlaylistFunctions::lazyLoadAdditionalEntitySongsFromLatestPlayQueue()
{
    const std::optional<QJsonArray> fetched = co_await fetchPlayQueue();
    if (!fetched || fetched->isEmpty())
        co_return;
    const QJsonArray queue = *fetched;
    MusicPlayState &state = MusicPlayState::instance();
    const QJsonValue currentId = currentQueueSongId();
    // The user-queue items behind the entity's songs in the active queue; the
    // entity's songs lead the server's queue, the rest follow.
    qsizetype c = state.activePlayerQueue().size() - state.activeQueueNonPlayQueueSongCount();
    if (c < 0 || c > queue.size())
        c = 0;
    const qsizetype d = queue.size() - c;
    QJsonArray newQueue;
    int index = state.activePlayerQueueIndex();
    if (state.shuffle()) {
        newQueue = shuffledWithCurrentFirst(slice(queue, 0, d), currentId);
        for (qsizetype i = d; i < queue.size(); ++i)
            newQueue.append(queue.at(i));
        index = 0;
        if (!newQueue.isEmpty())
            state.setActiveQueueNonPlayQueueSongCount(int(d));
    } else {
        newQueue = queue;
        const int at = indexOfSong(queue, currentId);
        if (at >= 0)
            index = at;
    }
    updatePlayerQueue(index, newQueue, queue);
}

void PlaylistFunctions::updatePlayerQueue(int index, const QJsonArray &newQueue, const QJsonArray &unshuffled)
{
    MusicPlayState &state = MusicPlayState::instance();
    state.setUnshuffledPlayerQueue(unshuffled);
    state.setActivePlayerQueue(newQueue);
    if (index >= 0)
        state.setActivePlayerQueueIndex(index);
}

QCoro::Task<QJsonArray> PlaylistFunctions::getAllPlayableSongsForEntity(QJsonValue entityId, QString entityType)
{
    if (entityType == QLatin1String("album") || entityType == QLatin1String("profile")
        || entityType == QLatin1String("playlist")) {
        const SongsToPlay songs =
            co_await getEntitySongsOrAddToPlayQueue(entityType, entityId, false, false, QJsonArray(), false);
        co_return songs.songs;
    }
    if (entityType == QLatin1String("radio"))
        co_return normalizeSongsToPlay(co_await getPlayableRadioSongs());
    co_return QJsonArray();
}

// ---- list helpers ----

QJsonArray PlaylistFunctions::normalizeSongsToPlay(const QJsonValue &list)
{
    QJsonArray items;
    for (const QJsonValue &element : list.toArray()) {
        if (element.isObject() && element.toObject().contains(kQueueItemEntity))
            items.append(element);
        else
            items.append(QJsonObject{{kQueueItemEntity, element}});
    }
    return items;
}

QJsonValue PlaylistFunctions::entityIdOf(const QJsonValue &queueItem)
{
    const QJsonObject item = queueItem.toObject();
    if (!item.contains(kQueueItemEntity))
        return QJsonValue(QJsonValue::Undefined);
    return item.value(kQueueItemEntity).toObject().value(QLatin1String("id"));
}

bool PlaylistFunctions::isSongInPlayQueue(const QJsonValue &songId, const QJsonArray &playQueue)
{
    for (const QJsonValue &item : playQueue) {
        if (item.toObject().contains(kQueueItemEntity) && entityIdOf(item) == songId)
            return true;
    }
    return false;
}

bool PlaylistFunctions::areAllSongsInPlayQueue(const QJsonArray &songIds, const QJsonArray &playQueue)
{
    QSet<QString> queued;
    for (const QJsonValue &item : playQueue) {
        if (item.toObject().contains(kQueueItemEntity))
            queued.insert(idKey(entityIdOf(item)));
    }
    for (const QJsonValue &id : songIds) {
        if (!queued.contains(idKey(id)))
            return false;
    }
    return true;
}

QList<int> PlaylistFunctions::shuffledOrder(int n)
{
    QList<int> order(std::max(0, n));
    for (int i = 0; i < n; ++i)
        order[i] = i;
    // One generator for the process, seeded once by the system.
    QRandomGenerator *random = QRandomGenerator::global();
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

QJsonArray PlaylistFunctions::shuffle(const QJsonArray &list)
{
    QJsonArray result;
    for (int index : shuffledOrder(int(list.size())))
        result.append(list.at(index));
    return result;
}
