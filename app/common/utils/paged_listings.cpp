/*
 * Pages through listings while the playable entities of each page arrive as separate replies. A
 * page is first named, then taken for the request, then landed; the playable replies are stored by
 * page offset and shown in the order the pages were named, whatever order they arrive in. Both
 * kinds of reply carry their page, so those of an earlier generation are dropped.
 */
#include "common/utils/paged_listings.h"

#include <utility>

PagedListings::PagedListings(Pager::Kind kind, int pageSize, PagedJsonList::IdOf idOf)
    : m_list(kind, pageSize, std::move(idOf))
{
    restartPaging();
}

void PagedListings::startNewList()
{
    m_list.clear();
    m_playable = {};
    m_playableIds.clear();
    restartPaging();
}

// Leaves the playable entities already shown in place; they give way when the first page of the
// new generation is resolved. startNewList() empties them at once.
void PagedListings::restartPaging()
{
    m_list.restart();
    m_playableOrder.clear();
    m_playablePages.clear();
    m_playableShown = 0;
    namePage();
}

void PagedListings::namePage()
{
    // Needs a pager that has a page to give, as after a restart or the checks in advancePage().
    m_page = *m_list.pager().next();
    m_pageLanded = false;
    m_pageTaken = false;
    // A page named again keeps its one place in the order.
    if (!m_playableOrder.contains(m_page.offset))
        m_playableOrder.append(m_page.offset);
}

bool PagedListings::advancePage()
{
    const Pager &pager = m_list.pager();
    if (pager.loading() || pager.atEnd())
        return false;
    namePage();
    return true;
}

Pager::Page PagedListings::takeListingsPage()
{
    Pager &pager = m_list.pager();
    // Taking a page that has already landed, without advancePage() in between, starts again from
    // the first page.
    if (m_pageLanded) {
        restartPaging();
    } else if (pager.isCurrent(m_page) && !m_pageTaken && m_page.pageSize != pager.pageSize()) {
        // Named before the page size changed and not asked for yet: the
        // same page at the size in force.
        pager.fail(m_page);
        m_page = *pager.next();
    } else if (pager.isCurrent(m_page)) {
        // The page is still awaited, so the request is issued anew for it.
        m_page = *pager.reissue();
    } else if (const std::optional<Pager::Page> next = pager.next()) {
        m_page = *next; // the failed page again
    } else {
        restartPaging(); // past the last page: nothing further, start over
    }
    m_pageTaken = true;
    return m_page;
}

bool PagedListings::isCurrentGeneration(const Pager::Page &page) const
{
    return page.generation == m_list.pager().generation();
}

std::optional<PagedJsonList::Landed> PagedListings::landListings(const Pager::Page &page, const QJsonArray &listings,
                                                                 bool serverEnd, const QString &nextCursor)
{
    std::optional<PagedJsonList::Landed> landed = m_list.land(page, listings, serverEnd, nextCursor);
    if (landed)
        m_pageLanded = true;
    return landed;
}

bool PagedListings::landPlayable(const Pager::Page &page, const PlayPage &entities)
{
    return resolvePlayable(page, entities);
}

// A failure is stored as an empty entry, so the page counts as resolved and does not hold back the
// ones after it.
bool PagedListings::failPlayable(const Pager::Page &page) { return resolvePlayable(page, std::nullopt); }

bool PagedListings::resolvePlayable(const Pager::Page &page, std::optional<PlayPage> entities)
{
    // The first outcome for an offset stands; a second one is refused.
    if (!isCurrentGeneration(page) || m_playablePages.contains(page.offset))
        return false;
    m_playablePages.insert(page.offset, std::move(entities));
    // Shows the unbroken run of resolved pages. With offsets 0, 20 and 40 named, a reply for 20
    // waits, and the reply for 0 then releases both.
    while (m_playableShown < m_playableOrder.size() && m_playablePages.contains(m_playableOrder.at(m_playableShown))) {
        const std::optional<PlayPage> &songs = m_playablePages[m_playableOrder.at(m_playableShown)];
        if (m_playableShown == 0) {
            m_playable = {};
            m_playableIds.clear();
        }
        ++m_playableShown;
        for (const PlayPageEntity &entity : songs.value_or(PlayPage())) {
            const QString id = entity.typedId();
            // Entities without an id cannot be compared, so they are added without a check for
            // repeats.
            if (!id.isEmpty()) {
                if (m_playableIds.contains(id))
                    continue;
                m_playableIds.insert(id);
            }
            m_playable.append(entity);
        }
    }
    return true;
}

QJsonArray PagedListings::addedListings(const PagedJsonList::Landed &landed) const
{
    QJsonArray added;
    const QJsonArray &all = m_list.items();
    // The range refers to the list as it was right after landing, so call this before the list
    // changes again.
    for (int i = landed.first; i < landed.first + landed.added && i < all.size(); ++i)
        added.append(all.at(i));
    return added;
}
