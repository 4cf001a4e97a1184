/*
 * Keeps an in-memory table of cached texts in front of a folder of files, all of it guarded by one
 * mutex. A change first enters the pending table, where readers see it at once; a job on a
 * one-thread pool then writes the file and moves the key to the table of written entries. The
 * writing itself runs without the mutex, so a job checks afterwards whether the key or the whole
 * store changed meanwhile. The folder is scanned on first use, and a finished write pushes out the
 * oldest entries once the byte bound is passed.
 */
#include "common/services/cached_reply_store.h"
#include "common/services/serial_pool.h"

#include "common/services/save_file_leftovers.h"

#include <QCoroFuture>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

Q_LOGGING_CATEGORY(lcReplyCache, "ondrix.storage.replies")

namespace {

const QString kFolderName = QStringLiteral("replies");
const QString kSuffix = QStringLiteral(".reply");

// What is known of one file on disk. The value is not held here, so reading a written key opens
// its file.
struct Entry {
    QString fileName;
    // Size of the whole file, key line included, so the bound applies to disk use and not to the
    // length of the values.
    qint64 bytes = 0;
    qint64 order = 0; // when it was written; the smallest goes first
};

// A key may stand in both tables while a newer change waits to be written; the pending one then
// wins for readers.
struct Store {
    QMutex mutex; // guards everything below
    bool loaded = false;
    QString folder;
    QHash<QString, Entry> entries;                  // on disk
    QHash<QString, std::optional<QString>> pending; // changed, not on disk yet (none: removed)
    quint64 generation = 0;                         // bumped by clear
    qint64 lastOrder = 0;
    qint64 totalBytes = 0;
    qint64 maxBytes = CachedReplyStore::kDefaultMaxBytes;
};

Store &store()
{
    static auto *s = new Store; // never freed: a write still running at exit must find it
    return *s;
}

// One thread, so the writes of a key land in the order they were made.
QThreadPool *writePool() { return serialPool<struct ReplyWrites>(); }

// The first 40 hex digits of the hash give a valid file name whatever characters the key holds.
// isStoreFileName expects this exact shape, and loading deletes files whose name does not match
// their key, so a change here discards the existing cache.
QString fileNameOf(const QString &key)
{
    return QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(40))
        + kSuffix;
}

// Loading and clearing delete only files whose names pass this test or are temporaries of such
// names, so unrelated files in the folder stay.
bool isStoreFileName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{40}\\.reply$"));
    return pattern.match(name).hasMatch();
}

// Percent-encoding turns a line break inside the key into %0A, so the first raw line break always
// ends the key. The value follows unencoded and may hold line breaks of its own.
QByteArray encodeFile(const QString &key, const QString &value)
{
    return QUrl::toPercentEncoding(key) + '\n' + value.toUtf8();
}

// The key of a file and, when asked, its value; none when the file is not one of ours.
std::optional<std::pair<QString, QString>> readFile(const QString &path, bool withValue)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray head = file.readLine();
    // An empty file or one without a line break has no complete key line and is rejected.
    if (!head.endsWith('\n'))
        return std::nullopt;
    head.chop(1);
    const QString key = QUrl::fromPercentEncoding(head);
    QString value;
    // Loading asks for the key alone, so a scan of the folder does not read the values into
    // memory.
    if (withValue) {
        const QByteArray rest = file.readAll();
        // readAll returns what it got even when it fails midway, so the error state must be asked
        // for, or a cut-off value would pass as whole.
        if (file.error() != QFileDevice::NoError)
            return std::nullopt;
        value = QString::fromUtf8(rest);
    }
    return std::make_pair(key, value);
}

// Gives a strictly rising number, even within one millisecond or after the clock was set back:
// with lastOrder 1000 and a clock at 1000 or 900, the result is 1001; with a clock at 5000 it is
// 5000. The caller holds the mutex.
qint64 nextOrder(Store &s)
{
    s.lastOrder = std::max(s.lastOrder + 1, QDateTime::currentMSecsSinceEpoch());
    return s.lastOrder;
}

