#include "common/services/secure_storage_service.h"

#include "common/services/standard_storage_service.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QCoroSignal>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QPromise>
#include <QSet>
#include <QThread>

#include <qt6keychain/keychain.h>

#include <coroutine>
#include <deque>
#include <functional>
#include <memory>

Q_LOGGING_CATEGORY(lcCredentials, "ondrix.storage.credentials")

namespace {

const QString kDropPasswordPrefix = QStringLiteral("dropPassword-");
// Names (never values) of the entries this application wrote, so that a
// clear in a later run can find them: QtKeychain cannot list a service.
// Spread over numbered entries ("…Index", "…Index-1", …): a Credential Manager
// entry holds at most 2560 bytes.
const QString kIndexKey = QStringLiteral("ondrixCredentialKeyIndex");
constexpr qsizetype kIndexEntryLimit = 2000;

// Runs keyring operations one after another, in the order they were asked
// for, so that a read never overtakes a write or a clear of the same entry.
class OperationQueue {
public:
    bool idle() const { return !m_busy; }

    auto acquire()
    {
        struct Awaiter {
            OperationQueue *queue;
            bool await_ready() noexcept
            {
                if (queue->m_busy)
                    return false;
                queue->m_busy = true;
                return true;
            }
            void await_suspend(std::coroutine_handle<> h) { queue->m_waiting.push_back(h); }
            void await_resume() noexcept {}
        };
        return Awaiter{this};
    }

    void release()
    {
        if (m_waiting.empty()) {
            m_busy = false;
            return;
        }
        // The turn passes straight to the next waiter; resumed from the
        // event loop so long queues do not nest.
        const std::coroutine_handle<> next = m_waiting.front();
        m_waiting.pop_front();
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [next] { next.resume(); }, Qt::QueuedConnection);
        else
            next.resume();
    }

private:
    bool m_busy = false;
    std::deque<std::coroutine_handle<>> m_waiting;
};

class Turn {
public:
    explicit Turn(OperationQueue &q) : m_queue(q) {}
    ~Turn() { m_queue.release(); }
    Turn(const Turn &) = delete;
    Turn &operator=(const Turn &) = delete;

private:
    OperationQueue &m_queue;
};

struct JobResult {
    QKeychain::Error error = QKeychain::NoError;
    QString errorString;
    QString text;
    // The keyring could not be reached; reported once, where that was found.
    bool unreachable = false;
    bool ok() const { return error == QKeychain::NoError; }
    bool okOrMissing() const { return ok() || error == QKeychain::EntryNotFound; }
};

// Touched only on the main thread.
struct Keyring {
    // ONDRIX_KEYRING_SERVICE keeps separate sets of credentials apart (tests, a second profile).
    QString service = qEnvironmentVariableIsEmpty("ONDRIX_KEYRING_SERVICE")
        ? QStringLiteral("Ondrix")
        : qEnvironmentVariable("ONDRIX_KEYRING_SERVICE");
    // Key → value, or nullopt for a key known to be absent.
    QHash<QString, std::optional<QString>> cache;
    bool indexLoaded = false;
    QSet<QString> index;
    QList<QStringList> indexChunks; // as stored, one list per keyring entry
    OperationQueue queue;

    // Set while the keyring is unreachable: until the retry delay has passed
    // since the last failed attempt, every request gets `unreachableResult`.
    bool unreachable = false;
    QElapsedTimer lastFailure;
    JobResult unreachableResult;
    std::chrono::milliseconds retryDelay = SecureStorageService::kUnreachableRetryDelay;
    int requests = 0;

    bool pausing() const
    {
        return unreachable
            && lastFailure.nsecsElapsed() < std::chrono::nanoseconds(retryDelay).count();
    }
};

Keyring &keyring()
{
    static auto *k = new Keyring;
    return *k;
}

// The errors of a keyring that did not answer at all. QtKeychain reports a
// session bus or Secret Service that cannot be reached as OtherError;
// refusals (locked, denied) and missing entries are answers.
bool meansUnreachable(QKeychain::Error error)
{
    return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented
        || error == QKeychain::OtherError;
}

