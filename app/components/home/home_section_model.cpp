/*
 * Loads one home section and keeps its listings model filled. start() shows a usable cached list,
 * then requests the first page; when a page lands and the pager wants more, the next request
 * starts from there. m_items is what the view shows, while m_list holds just the network pages, so
 * the two differ until the first page lands. The section must be set before start(), because the
 * cache key and the address are both built from it.
 */
#include "components/home/home_section_model.h"

#include "common/caching/offline_listings_caching_actions.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/shared_preference_utils.h"
#include "components/home/home_section_request.h"
#include "ff/haptic_feedback.h"
#include "ff/nav/app_router.h"
#include "ff/nav/serialization_util.h"

#include <QPointer>

// kLastOffset / kCount is 36 / 12 = 3, the pages asked beyond the one at offset 0.
HomeSectionModel::HomeSectionModel(QObject *parent) : FFModel(parent), m_listings(new ListingsModel(this))
{
    // A strip holding less than a page asks the pages at 12, 24 and 36 at
    // once, empty or not; nothing further (View More shows the rest).
    m_list.pager().setPagesAhead(kLastOffset / kCount);
    m_list.pager().setEndsAtEmptyPage(false);
}

void HomeSectionModel::setSection(const HomeSection &section)
{
    if (section == m_section)
        return;
    m_section = section;
    Q_EMIT sectionChanged();
}

bool HomeSectionModel::isFanFeed() const
{
    // The first listing speaks for the whole section. The comparison wants a JSON true: a 1, the
    // text "true" or a missing key gives false.
    return !m_items.isEmpty() && m_items.first().toObject().value(QLatin1String("isFanFeed")) == QJsonValue(true);
}

void HomeSectionModel::setItems(const QJsonArray &items)
{
    m_items = items;
    m_hasListings = true;
    m_listings->setItems(items);
}

void HomeSectionModel::start()
{
    if (m_started)
        return;
    m_started = true;
    getListingsData();
}

QCoro::Task<void> HomeSectionModel::getListingsData()
{
    QPointer<HomeSectionModel> self(this);
    m_isLoading = true;
    Q_EMIT stateChanged();
    const QJsonValue cached = co_await SharedPreferenceUtils::getJSONDataFromSharedPreferences(
        HomeSectionRequest::listingsCacheKey(m_section));
    if (!self)
        co_return;
    const bool usable = HomeSectionRequest::isUsableList(cached);
    if (usable) {
        setItems(cached.toArray());
        Q_EMIT stateChanged();
        Q_EMIT sectionLoaded();
    }
    // Empties the pager's side only; the cached listings stay on show in m_items. A fresh pager
    // must have a first page to give, as the next line dereferences it unchecked.
    m_list.restart();
    co_await fetchListingsDataFromAPI(*m_list.pager().next(), usable);
    // With a usable cache this signal has already gone out above, so it is sent once per load.
    if (self && !usable)
        Q_EMIT self->sectionLoaded();
}

QCoro::Task<void> HomeSectionModel::fetchListingsDataFromAPI(Pager::Page page, bool cachedDataLoaded)
{
    QPointer<HomeSectionModel> self(this);
    m_isLoading = true;
    Q_EMIT stateChanged();
    const std::optional<QString> url = HomeSectionRequest::listingsUrl(m_section);
    QJsonValue raw;
    // Without an address nothing is sent and raw stays null. It then has no listings array and
    // takes the failure path below.
    if (url)
        raw = co_await APIService::getRequest(*url, true,
                                              HomeSectionRequest::listingsQuery(m_section, page.pageSize, page.offset));
    if (!self)
        co_return;
    const QJsonValue listings = raw.toObject().value(QLatin1String("listings"));
    const std::optional<PagedJsonList::Landed> landed =
        listings.isArray() ? m_list.land(page, listings.toArray()) : std::nullopt;
    // Must be cleared before loadMoreData() is called below, which returns at once while loading
    // is set.
    m_isLoading = false;
    if (landed) {
        m_offset = page.offset;
        if (landed->replaced) {
            setItems(m_list.items());
            OfflineListingsCachingActions::instance().cacheMusicFromListingsForOfflineAppFunctionality(
                m_list.items());
        } else {
            QJsonArray added;
            // Only the rows this page added go to the view. With first 12 and added 10, items 12
            // to 21 are appended and the earlier rows are left alone.
            for (int i = landed->first; i < landed->first + landed->added; ++i)
                added.append(m_list.items().at(i));
            m_items = m_list.items();
            m_hasListings = true;
            m_listings->append(added);
        }
        Q_EMIT stateChanged();
        if (landed->askAhead) {
            // Started, not awaited, so the first page's caller can report the section as loaded
            // without waiting for the later pages.
            loadMoreData();
            co_return;
        }
        Q_EMIT listingsLoaded(m_items);
        co_return;
    }
    m_list.fail(page);
    // An empty list with hasListings set makes the section hide. If the cache was shown, a failed
    // first page changes nothing on screen.
    if (!cachedDataLoaded && page.first)
        setItems(QJsonArray());
    else if (!page.first) {
        // A later page failed: what was gathered stays, and goes to the cache.
        Q_EMIT listingsLoaded(m_items);
    }
    Q_EMIT stateChanged();
}

void HomeSectionModel::loadMoreData()
{
    if (m_isLoading)
        return;
    // None while a page is out or after the last.
    const std::optional<Pager::Page> page = m_list.pager().next();
    if (!page)
        return;
    fetchListingsDataFromAPI(*page, false);
}

void HomeSectionModel::viewMore()
{
    HapticFeedback::instance().lightImpact();
    NavRequest::moreListings(m_section.json).push();
}
