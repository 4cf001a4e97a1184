/*
 * Builds queue items from the platform's JSON and searches lists of them. Whatever shape arrives,
 * PlayerQueueItem::fromJson brings it to one map with an "entity", then derives the song, gate
 * flags and title from that map. Changes go through the map and are read again, so the derived
 * fields keep matching it.
 */
#include "common/models/player_queue_item.h"

#include "common/models/json_fields.h"

#include <QSet>
#include <QStringList>

namespace {
const QLatin1String kEntity("entity");
} // namespace

PlayerQueueItem PlayerQueueItem::fromJson(const QJsonValue &value)
{
    if (value.isObject() && value.toObject().contains(kEntity)) {
        PlayerQueueItem item;
        item.json = value.toObject();
        const QJsonObject entity = item.json.value(kEntity).toObject();
        item.song = Song::fromJson(entity);
        const QLatin1String gateKey("gate_denied");
        // The song's flag wins whenever its key is present, even with a null value; the item's is
        // only the fallback.
        const QJsonValue gate = entity.contains(gateKey) ? entity.value(gateKey) : item.json.value(gateKey);
        // Anything but a real false gates the song. A null or a missing flag gives gated true and
        // explicitlyDenied false, so the two fields are not opposites.
        item.gated = !(entity.contains(gateKey) || item.json.contains(gateKey)) || gate != QJsonValue(false);
        item.explicitlyDenied = gate == QJsonValue(true);
        item.vidovor7 = JsonFields::flag(item.json.value(QLatin1String("vidovor7"))).value_or(false)
                        || JsonFields::flag(entity.value(QLatin1String("vidovor7"))).value_or(false);
        // The item's title wins by presence too: a null there hides the song's title, and
        // gateTitle then gives "null".
        const QJsonValue title = item.json.contains(QLatin1String("title")) ? item.json.value(QLatin1String("title"))
                                                                            : entity.value(QLatin1String("title"));
        item.m_hasTitle = title.isString();
        item.m_rawTitle = title.toString();
        return item;
    }
    // A bare {"id": 5} becomes {"entity": {"id": 5}} and is read by the branch above.
    return fromJson(QJsonObject{{kEntity, value}});
}

PlayerQueueItem PlayerQueueItem::ofSong(const QJsonObject &song) { return fromJson(QJsonObject{{kEntity, song}}); }

bool PlayerQueueItem::hasSong() const { return json.value(kEntity).isObject(); }

QJsonObject PlayerQueueItem::entity() const { return json.value(kEntity).toObject(); }

QJsonValue PlayerQueueItem::idAsSent() const { return entity().value(QLatin1String("id")); }

QString PlayerQueueItem::gateTitle() const { return m_hasTitle ? m_rawTitle : QStringLiteral("null"); }

PlayerQueueItem PlayerQueueItem::withFanned(bool fanned) const
{
    // Works on copies, so this item stays unchanged; the new map keeps its other keys.
    QJsonObject changed = json;
    QJsonObject song = entity();
    song.insert(QLatin1String("fanned"), fanned);
    changed.insert(kEntity, song);
    return fromJson(changed);
}

namespace PlayerQueues {

PlayerQueue fromJson(const QJsonValue &list)
{
    PlayerQueue queue;
    for (const QJsonValue &element : list.toArray())
        queue << PlayerQueueItem::fromJson(element);
    return queue;
}

QJsonArray toJson(const PlayerQueue &queue)
{
    QJsonArray list;
    for (const PlayerQueueItem &item : queue)
        list.append(item.json);
    return list;
}

int indexOf(const PlayerQueue &queue, const QString &id)
{
    // Items without an id hold "", so an empty search would otherwise match the first of them.
    if (id.isEmpty())
        return -1;
    for (int i = 0; i < queue.size(); ++i) {
        if (queue.at(i).id() == id)
            return i;
    }
    return -1;
}

bool containsAll(const PlayerQueue &queue, const QStringList &ids)
{
    // Collected once, so the queue is not walked again for each id.
    QSet<QString> queued;
    for (const PlayerQueueItem &item : queue)
        queued.insert(item.id());
    for (const QString &id : ids) {
        if (!queued.contains(id))
            return false;
    }
    return true;
}

} // namespace PlayerQueues