// Notes what an attempt told about the keyring being reachable.
void noteReachability(JobResult &result)
{
    Keyring &k = keyring();
    if (!meansUnreachable(result.error)) {
        if (k.unreachable)
            qCInfo(lcCredentials) << "keyring reachable again";
        k.unreachable = false;
        return;
    }
    result.unreachable = true;
    if (!k.unreachable) {
        qCWarning(lcCredentials).noquote()
            << "keyring not reachable, credentials are unavailable; asking again after"
            << std::chrono::duration_cast<std::chrono::seconds>(k.retryDelay).count() << "s:"
            << result.errorString;
    }
    k.unreachable = true;
    k.lastFailure.start();
    k.unreachableResult = result;
}

struct DeleteLater {
    void operator()(QObject *o) const { o->deleteLater(); }
};

template <typename JobType>
QCoro::Task<JobResult> run(std::unique_ptr<JobType, DeleteLater> job, QString key)
{
    Keyring &k = keyring();
    // Each attempt at an unreachable keyring costs a round over D-Bus.
    if (k.pausing())
        co_return k.unreachableResult;
    ++k.requests;
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    // A job may finish inside start() (no keyring at all), before any await.
    bool finished = false;
    const QMetaObject::Connection early = QObject::connect(
        job.get(), &QKeychain::Job::finished, job.get(), [&finished] { finished = true; });
    job->start();
    if (!finished)
        co_await qCoro(job.get(), &QKeychain::Job::finished);
    QObject::disconnect(early);
    JobResult result;
    result.error = job->error();
    result.errorString = job->errorString();
    if constexpr (std::is_same_v<JobType, QKeychain::ReadPasswordJob>) {
        if (result.ok())
            result.text = job->textData();
    }
    noteReachability(result);
    co_return result;
}

QCoro::Task<JobResult> readEntry(QString key)
{
    std::unique_ptr<QKeychain::ReadPasswordJob, DeleteLater> job(
        new QKeychain::ReadPasswordJob(keyring().service));
    co_return co_await run(std::move(job), key);
}

QCoro::Task<JobResult> writeEntry(QString key, QString value)
{
    std::unique_ptr<QKeychain::WritePasswordJob, DeleteLater> job(
        new QKeychain::WritePasswordJob(keyring().service));
    job->setTextData(value);
    co_return co_await run(std::move(job), key);
}

QCoro::Task<JobResult> deleteEntry(QString key)
{
    std::unique_ptr<QKeychain::DeletePasswordJob, DeleteLater> job(
        new QKeychain::DeletePasswordJob(keyring().service));
    co_return co_await run(std::move(job), key);
}

void warn(const char *what, const QString &key, const JobResult &r)
{
    if (r.unreachable)
        return; // said once, when it was found
    qCWarning(lcCredentials).noquote() << what << key << "failed:" << r.errorString;
}

QString indexEntryName(qsizetype chunk)
{
    return chunk == 0 ? kIndexKey : kIndexKey + QLatin1Char('-') + QString::number(chunk);
}

QString encodeNames(const QStringList &names)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(names)).toJson(QJsonDocument::Compact));
}

bool fitsOneEntry(const QStringList &names)
{
    return encodeNames(names).toUtf8().size() <= kIndexEntryLimit;
}

QCoro::Task<bool> loadIndex()
{
    Keyring &k = keyring();
    if (k.indexLoaded)
        co_return true;
    QList<QStringList> chunks;
    for (qsizetype chunk = 0;; ++chunk) {
        const QString name = indexEntryName(chunk);
        const JobResult r = co_await readEntry(name);
        if (r.error == QKeychain::EntryNotFound)
            break;
        if (!r.ok()) {
            warn("reading", name, r);
            co_return false;
        }
        QStringList names;
        const QJsonArray array = QJsonDocument::fromJson(r.text.toUtf8()).array();
        for (const QJsonValue &v : array) {
            if (v.isString())
                names << v.toString();
        }
        chunks << names;
    }
    k.indexChunks = chunks;
    k.index.clear();
    for (const QStringList &names : chunks)
        k.index.unite(QSet<QString>(names.begin(), names.end()));
    k.indexLoaded = true;
    co_return true;
}

// A new name goes into the last entry, or a new one when that is full.
QCoro::Task<bool> addToIndex(QString key)
{
    Keyring &k = keyring();
    QList<QStringList> chunks = k.indexChunks;
    if (!chunks.isEmpty() && fitsOneEntry(chunks.last() + QStringList{key}))
        chunks.last() << key;
    else
        chunks << QStringList{key};
    const qsizetype last = chunks.size() - 1;
    const QString name = indexEntryName(last);
    const QString text = encodeNames(chunks.last());
    const JobResult r = co_await writeEntry(name, text);
    if (!r.ok()) {
        warn("saving", name, r);
        co_return false;
    }
    k.indexChunks = chunks;
    k.index.insert(key);
    co_return true;
}

