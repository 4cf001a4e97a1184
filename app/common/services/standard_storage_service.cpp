#include "common/services/standard_storage_service.h"
#include "common/services/serial_pool.h"

#include "common/services/cached_reply_store.h"
#include "common/services/save_file_leftovers.h"

#include <QCoroFuture>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QWaitCondition>

#include <atomic>
#include <QtConcurrent/QtConcurrentRun>

Q_LOGGING_CATEGORY(lcPreferences, "ondrix.storage.preferences")

namespace {

const QString kFileName = QStringLiteral("preferences.json");
const QString kKeptPrefix = QStringLiteral("offlineListensData-");

struct Preferences {
    QMutex mutex; // guards everything below
    bool loaded = false;
    // The file on disk could neither be read nor moved aside: saving would
    // destroy it, so changes stay in memory for this run.
    bool savingBlocked = false;
    QString path;
    QHash<QString, QString> values;
    quint64 generation = 0;          // bumped by every change
    quint64 attemptedGeneration = 0; // newest generation a save has tried
    bool lastAttemptOk = true;
    // Set while someone waits for every save: the coalescing pause is skipped.
    int flushing = 0;
    QWaitCondition flushRequested;

    QMutex fileMutex; // one save at a time, also against reloads
};

std::atomic<quint64> fileWrites{0};

// Changes this close together are saved in one write of the file.
constexpr int kCoalesceMs = 25;

// Never freed: a save still running at exit must find it.
Preferences &prefs()
{
    static auto *p = new Preferences;
    return *p;
}

// One thread, so saves run in the order they were asked for. Destroyed at
// exit, which waits for the saves still queued.
QThreadPool *savePool() { return serialPool<struct PreferenceSaves>(); }

QString locateFile()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(kFileName);
}

// Renames an unusable file out of the way so it survives for inspection.
bool moveAside(const QString &path)
{
    QString target = path + QStringLiteral(".corrupt");
    for (int n = 1; QFileInfo::exists(target); ++n)
        target = path + QStringLiteral(".corrupt.") + QString::number(n);
    if (QFile::rename(path, target)) {
        qCWarning(lcPreferences) << "unreadable preferences moved to" << target;
        return true;
    }
    qCWarning(lcPreferences) << "unreadable preferences could not be moved aside:" << path
                             << "- changes are kept in memory only";
    return false;
}

// A save cut short (the process killed between creating the temporary and
// renaming it over the store) leaves QSaveFile's temporary behind. Only those
// go, and only next to the store; its ".corrupt" copies and the rest stay.
void removeLeftoverTemporaries(const QString &path)
{
    SaveFileLeftovers::removeFor(path);
}

QString compactText(const QJsonValue &v)
{
    QByteArray wrapped = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

// Caller holds the mutex.
void loadLocked(Preferences &p)
{
    p.loaded = true;
    p.savingBlocked = false;
    p.values.clear();
    p.path = locateFile();
    // No save of this process has started yet.
    removeLeftoverTemporaries(p.path);

    QFileInfo info(p.path);
    if (!info.exists() && !info.isSymLink())
        return;

    QFile file(p.path);
    QByteArray data;
    bool readOk = file.open(QIODevice::ReadOnly);
    if (readOk) {
        data = file.readAll();
        readOk = file.error() == QFileDevice::NoError;
        file.close();
    }
    if (!readOk) {
        p.savingBlocked = !moveAside(p.path);
        return;
    }
    if (data.trimmed().isEmpty())
        return;

    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        p.savingBlocked = !moveAside(p.path);
        return;
    }
    const QJsonObject object = doc.object();
    bool movedReplies = false;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QJsonValue v = it.value();
        const QString text = v.isString() ? v.toString() : compactText(v);
        // Files of earlier versions kept cached replies here: they move to
        // the cache folder, and leave this file only once they are there.
        if (CachedReplyStore::isCachedReplyKey(it.key()) && CachedReplyStore::writeNow(it.key(), text)) {
            movedReplies = true;
            continue;
        }
        p.values.insert(it.key(), text);
    }
    if (movedReplies)
        ++p.generation; // saved by the next save, or at once below
}

bool writeFile(const QString &path, const QHash<QString, QString> &values)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QJsonObject object;
    for (auto it = values.begin(); it != values.end(); ++it)
        object.insert(it.key(), it.value());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcPreferences) << "cannot write preferences:" << file.errorString();
        return false;
    }
    file.write(QJsonDocument(object).toJson(QJsonDocument::Compact));
    if (!file.commit()) {
        qCWarning(lcPreferences) << "cannot save preferences:" << file.errorString();
        return false;
    }
    ++fileWrites;
    return true;
}

// Runs on the save thread: saves the newest state unless a save that already
// covers `wanted` has been tried.
bool saveCovering(quint64 wanted)
{
    Preferences &p = prefs();
    QMutexLocker fileLock(&p.fileMutex);
    QHash<QString, QString> snapshot;
    quint64 generation = 0;
    QString path;
    {
        QMutexLocker lock(&p.mutex);
        if (p.attemptedGeneration >= wanted)
            return p.lastAttemptOk;
        // Let the changes of the same moment gather, so a burst costs one write.
        if (!p.flushing)
            p.flushRequested.wait(&p.mutex, QDeadlineTimer(kCoalesceMs));
        if (p.attemptedGeneration >= wanted)
            return p.lastAttemptOk;
        if (p.savingBlocked)
            return false;
        snapshot = p.values;
        generation = p.generation;
        path = p.path;
    }
    const bool ok = writeFile(path, snapshot);
    QMutexLocker lock(&p.mutex);
    if (generation > p.attemptedGeneration) {
        p.attemptedGeneration = generation;
        p.lastAttemptOk = ok;
    }
    return ok;
}

