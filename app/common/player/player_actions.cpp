// The play commands and the active queue.
#include "common/player/player_actions.h"

#include "common/actions/api/global_api_actions.h"
#include "common/firebase/firebase_utils.h"
#include "common/models/json_fields.h"
#include "common/notifiers/app_state.h"
#include "common/player/playlist_functions.h"
#include "common/player/shared_player_functions.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/utils_screens.h"

#include <QJsonObject>

namespace {

// The types whose JSON listing can carry songs of its own. "song", "radio" and "playQueue" are not
// among them, and the commands below handle those in separate branches. The match is exact,
// including case.
bool isEntityWithSongs(const QString &type)
{
    return type == QLatin1String("album") || type == QLatin1String("profile") || type == QLatin1String("playlist");
}

// The listing's own song list and whether it is complete.
ListingSongList listingSongsOf(const QJsonValue &entityJson) { return ListingSongList::fromJson(entityJson.toObject()); }

// Both forms of "no value" count: the commands here pass QJsonValue::Null for a missing entity,
// while a key absent from a JSON object reads as undefined. An empty object is not none.
bool isNone(const QJsonValue &value) { return value.isNull() || value.isUndefined(); }

// A lone song must be one the user may hear: the rate and balance are
// refreshed for the checks that follow; a gated song is refused with a toast.
bool passesSongGate(const std::optional<PlayerQueueItem> &item)
{
    // Both refreshes run detached, so the answer below does not wait for them. They start even
    // when there is no song, which is refused without a toast.
    FirebaseUtils::runDetached(GlobalAPIActions::getPLIMRate(), "PLIM rate");
    FirebaseUtils::runDetached(GlobalAPIActions::getPLIMBalance(), "PLIM balance");
    if (!item)
        return false;
    if (item->gated) {
        Utils::showBottomSnackbar(
            item->gateTitle()
                + QStringLiteral(" is a collectible-gated song. You need to own the collectible to listen to it"),
            5000);
        return false;
    }
    return true;
}

// The queue item of a song handed in as JSON; none for no song.
std::optional<PlayerQueueItem> itemOf(const QJsonValue &songJson)
{
    if (isNone(songJson))
        return std::nullopt;
    return PlayerQueueItem::fromJson(songJson);
}

// Keeps isPlayItemFnProcessing set for the length of a command, also when it fails.
struct PlayItemProcessing {
    // The guard lives in the coroutine's frame, so the flag stays set across every co_await and is
    // cleared on co_return or an exception. It is a plain flag, not a count: a second guard inside
    // the first would clear it too early. While it is set, musicPlayEnded does not skip and skip
    // does not queue radio songs.
    PlayItemProcessing() { MusicPlayState::instance().setIsPlayItemFnProcessing(true); }
    ~PlayItemProcessing() { MusicPlayState::instance().setIsPlayItemFnProcessing(false); }
};

PlayerQueue concatenated(PlayerQueue first, const PlayerQueue &second)
{
    first.append(second);
    return first;
}

} // namespace

// ---- queue state ----

void PlayerActions::clearPlayQueuesAndQueueStates(bool clearActiveQueues)
{
    // The queues are emptied before shuffle is switched off, because toggleShuffle rewrites the
    // active queue from the unshuffled one. When the queues are kept, that same step puts the
    // active queue back in its unshuffled order. Shuffle and repeat are off afterwards in both
    // cases.
    MusicPlayState &state = MusicPlayState::instance();
    if (clearActiveQueues) {
        state.setUnshuffledPlayerQueue(PlayerQueue());
        state.setActivePlayerQueue(PlayerQueue());
        state.setActivePlayerQueueIndex(0);
        state.setActiveQueueNonPlayQueueSongCount(0);
    }
    state.setPlayPageType(std::nullopt);
    state.setOriginalPlayPageType(std::nullopt);
    if (clearActiveQueues) {
        state.setPlayPagePlayableEntitiesList(PlayPage());
        state.setPlayPagePlayableEntitiesCurrentIndex(0);
    }
    if (state.shuffle())
        toggleShuffle();
    if (state.repeat())
        toggleRepeat();
}