// Caller holds the mutex.
void loadLocked(Store &s)
{
    if (s.loaded)
        return;
    s.loaded = true;
    s.folder = QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(kFolderName);
    s.entries.clear();
    s.totalBytes = 0;
    // No write of this process has started yet.
    SaveFileLeftovers::removeIn(s.folder, isStoreFileName);
    const QDir dir(s.folder);
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo &info : files) {
        if (!isStoreFileName(info.fileName()))
            continue;
        // The name is recomputed from the stored key, so a renamed or damaged file is removed
        // instead of answering for a wrong key.
        const auto read = readFile(info.filePath(), false);
        // A file whose first line does not name its own key is not ours to trust.
        if (!read || fileNameOf(read->first) != info.fileName()) {
            QFile::remove(info.filePath());
            continue;
        }
        // settle stamps each file with its order number, so the modification time restores the
        // eviction order across runs.
        const qint64 order = info.lastModified().toMSecsSinceEpoch();
        s.entries.insert(read->first, Entry{info.fileName(), info.size(), order});
        s.totalBytes += info.size();
        // Raising lastOrder to the newest file makes new writes rank after the old ones even if
        // the clock now runs behind them.
        s.lastOrder = std::max(s.lastOrder, order);
    }
}

// The unused parameter makes a caller show that it has a locker; the mutex must be held for as
// long as the returned reference is used.
Store &loaded(QMutexLocker<QMutex> &)
{
    Store &s = store();
    loadLocked(s);
    return s;
}

// Caller holds the mutex. Keeps `keep`, the entry just written.
void evictLocked(Store &s, const QString &keep)
{
    // With a bound of 100, an oldest entry A of 40, B of 40 and a new C of 50, the total of 130
    // drops to 90 by removing A, and B stays. A single entry larger than the bound is kept, since
    // the loop needs more than one entry to go on.
    while (s.totalBytes > s.maxBytes && s.entries.size() > 1) {
        auto oldest = s.entries.end();
        for (auto it = s.entries.begin(); it != s.entries.end(); ++it) {
            if (it.key() != keep && (oldest == s.entries.end() || it->order < oldest->order))
                oldest = it;
        }
        if (oldest == s.entries.end())
            return;
        QFile::remove(QDir(s.folder).filePath(oldest->fileName));
        s.totalBytes -= oldest->bytes;
        s.entries.erase(oldest);
    }
}

