/*
 * Reads the player's replies and messages into typed values. Song lists all go through
 * PlayerQueues::fromJson, after each reader has found where its own reply keeps them. Ids that are
 * compared become text, while values that go back to the platform or on to the wallet stay as raw
 * JSON.
 */
#include "common/models/player_values.h"

#include "common/models/json_fields.h"

#include <QJsonArray>

PlayPageEntity PlayPageEntity::fromJson(const QJsonObject &map)
{
    PlayPageEntity entity;
    entity.entityId = JsonFields::idText(map.value(QLatin1String("entity_id")));
    entity.entityType = JsonFields::text(map.value(QLatin1String("entity_type")));
    // A single song is wrapped in a list so both shapes share one reader. An entity without a type
    // compares unequal to "song" and is read from "songs".
    if (entity.entityType == QLatin1String("song"))
        entity.songs = PlayerQueues::fromJson(QJsonArray{map.value(QLatin1String("song"))});
    else
        entity.songs = PlayerQueues::fromJson(map.value(QLatin1String("songs")));
    return entity;
}

QString PlayPageEntity::typedId() const
{
    // The id decides: with id 5 and no type the result is ":5".
    return entityId.isEmpty() ? QString() : entityType.value_or(QString()) + QLatin1Char(':') + entityId;
}

namespace PlayPages {

PlayPage fromJson(const QJsonValue &list)
{
    PlayPage page;
    for (const QJsonValue &element : list.toArray())
        page << PlayPageEntity::fromJson(element.toObject());
    return page;
}

} // namespace PlayPages

ListenId ListenId::fromJson(const QJsonValue &value)
{
    // asSent stays null unless an id could be read, so it never carries a value that isEmpty calls
    // missing.
    ListenId id;
    id.text = JsonFields::idText(value);
    if (!id.text.isEmpty())
        id.asSent = value;
    return id;
}

ListingSongList ListingSongList::fromJson(const QJsonObject &listing)
{
    const QLatin1String entityKey("entity");
    // An "entity" key decides even when its value is no map; the list is then empty and the
    // listing's own "songs" are not consulted.
    const QJsonObject json = listing.contains(entityKey) ? listing.value(entityKey).toObject() : listing;
    return {PlayerQueues::fromJson(json.value(QLatin1String("songs"))),
            JsonFields::flag(json.value(QLatin1String("all_songs_included"))).value_or(false)};
}

PlayableSongsReply PlayableSongsReply::fromJson(const QJsonObject &reply)
{
    return {PlayerQueues::fromJson(reply.value(QLatin1String("songs")))};
}

PlayQueueReply PlayQueueReply::fromJson(const QJsonObject &reply)
{
    QJsonArray songs;
    // Lifts each song out of its entry, since the entry has no "entity" and would itself be taken
    // for the song. An entry without a song still adds an element, so positions match the reply.
    for (const QJsonValue &entry : reply.value(QLatin1String("queue")).toArray())
        songs.append(entry.toObject().value(QLatin1String("song")));
    return {PlayerQueues::fromJson(songs)};
}

SongPlayDataReply SongPlayDataReply::fromJson(const QJsonObject &reply)
{
    SongPlayDataReply r;
    const QJsonValue song = reply.value(QLatin1String("song"));
    r.song = JsonFields::object(song);
    // When "song" is no map, the lookup runs on an empty object and the balance is undefined, not
    // zero.
    r.walletBalance = song.toObject().value(QLatin1String("wallet_balance"));
    return r;
}

ListenStartReply ListenStartReply::fromJson(const QJsonObject &reply)
{
    return {ListenId::fromJson(reply.value(QLatin1String("listen_id")))};
}

ListenEndReply ListenEndReply::fromJson(const QJsonObject &reply)
{
    return {reply.value(QLatin1String("balance"))};
}

LastPlayerStateMessage LastPlayerStateMessage::fromJson(const QJsonObject &message)
{
    LastPlayerStateMessage m;
    m.isPlayerState = JsonFields::flag(message.value(QLatin1String("is_player_state_message"))).value_or(false);
    const std::optional<QJsonObject> listen = JsonFields::object(message.value(QLatin1String("listen_data")));
    m.hasListen = listen.has_value();
    if (listen) {
        m.listenEntityType = JsonFields::text(listen->value(QLatin1String("entity_type")));
        m.listenEntityId = JsonFields::idText(listen->value(QLatin1String("entity_id")));
    }
    // Missing player state data reads as an empty object. The number check keeps an absent
    // progress apart from a real 0; a text such as "12" is not taken.
    const QJsonValue seconds =
        message.value(QLatin1String("player_state_data")).toObject().value(QLatin1String("last_progress_seconds"));
    if (seconds.isDouble())
        m.lastProgressSeconds = seconds.toDouble();
    return m;
}
