/*
 * Gives out local file paths for http and https addresses, downloading a file only when the store
 * has no entry still valid. Calls for an address already being fetched share that one download
 * through m_pending: the first caller fetches, leaves the result in the shared Pending and sets
 * its event, and the others wait and read it. Failures come back as no path and are not
 * remembered, so a later call tries again.
 */
#include "common/caching/default_cache_manager.h"

#include "common/services/api_service.h"
#include "common/services/reply_end.h"
#include "common/utils/async_event.h"

#include <QDateTime>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>

DefaultCacheManager &DefaultCacheManager::instance()
{
    // Held by pointer and never deleted, so it stays usable while other static objects are
    // destroyed at exit.
    static DefaultCacheManager *manager = new DefaultCacheManager;
    return *manager;
}

DefaultCacheManager::DefaultCacheManager()
    : m_store(FileCacheStore::Config{QStringLiteral("libCachedImageData"),
                                     QStringLiteral("libCachedImageData/index.json"), kMaxObjects,
                                     kStalePeriodMs})
{
}

QString DefaultCacheManager::folder() const
{
    return m_store.folder();
}

int DefaultCacheManager::cachedCount()
{
    return m_store.count();
}

void DefaultCacheManager::reloadForTesting()
{
    m_store.reloadForTesting();
}

QCoro::Task<std::optional<QString>> DefaultCacheManager::getSingleFile(QString url)
{
    const QString address = url;
    const QUrl parsed(address);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        co_return std::nullopt;

    const std::optional<FileCacheEntry> cached = m_store.entry(address, true);
    // An expired entry counts as missing and is downloaded again; if that fails the caller gets
    // none, not the old file.
    if (cached && cached->validTillMs > QDateTime::currentMSecsSinceEpoch())
        co_return cached->filePath;

    // A shared pointer of our own keeps the Pending alive after the first caller has taken it out
    // of the map.
    const QSharedPointer<Pending> running = m_pending.value(address);
    if (running) {
        co_await AsyncEvent::wait(running->finished);
        const std::optional<QString> shared = running->file;
        co_return shared;
    }
    const auto pending = QSharedPointer<Pending>::create();
    pending->finished = QSharedPointer<AsyncEvent>::create();
    // Entered before the download is awaited, so a call arriving during it joins instead of
    // starting a second one.
    m_pending.insert(address, pending);
    pending->file = co_await download(address);
    // The order matters: the result is in place first, then the entry goes, then the waiters wake.
    // A caller that retries after a failure so starts a new download rather than joining the
    // finished one.
    m_pending.remove(address);
    pending->finished->set();
    // A copy: the result stays in `pending` for the callers that joined.
    const std::optional<QString> own = pending->file;
    co_return own;
}

QCoro::Task<std::optional<QString>> DefaultCacheManager::download(QString url)
{
    const QString address = url;
    // No headers of our own: the bearer token never goes to media hosts.
    QNetworkReply *reply = APIService::sendOnce(QNetworkRequest(QUrl(address)), "GET");
    co_await ReplyEnd(reply);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
    // Only a plain 200 counts: a 204 or 206 raises no network error but would leave an empty or
    // partial file in the cache.
    const bool ok = reply->error() == QNetworkReply::NoError && status == 200;
    // Status, body and error have been read by now; the reply must not be used below.
    reply->deleteLater();
    if (!ok)
        co_return std::nullopt;

    // Keep a short, plain extension so that readers can tell the format.
    const QString suffix = QFileInfo(QUrl(address).path()).suffix();
    // The suffix comes from the URL's path alone, so /a/cover.png?w=200 gives "png".
    const std::optional<FileCacheEntry> stored = m_store.put(address, body, suffix, kStalePeriodMs);
    // A body that arrived but could not be stored counts as a failure, since callers are given a
    // path and not the bytes.
    if (!stored)
        co_return std::nullopt;
    co_return stored->filePath;
}