void PlayerActions::resetPlayStates()
{
    // Puts the seek and listen bookkeeping back to its starting values. repeatSong needs this: the
    // same song plays again, and the posted flags and listen id of the finished round must not
    // carry over to the new one.
    MusicPlayState &state = MusicPlayState::instance();
    state.setSeekPerformed(false);
    state.setSeekTargetPositionWithoutNotice(PlayerDuration(0));
    state.setSeekTargetPendingWithoutNotice(false);
    state.setVisualizerPositionAfterSeekWithoutNotice(PlayerDuration(0));
    state.setListenedDurationWithoutNotice(PlayerDuration(0));
    state.setSongListenStartPosted(false);
    state.setSongListenEndPosted(false);
    state.setListenId(ListenId());
    state.setListenSongId(QString());
    state.setLastWebSocketSentPositionWithoutNotice(PlayerDuration(0));
}

void PlayerActions::forgetUserPlayData()
{
    // Drops the user play queue, the played entity, the page loader and the player colour. The
    // active queue, its index, shuffle and repeat are left alone; clearPlayQueuesAndQueueStates
    // resets those.
    MusicPlayState &state = MusicPlayState::instance();
    state.setUserPlayQueue(PlayerQueue());
    state.setPlayEntityId(QString());
    state.setPlayEntityType(std::nullopt);
    state.setOriginalPlayEntityId(QString());
    state.setOriginalPlayEntityType(std::nullopt);
    state.setLoadMoreMusicForPlayPageFn(nullptr);
    state.setPlayerBgColorSongId(std::nullopt);
    state.setPlayerBackgroundPrimaryColor(MusicPlayState::defaultPlayerBackgroundColor());
}

void PlayerActions::preloadPlayData()
{
    // Not awaited, so a play command carries on with the user play queue the state holds at that
    // moment.
    FirebaseUtils::runDetached(PlaylistFunctions::getPlayQueue(), "play queue preload");
}

void PlayerActions::shuffleUnshuffleActivePlayerQueue()
{
    // Rebuilds the active queue from the unshuffled one, which is never changed here, so switching
    // shuffle off restores the old order. With 5 songs of which 3 are the entity's, positions 0 to
    // 2 are shuffled and 3 and 4 stay. The clamp covers a count that does not fit the queue: 8 for
    // 5 songs is taken as 5.
    MusicPlayState &state = MusicPlayState::instance();
    const PlayerQueue unshuffled = state.unshuffledPlayerQueue();
    if (!state.shuffle()) {
        state.setActivePlayerQueue(unshuffled);
        return;
    }
    // Only the entity's songs move; the user play queue behind them keeps its order.
    const qsizetype c = std::clamp<qsizetype>(state.activeQueueNonPlayQueueSongCount(), 0, unshuffled.size());
    PlayerQueue active = PlaylistFunctions::shuffle(unshuffled.mid(0, c));
    active.append(unshuffled.mid(c));
    state.setActivePlayerQueue(active);
}

void PlayerActions::toggleShuffle()
{
    MusicPlayState &state = MusicPlayState::instance();
    // The flag is flipped first because the rebuild below reads it to choose between the shuffled
    // and the plain order.
    state.setShuffle(!state.shuffle());
    shuffleUnshuffleActivePlayerQueue();
}

void PlayerActions::toggleRepeat()
{
    MusicPlayState &state = MusicPlayState::instance();
    state.setRepeat(!state.repeat());
}

void PlayerActions::muteUnmute()
{
    MusicPlayState &state = MusicPlayState::instance();
    // Sound on goes to 0, and silence goes to a fixed 0.5. The earlier level is not kept: 0.8
    // becomes 0, and the next call gives 0.5.
    const double volume = state.currentVolume() > 0.0 ? 0.0 : 0.5;
    SharedPlayerFunctions::setVolume(volume);
    state.setCurrentVolume(volume);
}

// ---- handing a queue to the player ----