// Runs on the write thread: puts the key's pending change on disk, unless a
// later job did already.
bool settle(const QString &key)
{
    // Works in three steps: take the pending change under the mutex, do the file work without it
    // so readers are not held up, then take it again to record the result.
    Store &s = store();
    std::optional<QString> change;
    quint64 generation = 0;
    qint64 order = 0;
    QString folder;
    {
        QMutexLocker lock(&s.mutex);
        loadLocked(s);
        const auto it = s.pending.constFind(key);
        // Two quick writes of one key queue two jobs, and the first may already store the second
        // value. The other job then finds nothing pending and reports success.
        if (it == s.pending.cend())
            return true;
        change = *it;
        // Remembered to tell afterwards whether clear ran during the file work.
        generation = s.generation;
        folder = s.folder;
        order = nextOrder(s);
    }
    const QString path = QDir(folder).filePath(fileNameOf(key));
    bool ok = true;
    qint64 bytes = 0;
    if (change) {
        const QByteArray data = encodeFile(key, *change);
        bytes = data.size();
        ok = QDir().mkpath(folder);
        if (ok) {
            // QSaveFile writes to a temporary file and replaces the target on commit, so a failed
            // write leaves the previous file intact.
            QSaveFile file(path);
            ok = file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
            if (!ok)
                qCWarning(lcReplyCache) << "cannot write a cached reply:" << file.errorString();
        }
        // The file's time is its place in the order of writes, exact to the
        // millisecond and never repeated, for the next run's eviction.
        QFile written(path);
        if (ok && written.open(QIODevice::ReadOnly))
            written.setFileTime(QDateTime::fromMSecsSinceEpoch(order, Qt::UTC), QFileDevice::FileModificationTime);
    } else {
        // A file that is already gone counts as removed.
        ok = !QFileInfo::exists(path) || QFile::remove(path);
    }

    QMutexLocker lock(&s.mutex);
    // The tables were emptied for a new generation, so adding this entry would list a file that
    // the clear job, queued behind this one on the same thread, is about to delete.
    if (generation != s.generation) {
        // Cleared meanwhile: the clear removes whatever this left.
        return ok;
    }
    const auto it = s.pending.find(key);
    // A newer write may have replaced the pending value while the file was being written. It then
    // stays pending for its own job, while the entry below still records the file that is on disk
    // now.
    const bool current = it != s.pending.end() && *it == change;
    if (!ok)
        return false; // stays pending: readable for this run, written with the next change
    if (current)
        s.pending.erase(it);
    // The old size comes off before the new one is added, so rewriting a 300-byte file with 500
    // bytes raises the total by 200, not 500.
    const auto old = s.entries.find(key);
    if (old != s.entries.end()) {
        s.totalBytes -= old->bytes;
        s.entries.erase(old);
    }
    if (change) {
        s.entries.insert(key, Entry{fileNameOf(key), bytes, order});
        s.totalBytes += bytes;
        evictLocked(s, key);
    }
    return true;
}

// The job captures its own copy of the key, as it runs on another thread.
QCoro::Task<bool> settleAsync(const QString &key)
{
    QFuture<bool> done = QtConcurrent::run(writePool(), [key] { return settle(key); });
    co_return co_await done;
}

bool clearFolder(const QString &folder)
{
    bool ok = true;
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &name : names) {
        // Drops the last 7 characters to get the name a temporary would belong to, and lets
        // isTemporaryOf decide. A store name has 46 characters, so a candidate here has 53.
        const bool ours = isStoreFileName(name)
            || (name.size() > 7 && isStoreFileName(name.first(name.size() - 7))
                && SaveFileLeftovers::isTemporaryOf(name, name.first(name.size() - 7)));
        if (ours && !QFile::remove(dir.filePath(name)))
            ok = false;
    }
    return ok;
}

} // namespace

bool CachedReplyStore::isCachedReplyKey(const QString &key)
{
    static const QStringList exact = {
        QStringLiteral("plimRateData"),
        QStringLiteral("plimBalanceData"),
        QStringLiteral("walletPageData"),
        QStringLiteral("saucerSwapTokensData"),
        QStringLiteral("walletTransactionsData"),
        QStringLiteral("discoverMapCoordinatesData"),
        QStringLiteral("discoverPlayableSongsPreloadData"),
        QStringLiteral("discoverListingsPreloadData"),
        QStringLiteral("libraryProfileTabsPreloadData"),
    };
    // Followed by a profile keyword, an address or a library section.
    static const QStringList prefixes = {
        QStringLiteral("ownProfileData-"),
        QStringLiteral("homePageSectionListingsData-"),
        QStringLiteral("libraryPlayableSongsPreloadData"),
        QStringLiteral("libraryListingsPreloadData"),
    };
    // Exact keys must match in full: "walletPageData" is a cached key, "walletPageData-x" is not.
    // A prefix also matches when nothing follows it.
    return exact.contains(key)
        || std::any_of(prefixes.begin(), prefixes.end(), [&key](const QString &p) { return key.startsWith(p); });
}