Preferences &loadedPrefs(QMutexLocker<QMutex> &)
{
    Preferences &p = prefs();
    if (!p.loaded) {
        loadLocked(p);
        // Replies moved out of the file at loading: the file loses them now.
        if (p.generation > p.attemptedGeneration) {
            const quint64 wanted = p.generation;
            (void)QtConcurrent::run(savePool(), [wanted] { return saveCovering(wanted); });
        }
    }
    return p;
}

QCoro::Task<bool> saveCoveringAsync(quint64 wanted)
{
    QFuture<bool> saved = QtConcurrent::run(savePool(), [wanted] { return saveCovering(wanted); });
    co_return co_await saved;
}

// Moves cached replies out of an older file before the cache is asked.
void ensureLoaded()
{
    QMutexLocker lock(&prefs().mutex);
    loadedPrefs(lock);
}

} // namespace

QCoro::Task<std::optional<QString>> StandardStorageService::readData(const QString &key)
{
    co_return readDataNow(key);
}

std::optional<QString> StandardStorageService::readDataNow(const QString &key)
{
    if (CachedReplyStore::isCachedReplyKey(key)) {
        ensureLoaded();
        return CachedReplyStore::read(key);
    }
    QMutexLocker lock(&prefs().mutex);
    Preferences &p = loadedPrefs(lock);
    const auto it = p.values.constFind(key);
    if (it == p.values.cend())
        return std::nullopt;
    return *it;
}

QStringList StandardStorageService::keys()
{
    QStringList all;
    {
        QMutexLocker lock(&prefs().mutex);
        all = loadedPrefs(lock).values.keys();
    }
    // A reply that could not move out of an older file is in both for now.
    for (const QString &key : CachedReplyStore::keys()) {
        if (!all.contains(key))
            all.append(key);
    }
    return all;
}

QCoro::Task<void> StandardStorageService::writeData(const QString &key, const QString &value)
{
    // Callers may not wait: keep a copy, the argument may be gone after a suspension.
    const QString k = key;
    if (!co_await tryWriteData(k, value))
        qCWarning(lcPreferences) << "preference not saved to disk:" << k;
}

QCoro::Task<bool> StandardStorageService::tryWriteData(const QString &key, const QString &value)
{
    if (CachedReplyStore::isCachedReplyKey(key)) {
        ensureLoaded();
        co_return co_await CachedReplyStore::write(key, value);
    }
    quint64 wanted = 0;
    {
        QMutexLocker lock(&prefs().mutex);
        Preferences &p = loadedPrefs(lock);
        const auto it = p.values.constFind(key);
        if (it != p.values.cend() && *it == value && p.attemptedGeneration >= p.generation
            && p.lastAttemptOk)
            co_return true;
        p.values.insert(key, value);
        wanted = ++p.generation;
    }
    co_return co_await saveCoveringAsync(wanted);
}

QCoro::Task<void> StandardStorageService::removeData(const QString &key)
{
    const QString k = key;
    if (CachedReplyStore::isCachedReplyKey(k)) {
        ensureLoaded();
        if (!co_await CachedReplyStore::remove(k))
            qCWarning(lcPreferences) << "cached reply not removed from disk:" << k;
        co_return;
    }
    quint64 wanted = 0;
    {
        QMutexLocker lock(&prefs().mutex);
        Preferences &p = loadedPrefs(lock);
        if (!p.values.remove(k))
            co_return;
        wanted = ++p.generation;
    }
    if (!co_await saveCoveringAsync(wanted))
        qCWarning(lcPreferences) << "preference removal not saved to disk:" << k;
}

bool StandardStorageService::survivesClear(const QString &key)
{
    return key.startsWith(kKeptPrefix);
}

QCoro::Task<bool> StandardStorageService::clearAllData()
{
    quint64 wanted = 0;
    {
        QMutexLocker lock(&prefs().mutex);
        Preferences &p = loadedPrefs(lock);
        for (auto it = p.values.begin(); it != p.values.end();) {
            if (survivesClear(it.key()))
                ++it;
            else
                it = p.values.erase(it);
        }
        wanted = ++p.generation;
    }
    const bool saved = co_await saveCoveringAsync(wanted);
    const bool cleared = co_await CachedReplyStore::clear();
    co_return saved && cleared;
}

QString StandardStorageService::filePath()
{
    QMutexLocker lock(&prefs().mutex);
    return loadedPrefs(lock).path;
}

void StandardStorageService::waitForSaves()
{
    Preferences &p = prefs();
    {
        QMutexLocker lock(&p.mutex);
        ++p.flushing;
        p.flushRequested.wakeAll();
    }
    savePool()->waitForDone();
    CachedReplyStore::waitForWrites();
    QMutexLocker lock(&p.mutex);
    --p.flushing;
}

quint64 StandardStorageService::fileWritesForTesting()
{
    return fileWrites.load();
}

void StandardStorageService::reloadForTesting()
{
    waitForSaves();
    Preferences &p = prefs();
    QMutexLocker fileLock(&p.fileMutex);
    QMutexLocker lock(&p.mutex);
    p.loaded = false;
    p.savingBlocked = false;
    p.values.clear();
    p.generation = 0;
    p.attemptedGeneration = 0;
    p.lastAttemptOk = true;
    lock.unlock();
    CachedReplyStore::reloadForTesting();
}
