/*
 * Tracks how far one paged list has got and decides which replies may move it. next() puts a page
 * in flight; accept() or fail() takes it out again, and both go by that page's ticket, so a reply
 * counts at most once. Only accept() moves the offset, page count and cursor, so after fail()
 * next() asks at the same position.
 */
#include "common/utils/pager.h"

#include <algorithm>

Pager::Pager(Kind kind, int pageSize, int firstPageNumber)
    : m_kind(kind), m_pageSize(std::max(1, pageSize)), m_firstPageNumber(firstPageNumber)
{
}

void Pager::reset()
{
    // m_tickets is not reset with the rest, so a ticket is never handed out twice, not even across
    // generations.
    ++m_generation;
    m_received = 0;
    m_offset = 0;
    m_held = 0;
    m_pagesLoaded = 0;
    m_cursor.clear();
    m_atEnd = false;
    m_inFlight.reset();
    m_seen.clear();
}

void Pager::setPageSize(int pageSize)
{
    m_pageSize = std::max(1, pageSize);
}

std::optional<Pager::Page> Pager::next()
{
    if (m_inFlight || m_atEnd)
        return std::nullopt;
    Page page;
    page.generation = m_generation;
    page.offset = m_offset;
    page.pageNumber = m_firstPageNumber + m_pagesLoaded;
    page.cursor = m_cursor;
    page.pageSize = m_pageSize;
    page.first = m_pagesLoaded == 0;
    page.ticket = ++m_tickets;
    m_inFlight = page;
    return page;
}

std::optional<Pager::Page> Pager::reissue()
{
    if (!m_inFlight)
        return std::nullopt;
    m_inFlight->ticket = ++m_tickets;
    return m_inFlight;
}

bool Pager::isCurrent(const Page &page) const
{
    return m_inFlight && page.generation == m_generation && m_inFlight->ticket == page.ticket;
}

std::optional<Pager::Applied> Pager::accept(const Page &page, const QStringList &ids, bool serverEnd,
                                            const QString &nextCursor)
{
    if (!isCurrent(page))
        return std::nullopt;
    m_inFlight.reset();

    Applied applied;
    applied.replaces = page.first;
    // The ids a, b, a and an empty one give fresh = 0, 1, 3.
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const QString &id = ids.at(i);
        if (id.isEmpty()) {
            applied.fresh.append(i);
            continue;
        }
        if (m_seen.contains(id))
            continue;
        m_seen.insert(id);
        applied.fresh.append(i);
    }
    m_received += int(ids.size());
    m_held += int(applied.fresh.size());
    // An offset list goes one page size on, whatever the page held.
    m_offset += std::max(1, page.pageSize);
    ++m_pagesLoaded;

    bool end = serverEnd || (m_endsAtEmptyPage && ids.isEmpty());
    if (m_kind == Kind::Cursor) {
        // A cursor that does not move would ask for the same page forever.
        end = end || nextCursor.isEmpty() || nextCursor == page.cursor;
        m_cursor = nextCursor;
    }
    m_atEnd = end;
    applied.atEnd = end;
    // With a page size of 20 and two pages ahead, a first page of 12 new items asks on (12 held, 1
    // page loaded); 5 more ask on again (17 held, 2 loaded); the third page never does.
    applied.askAhead = !end && m_held < m_pageSize && m_pagesLoaded <= m_pagesAhead;
    return applied;
}

bool Pager::fail(const Page &page)
{
    if (!isCurrent(page))
        return false;
    m_inFlight.reset();
    return true;
}
