#pragma once
// A paged list of platform items on the one pager: the items shown so far and
// the pager that says which page comes next. A reply lands only when it is
// the current request of the current generation; the first page of a
// generation replaces the list, later pages add the items not seen before.

#include "common/utils/pager.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <optional>

class PagedJsonList {
public:
    using IdOf = std::function<QString(const QJsonValue &)>;

    explicit PagedJsonList(Pager::Kind kind = Pager::Kind::Offset, int pageSize = 20, IdOf idOf = &listingId,
                           int firstPageNumber = 1);

    Pager &pager() { return m_pager; }
    const Pager &pager() const { return m_pager; }
    const QJsonArray &items() const { return m_items; }
    int count() const { return int(m_items.size()); }

    // A new generation; the items stay until its first page replaces them.
    void restart() { m_pager.reset(); }
    // A new generation and no items.
    void clear();

    // What a landed page did to the list.
    struct Landed {
        bool replaced = false;
        // Index of the first added item and how many were added (after a
        // replacement: 0 and the whole list).
        int first = 0;
        int added = 0;
        bool atEnd = false;
        // The next page is asked at once (pages ahead).
        bool askAhead = false;
    };
    // Applies a successful reply's items; none when the reply is stale.
    std::optional<Landed> land(const Pager::Page &page, const QJsonArray &items, bool serverEnd = false,
                               const QString &nextCursor = {});
    // A failed page is asked for again; false when the reply is stale.
    bool fail(const Pager::Page &page) { return m_pager.fail(page); }

    // The identity of a listing ("type:id" of its entity, else its own "id");
    // empty when it has none, so it is never taken for a duplicate.
    static QString listingId(const QJsonValue &item);
    // The identity of a playable entity ("entity_type:entity_id").
    static QString playableId(const QJsonValue &item);
    // The "id" of a plain item.
    static QString plainId(const QJsonValue &item);

private:
    Pager m_pager;
    IdOf m_idOf;
    QJsonArray m_items;
};