QCoro::Task<void> PlayerActions::setActiveQueueAndPlay(PlayerQueue list, bool playImmediately, PlayerDuration position,
                                                       bool appendToExistingPlayQueue, std::optional<int> startIndex)
{
    // The last step of the play commands before the player. When appending, the start index is
    // moved past the songs already there: with 4 songs in the active queue and no start index,
    // play begins at 4, the first new song. Both queues get the same list, so the index means the
    // same song in each.
    MusicPlayState &state = MusicPlayState::instance();
    int index = startIndex.value_or(0);
    if (appendToExistingPlayQueue) {
        const PlayerQueue existing = state.activePlayerQueue();
        index += int(existing.size());
        list = concatenated(existing, list);
    }
    state.setUnshuffledPlayerQueue(list);
    state.setActivePlayerQueue(list);
    co_await playSongsOnActiveQueue(playImmediately, position, index);
}

QCoro::Task<void> PlayerActions::playSongsOnActiveQueue(bool playImmediately, PlayerDuration position, int index)
{
    // Shuffling is applied only for a start at the first song. For another index the caller has
    // picked a certain song, and reordering the queue now would put a different one at that
    // position.
    if (index == 0)
        shuffleUnshuffleActivePlayerQueue();
    MusicPlayState::instance().setActivePlayerQueueIndex(index);
    co_await SharedPlayerFunctions::loadAndPlaySong(index, playImmediately, position);
}

QCoro::Task<void> PlayerActions::playSingleSongItem(QJsonValue songJson, bool playImmediately, PlayerDuration position)
{
    // The gate answers false for no song as well, so the item is read below only when there is
    // one. A refused song leaves here before the queues are set.
    const std::optional<PlayerQueueItem> item = itemOf(songJson);
    if (!passesSongGate(item))
        co_return;
    PlayerQueue single;
    single.append(*item);
    co_await setActiveQueueAndPlay(single, playImmediately, position);
}

QCoro::Task<void> PlayerActions::playSongOnListAt(QString songId, PlayerQueue list)
{
    // The song's place in the list becomes the start index, and a result below 0 is raised to 0,
    // so play starts with the first song. Callers that need one particular song must make sure it
    // is in the list.
    co_await setActiveQueueAndPlay(list, true, PlayerDuration(0), false,
                                   std::max(0, PlayerQueues::indexOf(list, songId)));
}

// ---- play commands ----

QCoro::Task<void> PlayerActions::playItem(QJsonValue entityId, QJsonValue entityJson, QString entityType,
                                          bool appendToExistingPlayQueue, bool playImmediately,
                                          PlayerDuration songPlayStartSeconds)
{
    // Only the flag is added here. The work is in playItemBody, which playSongOnList calls
    // directly because it already holds the flag.
    PlayItemProcessing processing;
    co_await playItemBody(std::move(entityId), std::move(entityJson), std::move(entityType),
                          appendToExistingPlayQueue, playImmediately, songPlayStartSeconds);
}

