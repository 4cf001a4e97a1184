#include "common/services/standard_storage_service.h"

#include <QCoroFuture>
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
#include <QThreadPool>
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

    QMutex fileMutex; // one save at a time, also against reloads
};

// Never freed: a save still running at exit must find it.
Preferences &prefs()
{
    static auto *p = new Preferences;
    return *p;
}

// One thread, so saves run in the order they were asked for. Destroyed at
// exit, which waits for the saves still queued.
QThreadPool *savePool()
{
    static QThreadPool pool;
    static const bool configured = [] {
        pool.setMaxThreadCount(1);
        pool.setExpiryTimeout(5000);
        return true;
    }();
    Q_UNUSED(configured);
    return &pool;
}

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
// renaming it over the store) leaves QSaveFile's temporary behind: the store's
// name, a dot and six random letters or digits. Only those go, and only next
// to the store; the store, its ".corrupt" copies and anything else stay.
void removeLeftoverTemporaries(const QString &path)
{
    const QFileInfo store(path);
    const QRegularExpression temporary(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(store.fileName()) + QStringLiteral("\\.[A-Za-z0-9]{6}")));
    const QDir folder = store.absoluteDir();
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &name : names) {
        if (!temporary.match(name).hasMatch())
            continue;
        if (QFile::remove(folder.filePath(name)))
            qCInfo(lcPreferences) << "removed the temporary of an unfinished save:" << name;
        else
            qCWarning(lcPreferences) << "cannot remove the temporary of an unfinished save:" << name;
    }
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
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QJsonValue v = it.value();
        p.values.insert(it.key(), v.isString() ? v.toString() : compactText(v));
    }
}

Preferences &loadedPrefs(QMutexLocker<QMutex> &)
{
    Preferences &p = prefs();
    if (!p.loaded)
        loadLocked(p);
    return p;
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

QCoro::Task<bool> saveCoveringAsync(quint64 wanted)
{
    QFuture<bool> saved = QtConcurrent::run(savePool(), [wanted] { return saveCovering(wanted); });
    co_return co_await saved;
}

} // namespace

QCoro::Task<std::optional<QString>> StandardStorageService::readData(const QString &key)
{
    co_return readDataNow(key);
}

std::optional<QString> StandardStorageService::readDataNow(const QString &key)
{
    QMutexLocker lock(&prefs().mutex);
    Preferences &p = loadedPrefs(lock);
    const auto it = p.values.constFind(key);
    if (it == p.values.cend())
        return std::nullopt;
    return *it;
}

QStringList StandardStorageService::keys()
{
    QMutexLocker lock(&prefs().mutex);
    return loadedPrefs(lock).values.keys();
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
    co_return co_await saveCoveringAsync(wanted);
}

QString StandardStorageService::filePath()
{
    QMutexLocker lock(&prefs().mutex);
    return loadedPrefs(lock).path;
}

void StandardStorageService::waitForSaves()
{
    savePool()->waitForDone();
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
}
