#pragma once
// A song as the player's queues hold it: a queue item whose "entity" is the
// song, read once where a queue arrives (the server's play queue, a
// listing's songs, a play page, the restored last song). The item's map stays
// beside the song: the save-as-playlist request, the media sheets and the
// player's own listings take it back as it came.

#include "common/models/media_values.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

struct PlayerQueueItem {
    // {"entity": song, ...} as it came (a bare song is wrapped once).
    QJsonObject json;
    Song song;
    // The platform's gate flag ("gate_denied": the song's own, else the
    // item's): alone, only an explicit false lets a song play...
    bool gated = true;
    // ...and in front of the queue only an explicit true refuses it.
    bool explicitlyDenied = false;
    // The song came from the vidovor7 catalogue (the add-to-queue request says so).
    bool vidovor7 = false;

    const QString &id() const { return song.id; }
    // The item carries a song's map.
    bool hasSong() const;
    // The song's map as it came.
    QJsonObject entity() const;
    // The song's id as the platform wrote it: the listen records carry it back so.
    QJsonValue idAsSent() const;
    // The title the gate's refusal names: "null" when none was sent.
    QString gateTitle() const;
    // The same item with the song's like flag set.
    PlayerQueueItem withFanned(bool fanned) const;

    // A queue item (a map with "entity") as it is; anything else is the song.
    static PlayerQueueItem fromJson(const QJsonValue &value);
    // The item of a song's own map.
    static PlayerQueueItem ofSong(const QJsonObject &song);
    // Equal when their maps are: the song is read from the map.
    bool operator==(const PlayerQueueItem &other) const { return json == other.json; }

private:
    QString m_rawTitle;
    bool m_hasTitle = false;
};

using PlayerQueue = QList<PlayerQueueItem>;

namespace PlayerQueues {
// The queue items of a list (see PlayerQueueItem::fromJson); not a list: empty.
PlayerQueue fromJson(const QJsonValue &list);
// The maps as they came, in order.
QJsonArray toJson(const PlayerQueue &queue);
// The first item of the song `id`; -1 when none (or for no id).
int indexOf(const PlayerQueue &queue, const QString &id);
inline bool contains(const PlayerQueue &queue, const QString &id) { return indexOf(queue, id) >= 0; }
// Every id is in the queue (true for none).
bool containsAll(const PlayerQueue &queue, const QStringList &ids);
} // namespace PlayerQueues
