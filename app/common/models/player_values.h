#pragma once
// What the player reads of the platform besides its queue items: a play
// page's entities, the id of an open listen record, the songs a listing
// carries, the playable-songs, play-queue, song-play-data and listen-record
// replies and the last player state the player socket sends.

#include "common/models/player_queue_item.h"

#include <QJsonObject>
#include <QMetaType>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// One entity of a play page ({"entity_id", "entity_type", "song" or
// "songs"}): what the player queues when play reaches it.
struct PlayPageEntity {
    // "" without one.
    QString entityId;
    std::optional<QString> entityType;
    // The "song" of a song entity (one item, also when the map has none),
    // the "songs" of the others.
    PlayerQueue songs;

    static PlayPageEntity fromJson(const QJsonObject &map);
    // Its type and id as one text ("song:5"); "" without an id.
    QString typedId() const;
    bool operator==(const PlayPageEntity &other) const = default;
};

Q_DECLARE_METATYPE(PlayPageEntity)

// A play page's entities in order.
using PlayPage = QList<PlayPageEntity>;

// A play page as one value: what views and sheets hand on as it is (a bare
// list would be turned into a script array on the way, a gadget rebuilt
// from its properties; an opaque value comes back as it went).
struct PlayPageValue {
    PlayPage entities;
    bool operator==(const PlayPageValue &other) const = default;
};
Q_DECLARE_METATYPE(PlayPageValue)

namespace PlayPages {
// Every element of the list, in order (one that is no map is an empty
// entity, so the places stay); not a list: empty.
PlayPage fromJson(const QJsonValue &list);
} // namespace PlayPages

// The id of an open listen record: text where it is compared, and as the
// platform wrote it for the records and progress reports that carry it back.
struct ListenId {
    // "" when none.
    QString text;
    QJsonValue asSent{QJsonValue::Null};

    bool isEmpty() const { return text.isEmpty(); }
    // A listen id the platform sent (5, 5.0 and "5" are one id); none: empty.
    static ListenId fromJson(const QJsonValue &value);
    // One is the other when their texts are.
    bool operator==(const ListenId &other) const { return text == other.text; }
};

// The songs an album, profile or playlist listing carries and whether they
// are all of its songs.
struct ListingSongList {
    PlayerQueue songs;
    bool allSongsIncluded = false;

    // The listing's map itself, or its "entity" when it has one.
    static ListingSongList fromJson(const QJsonObject &listing);
};

// A reply with "songs": queue items, in order.
struct PlayableSongsReply {
    PlayerQueue songs;
    static PlayableSongsReply fromJson(const QJsonObject &reply);
};

// The server's play queue: each "queue" entry's "song", in the reply's order.
struct PlayQueueReply {
    PlayerQueue songs;
    static PlayQueueReply fromJson(const QJsonObject &reply);
};

// The song-play-data reply.
struct SongPlayDataReply {
    // The "song" as it came (the player plays it from its map); none when
    // it is no map.
    std::optional<QJsonObject> song;
    // The listener's balance in PLIM units as sent, for the wallet to read.
    QJsonValue walletBalance;
    static SongPlayDataReply fromJson(const QJsonObject &reply);
};

// The reply that opens a listen (or video play) record.
struct ListenStartReply {
    ListenId listenId;
    static ListenStartReply fromJson(const QJsonObject &reply);
};

// The reply that closes a listen (or video play) record.
struct ListenEndReply {
    // The listener's new balance in PLIM units as sent, for the wallet to read.
    QJsonValue balance;
    static ListenEndReply fromJson(const QJsonObject &reply);
};

// The last player state the player socket sends after it connects.
struct LastPlayerStateMessage {
    // "is_player_state_message" is true.
    bool isPlayerState = false;
    // "listen_data" is a map.
    bool hasListen = false;
    std::optional<QString> listenEntityType;
    // "" without one.
    QString listenEntityId;
    // "player_state_data"."last_progress_seconds"; none when not a number.
    std::optional<double> lastProgressSeconds;

    static LastPlayerStateMessage fromJson(const QJsonObject &message);
};
