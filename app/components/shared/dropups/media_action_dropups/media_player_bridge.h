#pragma once
// What the action sheets read of the player and ask of it: the current
// item, what plays, the user's play queue, and the play commands. One place
// for the sheets' questions, so every sheet asks them the same way.

#include "common/models/player_values.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace MediaPlayerBridge {

// The page's longer list, read once as it arrives from the view.
using LoadMoreFn = std::function<QCoro::Task<PlayPage>()>;

// The player's current item, null while nothing is loaded.
QJsonValue currentSong();
// The kind of the current item: its "type" when it has one, "video" for an
// item with video keys, else "song".
QString currentItemType();
// The current item is the `type` ("song" or "video") with this id: a song
// and a video of the same id are different items.
bool currentItemIs(const QString &type, const QJsonValue &id);
// The current item is this song and it is playing.
bool isPlayingSong(const QJsonValue &songId);
// The current item belongs to the album, playlist or profile `type` with
// this id (what the last play command played).
bool isCurrentEntity(const QString &type, const QJsonValue &id);
// ... and it is playing.
bool isPlayingEntity(const QString &type, const QJsonValue &id);
// Stores `liked` as the current item's "fanned" and tells the player's watchers.
void setCurrentItemLiked(bool liked);

bool isSongInPlayQueue(const QJsonValue &songId);
// Every id is in the user's play queue (an empty list counts as all).
bool areAllSongsInPlayQueue(const QJsonArray &songIds);

QCoro::Task<void> playOrPauseSong();
// A page's entities as an opener hands them: the page (a PlayPageValue), or a view's
// list of entity maps (read here, once); anything else is no entity.
PlayPage playPageFrom(const QVariant &entities);
QCoro::Task<void> playPageSongs(PlayPage playableEntities, LoadMoreFn loadMore, QString pageType, int startIndex);
QCoro::Task<void> playItem(QJsonValue entityId, QJsonValue entityJson, QString entityType);

// A page's load-more action from an opener's callback (a view's function
// that returns the longer list, or a promise of it); none without one.
LoadMoreFn loadMoreFrom(QObject *context, const QVariant &callback);

} // namespace MediaPlayerBridge
