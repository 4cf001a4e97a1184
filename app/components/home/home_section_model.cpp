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

HomeSectionModel::HomeSectionModel(QObject *parent) : FFModel(parent), m_listings(new ListingsModel(this)) {}

void HomeSectionModel::setSection(const QJsonValue &section)
{
    const QJsonObject object = section.toObject();
    if (object == m_section)
        return;
    m_section = object;
    Q_EMIT sectionChanged();
}

bool HomeSectionModel::isFanFeed() const
{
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
    co_await fetchListingsDataFromAPI(usable);
    if (self && !usable)
        Q_EMIT self->sectionLoaded();
}

QCoro::Task<void> HomeSectionModel::fetchListingsDataFromAPI(bool cachedDataLoaded)
{
    QPointer<HomeSectionModel> self(this);
    m_isLoading = true;
    Q_EMIT stateChanged();
    const int offset = m_offset;
    const std::optional<QString> url = HomeSectionRequest::listingsUrl(m_section);
    QJsonValue raw;
    if (url)
        raw = co_await APIService::getRequest(*url, true, HomeSectionRequest::listingsQuery(m_section, kCount, offset));
    if (!self)
        co_return;
    m_isLoading = false;
    const QJsonValue listings = raw.toObject().value(QLatin1String("listings"));
    if (listings.isArray()) {
        if (offset == 0) {
            setItems(listings.toArray());
            OfflineListingsCachingActions::instance().cacheMusicFromListingsForOfflineAppFunctionality(
                listings.toArray());
        } else {
            QJsonArray all = m_items;
            for (const QJsonValue &item : listings.toArray())
                all.append(item);
            m_items = all;
            m_hasListings = true;
            m_listings->append(listings.toArray());
        }
        Q_EMIT stateChanged();
        if (m_items.size() < kCount && m_offset < kLastOffset) {
            loadMoreData();
            co_return;
        }
        SharedPreferenceUtils::storeJSONDataInSharedPreferences(m_items, HomeSectionRequest::listingsCacheKey(m_section));
        Q_EMIT listingsLoaded(m_items);
        co_return;
    }
    if (!cachedDataLoaded && offset == 0)
        setItems(QJsonArray());
    else if (offset > 0) {
        // A later page failed: what was gathered stays, and is kept as the cache.
        SharedPreferenceUtils::storeJSONDataInSharedPreferences(m_items, HomeSectionRequest::listingsCacheKey(m_section));
        Q_EMIT listingsLoaded(m_items);
    }
    Q_EMIT stateChanged();
}

void HomeSectionModel::loadMoreData()
{
    if (m_isLoading)
        return;
    m_offset += kCount;
    Q_EMIT stateChanged();
    fetchListingsDataFromAPI(false);
}

void HomeSectionModel::viewMore()
{
    HapticFeedback::instance().lightImpact();
    NavRequest::moreListings(m_section).push();
}
