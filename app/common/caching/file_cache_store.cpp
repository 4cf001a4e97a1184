/*
 * Keeps each cached item as one file and uses an in-memory hash as the working copy of the JSON
 * index. Lookups, stores, removals and counts go through load() first, which reads the index once,
 * matches it against the folder and trims it. put() and remove() write the index before they
 * return, while a touched lookup marks it dirty and leaves the write to a timer. A new file is
 * written before the index that names it, and the file it replaces goes after that index is saved,
 * so a run cut short between the two leaves an unindexed file for the next load() to delete.
 */
#include "common/caching/file_cache_store.h"

#include "common/services/save_file_leftovers.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSet>
#include <QTimer>
#include <QUuid>

#include <algorithm>

namespace {

// Only names a store makes (an older form was the SHA-1 of the address): an
// edited index cannot point outside the folder, and the folder's clean-up
// never touches a file it did not make.
bool isStoreFileName(const QString &name)
{
    // put() has to keep to this form: a name outside it would be dropped from the index on the
    // next load, and its file would stay in the folder for good.
    static const QRegularExpression pattern(
        QStringLiteral("^([0-9a-f]{32}|[0-9a-f]{40})(\\.[a-z0-9]{1,8})?$"));
    return pattern.match(name).hasMatch();
}

QString cacheLocation()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
}

} // namespace

FileCacheStore::FileCacheStore(Config config) : m_config(std::move(config)) {}

QString FileCacheStore::folder() const
{
    return cacheLocation() + QLatin1Char('/') + m_config.folderName;
}

QString FileCacheStore::indexPath() const
{
    return cacheLocation() + QLatin1Char('/') + m_config.indexFileName;
}

bool FileCacheStore::isPlainExtension(const QString &extension)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{1,8}$"));
    return plain.match(extension).hasMatch();
}

void FileCacheStore::removeFile(const QString &fileName) const
{
    QFile::remove(folder() + QLatin1Char('/') + fileName);
}

// Strictly increasing, even when the clock stands still or is set back: after a use at 1000, a
// clock of 990 or 1000 gives 1001, and a clock of 5000 gives 5000.
qint64 FileCacheStore::nextUseTime()
{
    m_lastUse = std::max(m_lastUse + 1, QDateTime::currentMSecsSinceEpoch());
    return m_lastUse;
}

void FileCacheStore::load()
{
    if (m_loaded)
        return;
    // Set before reading, so a missing or unreadable index counts as loaded and empty instead of
    // being tried again on each call.
    m_loaded = true;
    // Saves cut short by the end of an earlier run leave their temporaries:
    // the index's beside it, a file's in the folder. None of this run's has
    // started yet.
    SaveFileLeftovers::removeFor(indexPath());
    SaveFileLeftovers::removeIn(folder(), isStoreFileName);
    QFile file(indexPath());
    if (file.open(QIODevice::ReadOnly)) {
        // Text that is not a JSON array gives an empty list, so a damaged index means an empty
        // cache, and the clean-up below then deletes the store's files.
        const QJsonArray list = QJsonDocument::fromJson(file.readAll()).array();
        for (const QJsonValue &v : list) {
            const QJsonObject o = v.toObject();
            const QString key = o.value(QStringLiteral("url")).toString();
            // The times travel as JSON doubles. Milliseconds since the epoch are far below 2^53,
            // so they come back exact.
            Record r{o.value(QStringLiteral("file")).toString(),
                     qint64(o.value(QStringLiteral("validTill")).toDouble()),
                     qint64(o.value(QStringLiteral("touched")).toDouble())};
            if (key.isEmpty() || !isStoreFileName(r.fileName))
                continue;
            m_records.insert(key, r);
            // Carries the newest stored use forward, so uses in this run still sort after earlier
            // ones if the clock was set back in between.
            m_lastUse = std::max(m_lastUse, r.touchedMs);
        }
    }
    // Files the index does not know (a run that ended between writing a file
    // and its index) would never be found nor removed.
    QSet<QString> known;
    for (const Record &r : std::as_const(m_records))
        known.insert(r.fileName);
    const QStringList present = QDir(folder()).entryList(QDir::Files);
    for (const QString &name : present) {
        if (isStoreFileName(name) && !known.contains(name))
            removeFile(name);
    }
    // Both steps below can only remove records, so comparing the counts is enough to tell whether
    // they changed the index.
    const qsizetype before = m_records.size();
    removeStale(QDateTime::currentMSecsSinceEpoch());
    evictBeyondLimit();
    if (m_records.size() != before)
        save();
}

