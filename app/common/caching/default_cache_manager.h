#pragma once
// The default cache of downloaded files (images of the screens): each address
// is fetched once and kept as a file in the per-user cache folder for 30
// days; at most 200 files, the least recently used going first. The index
// and every file are written atomically (FileCacheStore).

#include "common/caching/file_cache_store.h"

#include <QCoroTask>
#include <QHash>
#include <QSharedPointer>
#include <QString>

#include <optional>

class AsyncEvent;

class DefaultCacheManager {
public:
    static constexpr int kMaxObjects = 200;
    static constexpr qint64 kStalePeriodMs = 30LL * 24 * 60 * 60 * 1000;

    static DefaultCacheManager &instance();

    // The local file of `url` (http or https), downloaded first when it is not
    // cached or has gone stale; none on any error. Callers asking for the
    // same address at once share one download.
    QCoro::Task<std::optional<QString>> getSingleFile(QString url);

    // "<cache folder>/libCachedImageData"
    QString folder() const;
    int cachedCount();
    // Forgets the index (as a new process would) without touching the files.
    void reloadForTesting();

private:
    DefaultCacheManager();
    struct Pending {
        QSharedPointer<AsyncEvent> finished;
        std::optional<QString> file;
    };

    QCoro::Task<std::optional<QString>> download(QString url);

    FileCacheStore m_store;
    QHash<QString, QSharedPointer<Pending>> m_pending;
};