// Resets the queue state, notes what is being played, collects the songs and hands them to
// setActiveQueueAndPlay. A song comes from its JSON, an album, profile or playlist from its
// listing or the server, and radio from the server. If no songs are found, nothing is started, but
// the reset and the noted entity remain. Callers must hold the PlayItemProcessing flag.
QCoro::Task<void> PlayerActions::playItemBody(QJsonValue entityId, QJsonValue entityJson, QString entityType,
                                              bool appendToExistingPlayQueue, bool playImmediately,
                                              PlayerDuration songPlayStartSeconds)
{
    MusicPlayState &state = MusicPlayState::instance();
    // Appending keeps the active queues, since the new songs go behind them; otherwise they are
    // emptied. This comes before the entity is noted and the queue is built.
    clearPlayQueuesAndQueueStates(!appendToExistingPlayQueue);
    preloadPlayData();
    state.setPlayEntityId(JsonFields::idText(entityId));
    state.setOriginalPlayEntityId(JsonFields::idText(entityId));
    state.setPlayEntityType(entityType);
    state.setOriginalPlayEntityType(entityType);
    PlayerQueue queue;

    if (entityType == QLatin1String("song")) {
        // Alone, a song must say it is not gated. In front of the queue only a
        // song the platform marked as denied is refused: one without the
        // flag plays there, and its play data decides.
        if (state.userPlayQueue().isEmpty()) {
            co_await playSingleSongItem(entityJson, playImmediately, songPlayStartSeconds);
            co_return;
        }
        const std::optional<PlayerQueueItem> item = itemOf(entityJson);
        if ((!item || item->explicitlyDenied) && !passesSongGate(item))
            co_return;
        // The gate check above has already left for a missing item, so it can be read here. With A
        // and B in the user play queue, song S gives S, A, B. All of it then plays as the play
        // queue, which is why the entity ids are emptied and the type changes.
        state.insertIntoUserPlayQueue(0, *item);
        state.setPlayEntityId(QString());
        state.setOriginalPlayEntityId(QString());
        state.setPlayEntityType(QStringLiteral("playQueue"));
        state.setOriginalPlayEntityType(QStringLiteral("playQueue"));
        queue = state.userPlayQueue();
    } else {
        ListingSongList listing;
        if (isEntityWithSongs(entityType))
            listing = listingSongsOf(entityJson);
        int count = 0;
        // Without a connection only the songs inside the listing's JSON can play, so radio yields
        // an empty queue and nothing starts.
        if (AppState::instance().deviceHasInternetConnection()) {
            if (isEntityWithSongs(entityType)) {
                const SongsToPlay songs = co_await PlaylistFunctions::getEntitySongsOrAddToPlayQueue(
                    entityType, entityId, true, listing.allSongsIncluded, listing.songs, true);
                // The count says how many songs at the front belong to the entity; what follows
                // comes from the user play queue. With 8 songs and a count of 5, shuffle moves
                // only 0 to 4, and skip treats 5 to 7 as the play queue.
                queue = songs.songs;
                count = songs.count;
            } else if (entityType == QLatin1String("radio")) {
                queue = co_await PlaylistFunctions::getPlayableRadioSongs();
                count = int(queue.size());
            }
        } else {
            queue = listing.songs;
            count = int(queue.size());
        }
        state.setUserPlayQueue(queue);
        state.setActiveQueueNonPlayQueueSongCount(count);
        state.setDeleteSongFromUserPlayQueueAfterPlay(true);
    }

    if (!queue.isEmpty())
        co_await setActiveQueueAndPlay(queue, playImmediately, songPlayStartSeconds, appendToExistingPlayQueue);
}