bool FileCacheStore::save()
{
    // Cleared even if the write then fails; the whole index is written again with the next touch,
    // put or removal.
    m_dirty = false;
    // The index name may contain folders of its own, and QSaveFile does not create them.
    if (!QDir().mkpath(QFileInfo(indexPath()).absolutePath()))
        return false;
    QJsonArray list;
    for (auto it = m_records.cbegin(); it != m_records.cend(); ++it) {
        list.append(QJsonObject{{QStringLiteral("url"), it.key()},
                                {QStringLiteral("file"), it->fileName},
                                {QStringLiteral("validTill"), double(it->validTillMs)},
                                {QStringLiteral("touched"), double(it->touchedMs)}});
    }
    QSaveFile file(indexPath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(list).toJson(QJsonDocument::Compact));
    // QSaveFile remembers a failed write and makes commit() fail, which leaves the previous index
    // in place.
    return file.commit();
}

void FileCacheStore::scheduleSave()
{
    m_dirty = true;
    // Without an application object there is no event loop to run the timer, so the update stays
    // dirty until flush() or another save.
    if (m_saveScheduled || !QCoreApplication::instance())
        return;
    m_saveScheduled = true;
    // A screen full of lookups writes the index once.
    QTimer::singleShot(250, QCoreApplication::instance(), [this] {
        m_saveScheduled = false;
        if (m_dirty)
            save();
    });
}

void FileCacheStore::flush()
{
    if (m_dirty)
        save();
}

void FileCacheStore::removeStale(qint64 now)
{
    for (auto it = m_records.begin(); it != m_records.end();) {
        // Age counts from the last use, not from validTillMs. The store hands out entries past
        // their validity and leaves that judgement to its user.
        if (now - it->touchedMs > m_config.stalePeriodMs) {
            removeFile(it->fileName);
            it = m_records.erase(it);
        } else {
            ++it;
        }
    }
}

void FileCacheStore::evictBeyondLimit()
{
    // With a limit of 200, 200 records stay and a 201st costs the least recently used one. A
    // record just put has the newest use time, so it is the last candidate.
    while (m_records.size() > m_config.maxObjects) {
        auto oldest = std::min_element(m_records.begin(), m_records.end(),
                                       [](const Record &a, const Record &b) { return a.touchedMs < b.touchedMs; });
        removeFile(oldest->fileName);
        m_records.erase(oldest);
    }
}

std::optional<FileCacheEntry> FileCacheStore::entry(const QString &key, bool touch)
{
    load();
    const auto it = m_records.find(key);
    if (it == m_records.end())
        return std::nullopt;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const QString path = folder() + QLatin1Char('/') + it->fileName;
    // The stale test is repeated here because load() trims once, and a long-running process can
    // pass the period afterwards.
    if (now - it->touchedMs > m_config.stalePeriodMs || !QFileInfo(path).isFile()) {
        removeFile(it->fileName);
        m_records.erase(it);
        save();
        return std::nullopt;
    }
    if (touch) {
        it->touchedMs = nextUseTime();
        scheduleSave();
    }
    return FileCacheEntry{key, path, it->validTillMs, it->touchedMs};
}

std::optional<FileCacheEntry> FileCacheStore::put(const QString &key, const QByteArray &bytes,
                                                  const QString &extension, qint64 validForMs)
{
    load();
    if (!QDir().mkpath(folder()))
        return std::nullopt;
    QString name = QUuid::createUuid().toString(QUuid::Id128);
    if (isPlainExtension(extension))
        name += QLatin1Char('.') + extension.toLower();
    const QString path = folder() + QLatin1Char('/') + name;
    QSaveFile file(path);
    // A short write counts as failure. A QSaveFile that is not committed discards its temporary,
    // so nothing is left in the folder.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return std::nullopt;

    // Copied before the insert overwrites it: the rollback needs the old record, and the clean-up
    // at the end needs its file name.
    const std::optional<Record> previous = m_records.contains(key)
        ? std::optional<Record>(m_records.value(key)) : std::nullopt;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    Record record{name, now + validForMs, nextUseTime()};
    m_records.insert(key, record);
    removeStale(now);
    evictBeyondLimit();
    // The rollback restores this key alone. Records trimmed just above stay removed, because their
    // files are already gone.
    if (!save()) {
        // An entry the next run would not know is no entry.
        QFile::remove(path);
        if (previous)
            m_records.insert(key, *previous);
        else
            m_records.remove(key);
        return std::nullopt;
    }
    // Deleted last, since the index on disk named this file until the save above succeeded.
    if (previous && previous->fileName != name)
        removeFile(previous->fileName);
    return FileCacheEntry{key, path, record.validTillMs, record.touchedMs};
}

void FileCacheStore::remove(const QString &key)
{
    load();
    const auto it = m_records.find(key);
    if (it == m_records.end())
        return;
    removeFile(it->fileName);
    m_records.erase(it);
    save();
}

int FileCacheStore::count()
{
    load();
    return int(m_records.size());
}

void FileCacheStore::reloadForTesting()
{
    // m_saveScheduled is left as it is: a timer already running will clear it, and with m_dirty
    // false it writes nothing.
    m_loaded = false;
    m_dirty = false;
    m_lastUse = 0;
    m_records.clear();
}
