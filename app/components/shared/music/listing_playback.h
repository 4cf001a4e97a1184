#pragma once
// What the listing renderers, the song row and the download button ask of
// the player and its media cache, in one place.

#include "common/models/player_values.h"
#include "components/shared/music/listing.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <functional>

namespace ListingPlayback {

// The player notifier every renderer rebuilds on.
QObject *playerNotifier();
const char *playerChangedSignal();
Listing::PlayerSnapshot snapshot();
// A song is loaded and its id is `id`.
bool isCurrentSong(const QJsonValue &id);
// The user's server play queue: queue items whose "entity" is a song.
QJsonArray userPlayQueue();
// Every id is the "entity"."id" of some queue item (true for none).
bool areAllSongsInPlayQueue(const QJsonArray &songIds, const QJsonArray &queue);

// Pauses a playing song, resumes a paused one.
QCoro::Task<void> playOrPauseSong();
// Plays the page's list from `startIndex`.
QCoro::Task<void> playPageSongs(PlayPage entities, std::function<QCoro::Task<PlayPage>()> loadMore,
                                QString pageType, int startIndex);
QCoro::Task<void> playItem(QJsonValue id, QJsonObject json, QString type);
QCoro::Task<void> playSongOnList(QJsonValue parentId, QJsonObject parentJson, QString contextType,
                                 QJsonObject songJson);
// The song listings of an entity for the offline store.
QCoro::Task<QJsonArray> songsToPlayOffline(QJsonValue id, QJsonObject json, QString type, bool fullList);

// The media cache holds the audio of `url`.
QCoro::Task<bool> isFileInCache(QString url);
// Downloads it into the media cache unless it is there; never fails.
QCoro::Task<void> downloadAndCache(QString url);

} // namespace ListingPlayback