// Replaces the whole index with `names` (none: every index entry goes).
QCoro::Task<bool> rewriteIndex(QStringList names)
{
    Keyring &k = keyring();
    names.sort();
    QList<QStringList> chunks;
    for (const QString &key : names) {
        if (!chunks.isEmpty() && fitsOneEntry(chunks.last() + QStringList{key}))
            chunks.last() << key;
        else
            chunks << QStringList{key};
    }
    bool ok = true;
    for (qsizetype i = 0; i < chunks.size(); ++i) {
        const QString name = indexEntryName(i), text = encodeNames(chunks.at(i));
        const JobResult r = co_await writeEntry(name, text);
        if (!r.ok()) {
            warn("saving", name, r);
            ok = false;
        }
    }
    // From the top down, so that what stays is numbered without a gap.
    for (qsizetype i = k.indexChunks.size() - 1; ok && i >= chunks.size(); --i) {
        const QString name = indexEntryName(i);
        const JobResult r = co_await deleteEntry(name);
        if (!r.okOrMissing()) {
            warn("deleting", name, r);
            ok = false;
        }
    }
    if (ok) {
        k.indexChunks = chunks;
        k.index = QSet<QString>(names.begin(), names.end());
    } else {
        k.indexLoaded = false; // read it again before the next change
    }
    co_return ok;
}

QCoro::Task<std::optional<QString>> readCredential(QString key)
{
    Keyring &k = keyring();
    if (k.queue.idle()) {
        const auto hit = k.cache.constFind(key);
        if (hit != k.cache.cend())
            co_return *hit;
    }
    co_await k.queue.acquire();
    Turn turn(k.queue);
    const auto hit = k.cache.constFind(key);
    if (hit != k.cache.cend())
        co_return *hit;
    const JobResult r = co_await readEntry(key);
    if (r.ok()) {
        k.cache.insert(key, r.text);
        co_return r.text;
    }
    if (r.error == QKeychain::EntryNotFound) {
        k.cache.insert(key, std::nullopt);
    } else {
        warn("reading", key, r);
    }
    co_return std::nullopt;
}

QCoro::Task<bool> writeCredential(QString key, QString value)
{
    Keyring &k = keyring();
    co_await k.queue.acquire();
    Turn turn(k.queue);
    // The name goes into the index before the secret is written, so a clear
    // always finds what a write may have left behind.
    if (!co_await loadIndex())
        co_return false;
    if (!k.index.contains(key) && !co_await addToIndex(key))
        co_return false;
    const JobResult r = co_await writeEntry(key, value);
    if (!r.ok()) {
        warn("writing", key, r);
        k.cache.remove(key); // unknown now: ask the keyring next time
        co_return false;
    }
    k.cache.insert(key, value);
    co_return true;
}

QCoro::Task<bool> deleteCredential(QString key)
{
    Keyring &k = keyring();
    co_await k.queue.acquire();
    Turn turn(k.queue);
    const JobResult r = co_await deleteEntry(key);
    if (!r.okOrMissing()) {
        warn("deleting", key, r);
        k.cache.remove(key); // unknown now: ask the keyring next time
        co_return false;
    }
    // The index keeps the name: clearing all data deletes it again, which a
    // missing entry answers as done.
    k.cache.insert(key, std::nullopt);
    co_return true;
}

QCoro::Task<bool> clearCredentials()
{
    Keyring &k = keyring();
    co_await k.queue.acquire();
    Turn turn(k.queue);
    // Without the index the known entries still go; the index itself is
    // then left alone so that its names are not lost.
    const bool indexKnown = co_await loadIndex();
    QSet<QString> targets = k.index;
    targets.insert(SecureStorageService::kAccessTokenKey);
    targets.insert(SecureStorageService::kRefreshTokenKey);
    for (auto it = k.cache.cbegin(); it != k.cache.cend(); ++it)
        targets.insert(it.key());

    QStringList ordered(targets.begin(), targets.end());
    ordered.sort();
    QSet<QString> failed;
    for (const QString &key : ordered) {
        const JobResult r = co_await deleteEntry(key);
        if (r.okOrMissing()) {
            k.cache.insert(key, std::nullopt);
        } else {
            warn("deleting", key, r);
            failed.insert(key);
            k.cache.remove(key);
        }
    }
    bool ok = indexKnown && failed.isEmpty();
    if (indexKnown && !co_await rewriteIndex(QStringList(failed.begin(), failed.end())))
        ok = false;
    co_return ok;
}