std::optional<QString> CachedReplyStore::read(const QString &key)
{
    QString path;
    {
        QMutexLocker lock(&store().mutex);
        Store &s = loaded(lock);
        const auto pending = s.pending.constFind(key);
        // A pending removal is returned as none here, so a removed key does not come back from a
        // file that still exists.
        if (pending != s.pending.cend())
            return *pending;
        const auto it = s.entries.constFind(key);
        if (it == s.entries.cend())
            return std::nullopt;
        path = QDir(s.folder).filePath(it->fileName);
    }
    // The file is read after the mutex is released, so it may have been evicted or replaced by
    // then. A missing file gives none, and the key is compared once more.
    const auto read = readFile(path, true);
    if (!read || read->first != key)
        return std::nullopt;
    return read->second;
}

QCoro::Task<bool> CachedReplyStore::write(const QString &key, const QString &value)
{
    // The key is copied into the coroutine, since the caller's string may be gone by the time it
    // resumes.
    const QString k = key;
    {
        QMutexLocker lock(&store().mutex);
        loaded(lock).pending.insert(k, value);
    }
    co_return co_await settleAsync(k);
}

QCoro::Task<bool> CachedReplyStore::remove(const QString &key)
{
    const QString k = key;
    {
        QMutexLocker lock(&store().mutex);
        Store &s = loaded(lock);
        // A key that is neither written nor pending has nothing to remove, so no job is queued.
        if (!s.entries.contains(k) && !s.pending.contains(k))
            co_return true;
        s.pending.insert(k, std::nullopt);
    }
    co_return co_await settleAsync(k);
}

bool CachedReplyStore::writeNow(const QString &key, const QString &value)
{
    {
        QMutexLocker lock(&store().mutex);
        loaded(lock).pending.insert(key, value);
    }
    // Blocks the calling thread until the job for this key has run, behind any jobs queued
    // earlier.
    return QtConcurrent::run(writePool(), [key] { return settle(key); }).result();
}

QCoro::Task<bool> CachedReplyStore::clear()
{
    QString folder;
    {
        QMutexLocker lock(&store().mutex);
        Store &s = loaded(lock);
        // Memory is emptied first, so readers find nothing from here on, and a job in the middle
        // of its file work sees the new generation and records nothing.
        ++s.generation;
        s.pending.clear();
        s.entries.clear();
        s.totalBytes = 0;
        folder = s.folder;
    }
    // After any write still running, so nothing it leaves stays.
    QFuture<bool> done = QtConcurrent::run(writePool(), [folder] { return clearFolder(folder); });
    co_return co_await done;
}

QStringList CachedReplyStore::keys()
{
    QMutexLocker lock(&store().mutex);
    Store &s = loaded(lock);
    QStringList out;
    // Written keys with a pending change are skipped here and decided by the second loop, so no
    // key appears twice and one awaiting removal does not appear.
    for (auto it = s.entries.cbegin(); it != s.entries.cend(); ++it) {
        if (!s.pending.contains(it.key()))
            out.append(it.key());
    }
    for (auto it = s.pending.cbegin(); it != s.pending.cend(); ++it) {
        if (it.value())
            out.append(it.key());
    }
    return out;
}

QString CachedReplyStore::folder()
{
    QMutexLocker lock(&store().mutex);
    return loaded(lock).folder;
}

void CachedReplyStore::setMaxBytesForTesting(qint64 bytes)
{
    QMutexLocker lock(&store().mutex);
    store().maxBytes = bytes;
}

qint64 CachedReplyStore::totalBytes()
{
    QMutexLocker lock(&store().mutex);
    // Counts written entries only; pending values are added when their job finishes.
    return loaded(lock).totalBytes;
}

void CachedReplyStore::waitForWrites()
{
    writePool()->waitForDone();
}

void CachedReplyStore::reloadForTesting()
{
    // Waits before taking the mutex, because running jobs need it to finish.
    waitForWrites();
    QMutexLocker lock(&store().mutex);
    Store &s = store();
    s.loaded = false;
    s.entries.clear();
    s.pending.clear();
    s.totalBytes = 0;
    s.lastOrder = 0;
    s.maxBytes = kDefaultMaxBytes;
}
