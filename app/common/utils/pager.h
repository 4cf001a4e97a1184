#pragma once
// The one pager of every paged list. It hands out the next page to ask for,
// applies a reply only when it belongs to the current generation (a refresh,
// filter or tab change starts a new one), advances only on success, ends the
// list at the platform's own end flag where the list has one, else at an
// empty page (a short page is not the end unless a list says so), or at a
// cursor that does not move; it asks pages ahead while a list's first pages
// hold less than one page, rolls a failed page back so it is asked for
// again, and drops items already seen.

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>
#include <optional>

class Pager {
public:
    enum class Kind { Offset, PageNumber, Cursor };

    // One page request. `generation` ties its reply to the list it was asked
    // for; `offset`, `pageNumber` and `cursor` are filled for every kind so a
    // caller can send whichever its endpoint takes.
    struct Page {
        quint64 generation = 0;
        int offset = 0;
        int pageNumber = 0;
        QString cursor;
        int pageSize = 0;
        bool first = false;
        // Each request of a page has its own: a page asked for again replaces
        // the earlier request, whose reply is then stale.
        quint64 ticket = 0;
    };

    // What a reply did to the list.
    struct Applied {
        // The reply's items not seen before, as indices into its id list.
        QList<qsizetype> fresh;
        // The first page of a generation replaces the list.
        bool replaces = false;
        bool atEnd = false;
        // Ask the next page at once (pages ahead; see setPagesAhead).
        bool askAhead = false;
    };

    explicit Pager(Kind kind = Kind::Offset, int pageSize = 20, int firstPageNumber = 1);

    Kind kind() const { return m_kind; }
    int pageSize() const { return m_pageSize; }
    quint64 generation() const { return m_generation; }
    bool loading() const { return m_inFlight.has_value(); }
    bool atEnd() const { return m_atEnd; }
    bool hasMore() const { return !m_atEnd; }
    // Whether any page of this generation has landed.
    bool started() const { return m_pagesLoaded > 0; }
    int pagesLoaded() const { return m_pagesLoaded; }
    // Items received in this generation, duplicates included (the server's
    // offset counts them).
    int received() const { return m_received; }

    // Starts over: a new generation, page one next, nothing seen. Replies of
    // earlier generations are dropped from now on.
    void reset();
    void setPageSize(int pageSize);
    // While fewer than one page size of distinct items are held, up to
    // `pages` pages after the first are asked at once (Applied::askAhead).
    void setPagesAhead(int pages) { m_pagesAhead = std::max(0, pages); }
    // A list with no end marker of its own (only the platform's flag ends it)
    // asks for the next page even after an empty one.
    void setEndsAtEmptyPage(bool ends) { m_endsAtEmptyPage = ends; }
    // Items taken in this generation (duplicates not counted).
    int held() const { return m_held; }

    // The next page to ask for; none while one is in flight or at the end.
    std::optional<Page> next();
    // Whether `page` is the one in flight of the current generation.
    bool isCurrent(const Page &page) const;
    // The page in flight, asked for again: the earlier request's reply is
    // dropped from now on. None when no page is in flight.
    std::optional<Page> reissue();

    // Applies a successful reply: the ids of its items in order (an empty id
    // is never taken for a duplicate), the server's end flag and, for cursor
    // lists, the next cursor. None when the reply is stale. An empty page is
    // the last; a short one is not.
    std::optional<Applied> accept(const Page &page, const QStringList &ids, bool serverEnd = false,
                                  const QString &nextCursor = {});
    // A failed page: the pager stays where it was, so the same page is asked
    // for again. False when the reply is stale.
    bool fail(const Page &page);

private:
    Kind m_kind;
    int m_pageSize;
    int m_firstPageNumber;
    quint64 m_generation = 1;
    quint64 m_tickets = 0;
    int m_received = 0;
    int m_offset = 0;
    int m_held = 0;
    int m_pagesAhead = 0;
    bool m_endsAtEmptyPage = true;
    int m_pagesLoaded = 0;
    QString m_cursor;
    bool m_atEnd = false;
    std::optional<Page> m_inFlight;
    QSet<QString> m_seen;
};
