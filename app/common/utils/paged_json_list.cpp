/*
 * Gathers pages of JSON items into one list without repeats. Each arriving page is turned into a
 * list of identity texts, the pager decides from these whether the reply counts and which items
 * are new, and only those items are copied over. What identifies an item is a function chosen at
 * construction, with three ready-made ones at the end.
 */
#include "common/utils/paged_json_list.h"

#include <QJsonObject>

#include <utility>

namespace {

// Numbers and strings share one form, so 12 and "12" identify the same item.
QString pagedJsonIdText(const QJsonValue &id)
{
    if (id.isString())
        return id.toString();
    if (id.isDouble())
        return QString::number(id.toInteger());
    return QString();
}

QString pagedJsonTypedId(const QJsonValue &type, const QJsonValue &id)
{
    const QString text = pagedJsonIdText(id);
    // No id gives an empty text rather than a bare "track:", which would make all items of that
    // type without an id look alike.
    return text.isEmpty() ? QString() : type.toString() + QLatin1Char(':') + text;
}

} // namespace

PagedJsonList::PagedJsonList(Pager::Kind kind, int pageSize, IdOf idOf, int firstPageNumber)
    : m_pager(kind, pageSize, firstPageNumber), m_idOf(idOf ? std::move(idOf) : IdOf(&listingId))
{
}

void PagedJsonList::clear()
{
    m_pager.reset();
    m_items = {};
}

std::optional<PagedJsonList::Landed> PagedJsonList::land(const Pager::Page &page, const QJsonArray &items,
                                                          bool serverEnd, const QString &nextCursor)
{
    QStringList ids;
    ids.reserve(items.size());
    // One entry for each item, even an empty one, because the pager's answer is used as indexes
    // into `items`.
    for (const QJsonValue &item : items)
        ids.append(m_idOf(item));
    const std::optional<Pager::Applied> applied = m_pager.accept(page, ids, serverEnd, nextCursor);
    if (!applied)
        return std::nullopt;
    Landed landed;
    landed.replaced = applied->replaces;
    landed.atEnd = applied->atEnd;
    landed.askAhead = applied->askAhead;
    if (applied->replaces)
        m_items = {};
    // Taken after the list is emptied, so a replacement starts at 0.
    landed.first = int(m_items.size());
    for (qsizetype i : applied->fresh)
        m_items.append(items.at(i));
    landed.added = int(m_items.size()) - landed.first;
    return landed;
}

QString PagedJsonList::listingId(const QJsonValue &item)
{
    const QJsonObject map = item.toObject();
    const QJsonValue entity = map.value(QLatin1String("entity"));
    // An entity object takes precedence even when it has no id; the listing's own id is not tried
    // then.
    if (entity.isObject()) {
        const QJsonObject e = entity.toObject();
        return pagedJsonTypedId(e.value(QLatin1String("type")), e.value(QLatin1String("id")));
    }
    return pagedJsonTypedId(map.value(QLatin1String("type")), map.value(QLatin1String("id")));
}

QString PagedJsonList::playableId(const QJsonValue &item)
{
    const QJsonObject map = item.toObject();
    return pagedJsonTypedId(map.value(QLatin1String("entity_type")), map.value(QLatin1String("entity_id")));
}

QString PagedJsonList::plainId(const QJsonValue &item) { return pagedJsonIdText(item.toObject().value(QLatin1String("id"))); }