template <typename T>
QCoro::Task<> fulfil(std::shared_ptr<QPromise<T>> promise, std::function<QCoro::Task<T>()> op)
{
    promise->addResult(co_await op());
    promise->finish();
}

// Keyring jobs and the cache belong to the main thread; another thread's call
// is run there and its caller resumes on its own thread.
template <typename T>
QCoro::Task<T> onMainThread(std::function<QCoro::Task<T>()> op)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        co_return co_await op();
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> future = promise->future();
    promise->start();
    QMetaObject::invokeMethod(app, [promise, op] { fulfil<T>(promise, op); }, Qt::QueuedConnection);
    co_return co_await future;
}

} // namespace

bool SecureStorageService::isCredentialKey(const QString &key)
{
    return key == SecureStorageService::kAccessTokenKey || key == SecureStorageService::kRefreshTokenKey || key.startsWith(kDropPasswordPrefix);
}

QCoro::Task<std::optional<QString>> SecureStorageService::readData(const QString &key)
{
    if (!isCredentialKey(key))
        co_return StandardStorageService::readDataNow(key);
    // Lambdas are bound to a name first: g++ 12 destroys a lambda temporary
    // inside a co_await expression twice.
    std::function<QCoro::Task<std::optional<QString>>()> op = [key] { return readCredential(key); };
    co_return co_await onMainThread(std::move(op));
}

std::optional<std::optional<QString>> SecureStorageService::knownCredential(const QString &key)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!isCredentialKey(key) || (app && QThread::currentThread() != app->thread()))
        return std::nullopt;
    Keyring &k = keyring();
    if (!k.queue.idle())
        return std::nullopt;
    const auto hit = k.cache.constFind(key);
    if (hit == k.cache.cend())
        return std::nullopt;
    return *hit;
}

QCoro::Task<void> SecureStorageService::writeData(const QString &key, const QString &value)
{
    // Callers may not wait: keep copies, the arguments may be gone after a suspension.
    const QString k = key, v = value;
    if (!isCredentialKey(k)) {
        co_await StandardStorageService::writeData(k, v);
        co_return;
    }
    co_await tryWriteData(k, v);
}

QCoro::Task<bool> SecureStorageService::tryWriteData(const QString &key, const QString &value)
{
    if (!isCredentialKey(key))
        co_return co_await StandardStorageService::tryWriteData(key, value);
    std::function<QCoro::Task<bool>()> op = [key, value] { return writeCredential(key, value); };
    co_return co_await onMainThread(std::move(op));
}

QCoro::Task<bool> SecureStorageService::deleteData(const QString &key)
{
    const QString k = key;
    if (!isCredentialKey(k)) {
        co_await StandardStorageService::removeData(k);
        co_return true;
    }
    std::function<QCoro::Task<bool>()> op = [k] { return deleteCredential(k); };
    co_return co_await onMainThread(std::move(op));
}

QCoro::Task<bool> SecureStorageService::clearAllData()
{
    // Both start now, so that work asked for after this call comes after the clear.
    std::function<QCoro::Task<bool>()> op = [] { return clearCredentials(); };
    QCoro::Task<bool> credentials = onMainThread(std::move(op));
    QCoro::Task<bool> preferences = StandardStorageService::clearAllData();
    const bool preferencesCleared = co_await preferences;
    const bool credentialsCleared = co_await credentials;
    co_return preferencesCleared && credentialsCleared;
}

QString SecureStorageService::keyringService()
{
    return keyring().service;
}

void SecureStorageService::setKeyringServiceForTesting(const QString &service)
{
    keyring().service = service;
    reloadForTesting();
}

void SecureStorageService::setUnreachableRetryDelayForTesting(std::chrono::milliseconds delay)
{
    keyring().retryDelay = delay;
}

int SecureStorageService::keyringRequestsForTesting()
{
    return keyring().requests;
}

void SecureStorageService::reloadForTesting()
{
    Keyring &k = keyring();
    k.cache.clear();
    k.index.clear();
    k.indexChunks.clear();
    k.indexLoaded = false;
    k.unreachable = false;
    StandardStorageService::reloadForTesting();
}