// Plays a list starting at a chosen song. A complete listing of at most one song goes in front of
// a user play queue that has songs; other listings are resolved through PlaylistFunctions, and
// "playQueue" plays the user play queue itself. If no list results, the chosen song is played
// alone.
QCoro::Task<void> PlayerActions::playSongOnList(QJsonValue entityId, QJsonValue entityJson, QString entityType,
                                                QJsonValue songItem)
{
    PlayItemProcessing processing;
    MusicPlayState &state = MusicPlayState::instance();
    const std::optional<PlayerQueueItem> givenItem = itemOf(songItem);
    const bool hasSongItem = givenItem.has_value();
    QString songId = givenItem ? givenItem->id() : QString();

    clearPlayQueuesAndQueueStates();
    preloadPlayData();

    const PlayerQueue userQueue = state.userPlayQueue();
    ListingSongList listing;
    if (isEntityWithSongs(entityType))
        listing = listingSongsOf(entityJson);
    bool allSongsIncluded = listing.allSongsIncluded;

    PlayerQueue songs;
    int count = 0;
    if (listing.songs.size() <= 1 && allSongsIncluded && !userQueue.isEmpty()
        && entityType != QLatin1String("playQueue") && hasSongItem) {
        // A list of one song: it plays in front of the user play queue.
        state.insertIntoUserPlayQueue(0, *givenItem);
        state.setPlayEntityId(QString());
        state.setOriginalPlayEntityId(QString());
        state.setPlayEntityType(QStringLiteral("playQueue"));
        state.setOriginalPlayEntityType(QStringLiteral("playQueue"));
        state.setDeleteSongFromUserPlayQueueAfterPlay(true);
        songs = state.userPlayQueue();
        // Only the song put in front counts as the list's own; the songs behind it are the user
        // play queue.
        count = 1;
    } else {
        state.setPlayEntityId(JsonFields::idText(entityId));
        state.setOriginalPlayEntityId(JsonFields::idText(entityId));
        state.setPlayEntityType(entityType);
        state.setOriginalPlayEntityType(entityType);
        if (isEntityWithSongs(entityType)) {
            const SongsToPlay result = co_await PlaylistFunctions::getEntitySongsOrAddToPlayQueue(
                entityType, entityId, false, allSongsIncluded, listing.songs, true);
            allSongsIncluded = result.allSongsIncluded;
            count = result.count;
            songs = result.songs;
        } else if (entityType == QLatin1String("playQueue")) {
            // The count stays 0 for the user play queue, so skip labels each of its positions as
            // "playQueue".
            state.setUserPlayQueue(userQueue);
            state.setDeleteSongFromUserPlayQueueAfterPlay(true);
            allSongsIncluded = true;
            songs = userQueue;
        }
    }

    PlayerQueue list = songs;
    if (!list.isEmpty()) {
        state.setActiveQueueNonPlayQueueSongCount(count);
        state.setDeleteSongFromUserPlayQueueAfterPlay(entityType == QLatin1String("playQueue"));
        PlayerQueueItem item = givenItem ? *givenItem : list.first();
        // Without a chosen song, or with one that has no id to search for, the list starts at its
        // first song.
        if (!givenItem || songId.isEmpty()) {
            item = list.first();
            songId = item.id();
        }
        // A partial list may lack the chosen song. It is added at the end so that playSongOnListAt
        // finds it: with 20 songs loaded and the chosen one missing, play starts at index 20
        // instead of falling back to 0.
        if (!allSongsIncluded && !PlayerQueues::contains(list, songId))
            list.append(item);
        co_await playSongOnListAt(songId, list);
        // The remaining songs are requested only after the chosen one has been handed to the
        // player, and detached, so that loading a long list does not delay the start.
        if (!allSongsIncluded && isEntityWithSongs(entityType)) {
            FirebaseUtils::runDetached(PlaylistFunctions::lazyLoadAdditionalEntitySongs(entityId, entityType),
                                       "entity songs load");
        }
    } else if (!songId.isEmpty()) {
        // Reached when the list came back empty, also for a type without a branch above, such as
        // "radio". The body is called rather than playItem, whose own guard would clear the
        // processing flag before this command ends.
        co_await playItemBody(songId, songItem, QStringLiteral("song"), false, true, PlayerDuration(0));
    }
}

QCoro::Task<void> PlayerActions::playPageSongs(PlayPage playableEntities, MusicPlayState::LoadMoreFn loadMoreFn,
                                               QString pageType, int startIndex)
{
    PlayItemProcessing processing;
    MusicPlayState &state = MusicPlayState::instance();
    // Must come before the page is stored, since it resets the page type and can empty the entity
    // list. An empty page stops here and also drops the old loader, so a former page is not asked
    // for more.
    clearPlayQueuesAndQueueStates();
    if (playableEntities.isEmpty()) {
        state.setLoadMoreMusicForPlayPageFn(nullptr);
        co_return;
    }
    state.setPlayPagePlayableEntitiesList(playableEntities);
    state.setPlayPageType(pageType);
    state.setOriginalPlayPageType(pageType);
    state.setLoadMoreMusicForPlayPageFn(std::move(loadMoreFn));
    // An index outside the page stores the page but starts nothing.
    if (startIndex >= 0 && startIndex < playableEntities.size())
        co_await playSongsOnPlayableEntityForPlayPage(startIndex);
}

