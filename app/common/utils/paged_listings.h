#pragma once
// A paged list of listings and the playable songs that go with each page,
// on one pager: what discover and the library show. The songs of a page are
// asked for with that page's listings and land once per page; the listings
// follow the pager's rules (advance only on success, stop at the end, drop
// stale generations and items already seen, a failed page asked again).

#include "common/models/player_values.h"
#include "common/utils/paged_json_list.h"

#include <QJsonArray>
#include <QList>
#include <QMap>
#include <QSet>

#include <optional>

class PagedListings {
public:
    explicit PagedListings(Pager::Kind kind = Pager::Kind::Offset, int pageSize = 20,
                           PagedJsonList::IdOf idOf = &PagedJsonList::listingId);

    const QJsonArray &listings() const { return m_list.items(); }
    int listingsCount() const { return m_list.count(); }
    const PlayPage &playable() const { return m_playable; }
    int playableCount() const { return int(m_playable.size()); }
    const Pager &pager() const { return m_list.pager(); }
    // The listings a landed page added, in order.
    QJsonArray addedListings(const PagedJsonList::Landed &landed) const;
    // The last page came: scrolling asks for no further page.
    bool ended() const { return m_list.pager().atEnd(); }
    // A page is out and not yet answered.
    bool pageOut() const { return m_list.pager().loading(); }

    // Whether an empty page ends the list (the default) or scrolling to the
    // end asks for the next page again whatever came back.
    void setEndsAtEmptyPage(bool ends) { m_list.pager().setEndsAtEmptyPage(ends); }
    // The size of pages asked for from now on; a page out keeps its own.
    void setPageSize(int pageSize) { m_list.pager().setPageSize(pageSize); }

    // A new list: no listings, no songs, page one next.
    void startNewList();
    // Page one next; what is shown stays until it lands (a refresh).
    void restartPaging();
    // The page after the one that landed, or a failed page again; false
    // while a page is out or after the last.
    bool advancePage();
    // The page a listings load asks for: the page the last start or advance
    // named (a page already out is asked for again and its earlier request
    // dropped; one not yet asked for takes the page size in force); a page
    // that landed already starts the list again.
    Pager::Page takeListingsPage();
    // The page a songs load asks for.
    const Pager::Page &currentPage() const { return m_page; }
    // Whether `page` belongs to the list shown now.
    bool isCurrentGeneration(const Pager::Page &page) const;

    // A listings reply of `page`; none when it is stale.
    std::optional<PagedJsonList::Landed> landListings(const Pager::Page &page, const QJsonArray &listings,
                                                      bool serverEnd = false, const QString &nextCursor = {});
    // A listings load of `page` that brought no list: the page is asked for
    // again. False when it is stale.
    bool failListings(const Pager::Page &page) { return m_list.fail(page); }
    // A songs reply of `page`: false when it is stale or that page's songs
    // landed already. Songs are shown in the order of their pages, whatever
    // order the replies come in: a page's songs wait for the pages before
    // it. The first page's songs replace the list.
    bool landPlayable(const Pager::Page &page, const PlayPage &entities);
    // A songs load of `page` that brought none: the songs of later pages no
    // longer wait for it. False when it is stale or resolved already.
    bool failPlayable(const Pager::Page &page);

private:
    PagedJsonList m_list;
    Pager::Page m_page;
    bool m_pageLanded = false;
    // A listings load asked for the page: its size is then fixed.
    bool m_pageTaken = false;
    void namePage();
    bool resolvePlayable(const Pager::Page &page, std::optional<PlayPage> entities);

    // The songs of this generation: the offsets of its pages in the order
    // they were named, each page's songs once they came (none for a failed
    // load), and how many pages were shown.
    QList<int> m_playableOrder;
    QMap<int, std::optional<PlayPage>> m_playablePages;
    qsizetype m_playableShown = 0;
    QSet<QString> m_playableIds;
    PlayPage m_playable;
};
