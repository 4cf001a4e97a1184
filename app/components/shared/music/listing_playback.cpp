/*
 * Turns requests from the listing views into calls on the player singleton, the player actions and
 * the media cache, converting between JSON and the player's own types on the way. It holds no
 * state: reads go to MusicPlayState anew at each call, and a snapshot does not follow later
 * changes. The calls that take time are coroutines with by-value parameters, so their arguments
 * live in the coroutine frame across a suspension.
 */
#include "components/shared/music/listing_playback.h"

#include "common/caching/player_caching/media_caching_service.h"
#include "common/notifiers/music_play_state.h"
#include "common/player/player_actions.h"
#include "common/player/playlist_functions.h"

namespace ListingPlayback {

QObject *playerNotifier() { return &MusicPlayState::instance(); }

// The macro yields a string for the string-based connect, so a receiver has to pair it with
// SLOT(), not with a member function pointer.
const char *playerChangedSignal() { return SIGNAL(notified()); }

Listing::PlayerSnapshot snapshot()
{
    const MusicPlayState &player = MusicPlayState::instance();
    Listing::PlayerSnapshot s;
    s.isPlaying = player.isPlaying();
    s.isLoading = player.isLoading();
    // Without a current song the id is Undefined, and the player's id is not read.
    s.currentSongId = player.hasCurrentSong() ? QJsonValue(player.currentSongId()) : QJsonValue(QJsonValue::Undefined);
    s.playEntityType = player.playEntityType();
    // An empty entity id becomes Undefined too, so playEntityId never holds "".
    s.playEntityId = player.playEntityId().isEmpty() ? QJsonValue(QJsonValue::Undefined) : QJsonValue(player.playEntityId());
    s.playPageType = player.playPageType();
    return s;
}

bool isCurrentSong(const QJsonValue &id) { return Listing::sameId(snapshot().currentSongId, id); }

QJsonArray userPlayQueue() { return PlayerQueues::toJson(MusicPlayState::instance().userPlayQueue()); }

bool areAllSongsInPlayQueue(const QJsonArray &songIds, const QJsonArray &queue)
{
    return PlaylistFunctions::areAllSongsInPlayQueue(songIds, PlayerQueues::fromJson(queue));
}

QCoro::Task<void> playOrPauseSong() { co_await PlayerActions::playOrPauseSong(); }

QCoro::Task<void> playPageSongs(PlayPage entities, std::function<QCoro::Task<PlayPage>()> loadMore,
                                QString pageType, int startIndex)
{
    co_await PlayerActions::playPageSongs(std::move(entities), std::move(loadMore), pageType, startIndex);
}

QCoro::Task<void> playItem(QJsonValue id, QJsonObject json, QString type)
{
    co_await PlayerActions::playItem(id, json, type);
}

QCoro::Task<void> playSongOnList(QJsonValue parentId, QJsonObject parentJson, QString contextType,
                                 QJsonObject songJson)
{
    co_await PlayerActions::playSongOnList(parentId, parentJson, contextType, songJson);
}

QCoro::Task<QJsonArray> songsToPlayOffline(QJsonValue id, QJsonObject json, QString type, bool fullList)
{
    co_return co_await PlayerActions::getListOfSongsToPlayOfflineForAnEntity(id, json, type, fullList);
}

QCoro::Task<bool> isFileInCache(QString url)
{
    // An empty url counts as not cached, without asking the cache.
    if (url.isEmpty())
        co_return false;
    co_return co_await MediaCachingService::isFileInCache(url);
}

QCoro::Task<void> downloadAndCache(QString url)
{
    if (url.isEmpty())
        co_return;
    co_await MediaCachingService::downloadAndCacheAudioInBackgroundIsolate(url);
}

} // namespace ListingPlayback