QCoro::Task<void> PlayerActions::playSongsOnPlayableEntityForPlayPage(int index)
{
    // Starts one entity of the page. playPageSongs calls it for the first one, and skip calls it
    // when the active queue has run out. The index is stored before the songs are checked, so an
    // entity without songs becomes the current one although nothing plays.
    MusicPlayState &state = MusicPlayState::instance();
    state.setPlayPagePlayableEntitiesCurrentIndex(index);
    // A copy: the list may grow below while this entity plays.
    const PlayPageEntity entity = state.playPagePlayableEntitiesList().value(index);
    state.setPlayEntityId(entity.entityId);
    state.setOriginalPlayEntityId(entity.entityId);
    state.setPlayEntityType(entity.entityType);
    state.setOriginalPlayEntityType(entity.entityType);
    state.setDeleteSongFromUserPlayQueueAfterPlay(false);

    const PlayerQueue &songs = entity.songs;
    if (songs.isEmpty())
        co_return;

    // Near the end of the page's entities, the page is asked for more.
    if (index + 2 >= state.playPagePlayableEntitiesList().size() && state.loadMoreMusicForPlayPageFn()) {
        // With 6 entities this is reached from index 4 on, the last two. The loader is awaited
        // before the songs start.
        const MusicPlayState::LoadMoreFn loadMore = state.loadMoreMusicForPlayPageFn();
        const PlayPage longer = co_await loadMore();
        // The answer replaces the list only if it still reaches the current index, so an empty or
        // too short answer cannot leave that index outside the list.
        if (index < longer.size())
            state.setPlayPagePlayableEntitiesList(longer);
    }

    // The queue grows entity by entity.
    const PlayerQueue list = index == 0 ? songs : concatenated(state.unshuffledPlayerQueue(), songs);
    // All songs gathered so far count as the page's own, none as the user play queue. If the first
    // entity had 3 songs and this one has 4, the count is 7 and this entity's first song is looked
    // up in the joined list, so "previous" can still go back to the earlier ones.
    state.setActiveQueueNonPlayQueueSongCount(int(list.size()));
    co_await playSongOnListAt(songs.first().id(), list);
}

std::optional<PlayerQueueItem> PlayerActions::getFirstSongOnNextPlayableEntityForPlayPage()
{
    // Looks ahead without changing any state, at the song that skip would start once the active
    // queue has ended. There is none behind the last entity or when the next one has no songs.
    const MusicPlayState &state = MusicPlayState::instance();
    const PlayPage &entities = state.playPagePlayableEntitiesList();
    const int next = state.playPagePlayableEntitiesCurrentIndex() + 1;
    if (next < 0 || next >= entities.size())
        return std::nullopt;
    const PlayerQueue &songs = entities.at(next).songs;
    if (songs.isEmpty())
        return std::nullopt;
    return songs.first();
}

QCoro::Task<void> PlayerActions::playOrPauseSong()
{
    // With no current song there is nothing to resume, so something new is started: the user play
    // queue from its first song, or radio when that is empty. Otherwise play is switched, and the
    // listen record is written after the player call has finished.
    MusicPlayState &state = MusicPlayState::instance();
    if (!state.hasCurrentSong()) {
        const PlayerQueue queue = state.userPlayQueue();
        if (queue.isEmpty())
            co_await playItem(QJsonValue::Null, QJsonValue::Null, QStringLiteral("radio"));
        else
            co_await playSongOnList(QJsonValue::Null, QJsonValue::Null, QStringLiteral("playQueue"),
                                    queue.first().json);
        co_return;
    }
    if (state.isPlaying()) {
        co_await SharedPlayerFunctions::pause();
        co_await recordListenPause();
    } else {
        co_await SharedPlayerFunctions::play();
        co_await recordListenResumptionAfterPause();
    }
}

// ---- moving through the queue ----

QCoro::Task<void> PlayerActions::restartSongPlayback()
{
    co_await SharedPlayerFunctions::seek(PlayerDuration(0));
}

