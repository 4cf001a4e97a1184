#include "common/caching/default_cache_manager.h"

#include "common/services/api_service.h"
#include "common/utils/async_event.h"

#include <QCoroNetworkReply>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>

namespace {
const QString kIndexFile = QStringLiteral("index.json");
}

DefaultCacheManager &DefaultCacheManager::instance()
{
    static DefaultCacheManager *manager = new DefaultCacheManager;
    return *manager;
}

QString DefaultCacheManager::folder() const
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/libCachedImageData");
}

int DefaultCacheManager::cachedCount()
{
    load();
    return int(m_entries.size());
}

void DefaultCacheManager::reloadForTesting()
{
    m_loaded = false;
    m_lastUse = 0;
    m_entries.clear();
}

QString DefaultCacheManager::fileNameFor(const QString &url)
{
    const QString hash =
        QString::fromLatin1(QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha1).toHex());
    // Keep a short, plain extension so that readers can tell the format.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{1,5}$"));
    const QString suffix = QFileInfo(QUrl(url).path()).suffix();
    return plain.match(suffix).hasMatch() ? hash + QLatin1Char('.') + suffix.toLower() : hash;
}

void DefaultCacheManager::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    QFile file(folder() + QLatin1Char('/') + kIndexFile);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonArray list = QJsonDocument::fromJson(file.readAll()).array();
    static const QRegularExpression safeName(QStringLiteral("^[0-9a-f]{40}(\\.[a-z0-9]{1,5})?$"));
    for (const QJsonValue &v : list) {
        const QJsonObject o = v.toObject();
        Entry e{o.value(QStringLiteral("file")).toString(),
                qint64(o.value(QStringLiteral("validTill")).toDouble()),
                qint64(o.value(QStringLiteral("touched")).toDouble())};
        // Only names this cache makes: an edited index cannot point elsewhere.
        if (safeName.match(e.fileName).hasMatch()) {
            m_entries.insert(o.value(QStringLiteral("url")).toString(), e);
            m_lastUse = std::max(m_lastUse, e.touchedMs);
        }
    }
}

bool DefaultCacheManager::save()
{
    if (!QDir().mkpath(folder()))
        return false;
    QJsonArray list;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        list.append(QJsonObject{{QStringLiteral("url"), it.key()},
                                {QStringLiteral("file"), it->fileName},
                                {QStringLiteral("validTill"), double(it->validTillMs)},
                                {QStringLiteral("touched"), double(it->touchedMs)}});
    }
    QSaveFile file(folder() + QLatin1Char('/') + kIndexFile);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(list).toJson(QJsonDocument::Compact));
    return file.commit();
}

qint64 DefaultCacheManager::nextUseTime()
{
    m_lastUse = std::max(m_lastUse + 1, QDateTime::currentMSecsSinceEpoch());
    return m_lastUse;
}

void DefaultCacheManager::evict()
{
    while (m_entries.size() > kMaxObjects) {
        auto oldest = std::min_element(m_entries.begin(), m_entries.end(),
                                       [](const Entry &a, const Entry &b) { return a.touchedMs < b.touchedMs; });
        QFile::remove(folder() + QLatin1Char('/') + oldest->fileName);
        m_entries.erase(oldest);
    }
}

QCoro::Task<std::optional<QString>> DefaultCacheManager::getSingleFile(QString url)
{
    const QString address = url;
    const QUrl parsed(address);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        co_return std::nullopt;

    load();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const auto it = m_entries.find(address);
    if (it != m_entries.end() && it->validTillMs > now) {
        const QString path = folder() + QLatin1Char('/') + it->fileName;
        if (QFile::exists(path)) {
            it->touchedMs = nextUseTime();
            co_return path;
        }
    }

    const QSharedPointer<Pending> running = m_pending.value(address);
    if (running) {
        co_await AsyncEvent::wait(running->finished);
        const std::optional<QString> shared = running->file;
        co_return shared;
    }
    const auto pending = QSharedPointer<Pending>::create();
    pending->finished = QSharedPointer<AsyncEvent>::create();
    m_pending.insert(address, pending);
    pending->file = co_await download(address);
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
    QNetworkReply *reply = APIService::httpClient()->get(QNetworkRequest(QUrl(address)));
    co_await reply;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
    const bool ok = reply->error() == QNetworkReply::NoError && status == 200;
    reply->deleteLater();
    if (!ok || !QDir().mkpath(folder()))
        co_return std::nullopt;

    const QString name = fileNameFor(address);
    const QString path = folder() + QLatin1Char('/') + name;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size() || !file.commit())
        co_return std::nullopt;

    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    m_entries.insert(address, Entry{name, now + kStalePeriodMs, nextUseTime()});
    evict();
    save();
    co_return path;
}
