#include "common/caching/offline_listings_caching_actions.h"

#include "common/notifiers/app_state.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/services/shared_preference_utils.h"
#include "common/services/standard_storage_service.h"
#include "common/utils/session_utils.h"

#include <QUrl>

OfflineListingsCachingActions &OfflineListingsCachingActions::instance()
{
    static OfflineListingsCachingActions *s = new OfflineListingsCachingActions;
    return *s;
}

QStringList OfflineListingsCachingActions::profileKeywordsOf(const QJsonArray &listings)
{
    QStringList keywords;
    for (const QJsonValue &listing : listings) {
        const QJsonValue entity = listing.toObject().value(QLatin1String("entity"));
        if (!entity.isObject())
            continue;
        const QJsonObject e = entity.toObject();
        if (e.value(QLatin1String("type")).toString() != QLatin1String("profile"))
            continue;
        const QJsonValue keyword = e.value(QLatin1String("keyword"));
        if (!keyword.isString() || keyword.toString().trimmed().isEmpty())
            continue;
        if (!keywords.contains(keyword.toString()))
            keywords.append(keyword.toString());
    }
    return keywords;
}

void OfflineListingsCachingActions::cacheMusicFromListingsForOfflineAppFunctionality(const QJsonArray &listings)
{
    if (!AppState::instance().deviceHasInternetConnection())
        return;
    instance().enqueue(profileKeywordsOf(listings));
}

void OfflineListingsCachingActions::enqueue(const QStringList &keywords)
{
    for (const QString &keyword : keywords) {
        if (m_pending.contains(keyword))
            continue;
        m_pending.insert(keyword);
        m_queue.append(keyword);
    }
    if (!m_running && !m_queue.isEmpty())
        run(); // started, not awaited: the lists go on at once
}

QCoro::Task<void> OfflineListingsCachingActions::run()
{
    m_running = true;
    while (!m_queue.isEmpty()) {
        // Signed out (or offline) meanwhile: the rest waits for the next list.
        if (!AppState::instance().deviceHasInternetConnection() || !co_await Utils::userIsLoggedIn()) {
            m_queue.clear();
            m_pending.clear();
            break;
        }
        const QString keyword = m_queue.takeFirst();
        co_await downloadAndCacheIndividualProfileMusicJSON(keyword);
        m_pending.remove(keyword);
    }
    m_running = false;
    Q_EMIT idle();
}

std::optional<QString> OfflineListingsCachingActions::profileMusicSharedPreferencesKey(const QString &keyword)
{
    if (keyword.isEmpty())
        return std::nullopt;
    return kKeyPrefix + QLatin1Char('-') + QString::fromLatin1(QUrl::toPercentEncoding(keyword));
}

QCoro::Task<QJsonValue> OfflineListingsCachingActions::getProfileMusicFromCache(QString keyword)
{
    const std::optional<QString> key = profileMusicSharedPreferencesKey(keyword);
    if (!key)
        co_return QJsonValue(QJsonValue::Null);
    const QJsonValue stored = co_await SharedPreferenceUtils::getJSONDataFromSharedPreferences(*key);
    co_return stored.isObject() ? stored : QJsonValue(QJsonValue::Null);
}

QCoro::Task<void> OfflineListingsCachingActions::noteStored(QString keyword)
{
    QStringList index;
    for (const QJsonValue &v : SharedPreferenceUtils::getJSONDataFromSharedPreferencesNow(kIndexKey).toArray()) {
        if (v.isString() && v.toString() != keyword)
            index.append(v.toString());
    }
    index.append(keyword);
    // The oldest entries go once the cache is full.
    while (index.size() > kMaxCachedProfiles) {
        const QString oldest = index.takeFirst();
        if (const std::optional<QString> key = profileMusicSharedPreferencesKey(oldest))
            co_await StandardStorageService::removeData(*key);
    }
    co_await SharedPreferenceUtils::storeJSONDataInSharedPreferences(QJsonArray::fromStringList(index), kIndexKey);
}

QCoro::Task<bool> OfflineListingsCachingActions::storeProfileMusicInCache(QString keyword, QJsonObject reply)
{
    const std::optional<QString> key = profileMusicSharedPreferencesKey(keyword);
    if (!key)
        co_return false;
    if (!co_await SharedPreferenceUtils::tryStoreJSONDataInSharedPreferences(reply, *key))
        co_return false;
    co_await noteStored(keyword);
    co_return true;
}

QCoro::Task<QJsonValue> OfflineListingsCachingActions::downloadAndCacheIndividualProfileMusicJSON(QString keyword)
{
    if (!AppState::instance().deviceHasInternetConnection() || keyword.trimmed().isEmpty())
        co_return QJsonValue(QJsonValue::Null);
    const QJsonValue stored = co_await getProfileMusicFromCache(keyword);
    if (stored.isObject())
        co_return stored;
    const ApiMap payload1{{QStringLiteral("keyword"), keyword}};
    const ApiReply reply(co_await APIService::getRequest(ProfileEndpoints::getProfileMusic(), true,
                                                        payload1));
    if (!reply.success())
        co_return QJsonValue(QJsonValue::Null);
    co_await storeProfileMusicInCache(keyword, reply.map());
    co_return reply.raw();
}