QCoro::Task<void> PlayerActions::skip(SkipDirection direction)
{
    // First picks a target, then acts on it. Previous takes the index before, or restarts the song
    // when there is none. Next tries the following index, then the page's next entity, then the
    // queue's start if repeat is on, then a fresh radio queue if radio is playing. If none
    // applies, the player stops and radio songs are added.
    MusicPlayState &state = MusicPlayState::instance();
    const bool next = direction == SkipDirection::Next;
    if (!next) {
        // More than 5 whole seconds in, "previous" starts the song again.
        const std::optional<PlayerDuration> position = co_await SharedPlayerFunctions::getCurrentSongPosition();
        // At 5.9 seconds there are 5 whole seconds, so the previous song plays; from 6 on the song
        // restarts. An unknown position also goes to the previous song.
        if (position && PlayerTime::wholeSeconds(*position) > 5) {
            co_await restartSongPlayback();
            co_return;
        }
    }

    // Done after the restart check, so a song that merely starts again stays in the user play
    // queue, and before another song is loaded, because it reads the current song's id.
    removeSongThatJustPlayedFromPlaylist();
    const int n = int(state.activePlayerQueue().size());
    const int current = state.activePlayerQueueIndex();
    bool played = false;
    bool freshRadioStarted = false;
    int target = 0;
    if (n > 0) {
        if (!next) {
            target = current - 1;
            // At index 0 the target is -1, so nothing is marked as played and the restart branch
            // below takes over.
            played = target >= 0;
        } else {
            state.setIsSkippingToNextSong(true);
            target = current + 1;
            if (target < n) {
                played = true;
            } else if (state.playPageType()
                       && state.playPagePlayableEntitiesCurrentIndex() + 1
                              < state.playPagePlayableEntitiesList().size()) {
                // This call sets the index, entity and queue itself, so the steps below are passed
                // over. The skipping flag therefore has to be cleared here.
                co_await playSongsOnPlayableEntityForPlayPage(state.playPagePlayableEntitiesCurrentIndex() + 1);
                state.setIsSkippingToNextSong(false);
                co_return;
            } else if (state.repeat()) {
                // With a queue of one song, next gives target 1, which is past the end, and repeat
                // brings it back to 0.
                target = 0;
                played = true;
            } else if (state.playEntityType() == QStringLiteral("radio")) {
                // A fresh radio queue plays; nothing is appended behind it.
                co_await playItem(QJsonValue::Null, QJsonValue::Null, QStringLiteral("radio"));
                // Keeps the last branch below from pausing the new queue and adding radio songs a
                // second time.
                freshRadioStarted = true;
            }
        }
    }

    if (played) {
        state.setActivePlayerQueueIndex(target);
        co_await SharedPlayerFunctions::loadAndPlaySong(target);
        // The labels follow the position. With a count of 5, index 5 is shown as the play queue,
        // and going back to 4 restores the entity from the original values, which are left
        // untouched for this purpose.
        if (state.activePlayerQueueIndex() >= state.activeQueueNonPlayQueueSongCount()) {
            state.setPlayPageType(std::nullopt);
            state.setPlayEntityId(QString());
            state.setPlayEntityType(QStringLiteral("playQueue"));
        } else {
            state.setPlayPageType(state.originalPlayPageType());
            state.setPlayEntityId(state.originalPlayEntityId());
            state.setPlayEntityType(state.originalPlayEntityType());
        }
        if (next)
            state.setIsSkippingToNextSong(false);
    } else if (!next) {
        // Nothing before the first song: it starts again and plays on.
        co_await restartSongPlayback();
    } else if (!freshRadioStarted) {
        // Nothing after the last song: the player stops (when it still plays)
        // and radio songs are queued behind it.
        if (state.isPlaying())
            co_await SharedPlayerFunctions::pause();
        state.setIsPlaying(false);
        // A play command that is already running will set a queue of its own, so no radio songs
        // are added then.
        if (!state.isPlayItemFnProcessing())
            co_await playItem(QJsonValue::Null, QJsonValue::Null, QStringLiteral("radio"), true);
    }
    // Covers the ways out of a forward skip that did not clear the flag above, such as a fresh
    // radio queue.
    if (state.isSkippingToNextSong())
        state.setIsSkippingToNextSong(false);
}

QCoro::Task<void> PlayerActions::musicPlayEnded()
{
    MusicPlayState &state = MusicPlayState::instance();
    // A second end signal that arrives while the first is still waiting on the player or the
    // server is dropped, since it would skip two songs for one ending. The Done object clears the
    // flag on every way out, also after an exception.
    if (state.isMusicPlayEndedFnProcessing())
        co_return;
    state.setIsMusicPlayEndedFnProcessing(true);
    struct Done {
        ~Done() { MusicPlayState::instance().setIsMusicPlayEndedFnProcessing(false); }
    } done;

    // A QCoro task runs at once up to its first wait, so recording begins before the steps below
    // move on to another song.
    FirebaseUtils::runDetached(recordSongListenEnd(), "listen end");
    // Without an active queue there is nowhere to skip to: the song repeats or playing is marked
    // as ended. In the other branch skip removes the finished song itself.
    if (state.activePlayerQueue().isEmpty()) {
        removeSongThatJustPlayedFromPlaylist();
        if (state.repeat())
            co_await repeatSong();
        else
            state.setIsPlaying(false);
    } else if (!state.isPlayItemFnProcessing()) {
        co_await skip(SkipDirection::Next);
    }
}

QCoro::Task<void> PlayerActions::repeatSong()
{
    // The seek is started but not awaited. The listen state is then cleared before play, so the
    // new round begins without the marks of the last one.
    FirebaseUtils::runDetached(SharedPlayerFunctions::seek(PlayerDuration(0)), "seek");
    resetPlayStates();
    co_await SharedPlayerFunctions::play();
}

void PlayerActions::removeSongThatJustPlayedFromPlaylist()
{
    const MusicPlayState &state = MusicPlayState::instance();
    if (!state.deleteSongFromUserPlayQueueAfterPlay() || !state.hasCurrentSong())
        return;
    // The id is read now and handed over as a copy, so the detached removal still means this song
    // after the next one has become current.
    FirebaseUtils::runDetached(checkIfSongInUserPlayQueueAndRemove(state.currentSongId()), "play queue removal");
}

// The id is taken by value because this runs detached: a reference could outlive the caller's
// string across the waits.
QCoro::Task<void> PlayerActions::checkIfSongInUserPlayQueueAndRemove(QString songId)
{
    // A song that is not in the queue costs no request.
    if (!PlayerQueues::contains(MusicPlayState::instance().userPlayQueue(), songId))
        co_return;
    if (!AppState::instance().deviceHasInternetConnection())
        co_return;
    ApiMap body;
    body.set(QStringLiteral("songid"), ApiValue(songId));
    const ApiReply reply(co_await APIService::postRequest(PlaylistEndpoints::removeSongFromPlayQueue(), true, body));
    // The local queue changes only after the server has confirmed the removal, and is then fetched
    // again as a whole. Offline or after a failed reply it stays as it was.
    if (reply.success())
        MusicPlayState::instance().setUserPlayQueue(co_await PlaylistFunctions::getPlayQueue());
}

// ---- offline songs ----

QCoro::Task<QJsonArray> PlayerActions::getListOfSongsToPlayOfflineForAnEntity(QJsonValue entityId,
                                                                             QJsonValue entityJson, QString entityType,
                                                                             bool getFullListViaAPIRequest)
{
    // A song becomes an array of one from its own JSON. For other types the caller chooses: the
    // full list from the server, or just the songs the listing already holds, which may be only
    // part of them. A type without a listing gives an empty array in the second case.
    if (entityType == QLatin1String("song")) {
        QJsonArray single;
        single.append(PlayerQueueItem::fromJson(entityJson).json);
        co_return single;
    }
    if (getFullListViaAPIRequest)
        co_return PlayerQueues::toJson(co_await PlaylistFunctions::getAllPlayableSongsForEntity(entityId, entityType));
    if (isEntityWithSongs(entityType))
        co_return PlayerQueues::toJson(listingSongsOf(entityJson).songs);
    co_return QJsonArray();
}
