/*
 * Runs one background thread for each page of listings to fill the store with profile music
 * replies. The listings are reduced to distinct keywords, and start() hands these to a worker
 * whose coroutine run() is driven by that thread's event loop. For each keyword the worker looks
 * in the store, borrows request headers from the UI thread, sends the request through its own
 * network manager and stores a successful reply. The worker's finished signal quits the thread and
 * leads to ended(); at application exit stopAll() joins the threads instead. A session number
 * taken with the headers guards both sending and storing.
 */
#include "common/caching/offline_listings_caching_actions.h"

#include "common/firebase/firebase_utils.h"
#include "common/notifiers/app_state.h"
#include "common/services/api_payload.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/services/reply_end.h"
#include "common/services/session_state.h"
#include "common/services/shared_preference_utils.h"
#include "common/services/standard_storage_service.h"
#include "common/utils/session_utils.h"

#include <QCoreApplication>
#include <QFuture>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPromise>
#include <QThread>
#include <QUrl>

#include <QCoroFuture>

#include <atomic>
#include <memory>
#include <utility>

namespace {

// The UI thread's connection flag, as workers may read it.
std::atomic<bool> s_online{true};
std::atomic<int> s_uiThreadFetches{0};

bool onUiThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

struct Headers {
    ApiHeaders headers;
    quint64 session = 0;
    // A signed-out program caches nothing (and starts no logout from here).
    bool signedIn = false;
};

// The request headers of the UI thread's API client (which refreshes the
// token when it must) and the session they belong to.
QCoro::Task<Headers> uiThreadHeaders()
{
    if (onUiThread()) {
        Headers h;
        // Read before the awaits below, so a session change while they wait makes this number
        // outdated and the caller's comparison fails.
        h.session = SessionState::generation();
        h.signedIn = co_await Utils::userIsLoggedIn();
        if (h.signedIn)
            h.headers = co_await APIService::getAPIRequestHeaders(true);
        co_return h;
    }
    // QPromise can only be moved, so it is shared: the queued call needs a copyable capture, and
    // the promise must live until the UI thread has answered.
    auto promise = std::make_shared<QPromise<Headers>>();
    QFuture<Headers> future = promise->future();
    promise->start();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [promise] {
            // The promise is passed as a parameter because parameters are kept in the coroutine's
            // frame, while a lambda's captures are gone with the lambda object after the first
            // suspension.
            FirebaseUtils::runDetached(
                [](std::shared_ptr<QPromise<Headers>> p) -> QCoro::Task<void> {
                    Headers h;
                    h.session = SessionState::generation();
                    h.signedIn = co_await Utils::userIsLoggedIn();
                    if (h.signedIn)
                        h.headers = co_await APIService::getAPIRequestHeaders(true);
                    p->addResult(h);
                    p->finish();
                }(promise),
                "profile music headers");
        },
        Qt::QueuedConnection);
    // This suspends the coroutine and not the thread, so the worker's event loop keeps running and
    // quit() can still end it.
    co_await qCoro(future).waitForFinished();
    // A promise destroyed before it was finished cancels its future, which then has no result. The
    // returned value is not signed in, so the caller gives up.
    if (future.resultCount() == 0)
        co_return Headers{{}, ~quint64(0)};
    co_return future.result();
}

} // namespace

// Runs on the worker's thread through its started signal. The network manager has to be created
// here, because it and its replies must belong to the thread that uses them.
void OfflineProfileMusicWorker::start()
{
    m_client = new QNetworkAccessManager(this);
    m_run = std::make_unique<QCoro::Task<void>>(run());
}

// Takes the keywords strictly one after another. finished is emitted offline too, since the thread
// is quit through that signal.
QCoro::Task<void> OfflineProfileMusicWorker::run()
{
    if (s_online.load()) {
        for (const QString &keyword : std::as_const(m_keywords)) {
            co_await OfflineListingsCachingActions::downloadAndCacheIndividualProfileMusicJSON(keyword, m_client);
            // The remaining keywords are not remembered; a later page that lists those profiles
            // brings them up again.
            if (!s_online.load())
                break;
        }
    }
    Q_EMIT finished();
}

OfflineListingsCachingActions &OfflineListingsCachingActions::instance()
{
    // Created on first use and not destroyed at exit; stopAll() ends the threads when the
    // application is about to quit.
    static OfflineListingsCachingActions *s = new OfflineListingsCachingActions;
    return *s;
}

int OfflineListingsCachingActions::uiThreadFetchesForTesting() { return s_uiThreadFetches.load(); }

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
        // Duplicates are compared exactly, so "Ann" and "ann" both stay. Trimming serves just the
        // blank test: " ann " is kept with its spaces, as the store key is built from the same
        // text.
        if (!keywords.contains(keyword.toString()))
            keywords.append(keyword.toString());
    }
    return keywords;
}

void OfflineListingsCachingActions::cacheMusicFromListingsForOfflineAppFunctionality(const QJsonArray &listings)
{
    instance().start(profileKeywordsOf(listings));
}

void OfflineListingsCachingActions::start(const QStringList &keywords)
{
    // Connected once, at the first start; connecting on each start would run these handlers
    // several times per signal.
    if (!m_watching) {
        m_watching = true;
        connect(&AppState::instance(), &AppState::deviceHasInternetConnectionChanged, this,
                [] { s_online.store(AppState::instance().deviceHasInternetConnection()); });
        if (QCoreApplication *app = QCoreApplication::instance())
            connect(app, &QCoreApplication::aboutToQuit, this, &OfflineListingsCachingActions::stopAll);
    }
    // Read again at each start, because changes from before the first connection was made went
    // unseen.
    s_online.store(AppState::instance().deviceHasInternetConnection());
    auto *thread = new QThread;
    thread->setObjectName(QStringLiteral("profile music"));
    auto *worker = new OfflineProfileMusicWorker(keywords);
    // An object with a parent cannot be moved to another thread, so the worker has none and is
    // deleted through the finished signal below.
    worker->moveToThread(thread);
    connect(thread, &QThread::started, worker, &OfflineProfileMusicWorker::start);
    connect(worker, &OfflineProfileMusicWorker::finished, thread, &QThread::quit);
    // Deleted on its own thread as that thread ends.
    connect(thread, &QThread::finished, worker, &QObject::deleteLater);
    // With this object as context the call is queued to its own thread, so m_threads is not
    // changed from a worker.
    connect(thread, &QThread::finished, this, [this, thread] { ended(thread); });
    m_threads.append(thread);
    thread->start();
}

void OfflineListingsCachingActions::ended(QThread *thread)
{
    // A signal that was still queued when stopAll() took the list finds its thread missing here
    // and must not touch the pointer, which has been deleted.
    if (!m_threads.removeOne(thread))
        return;
    // finished is emitted shortly before the thread has really ended; waiting closes that gap
    // before the object is deleted.
    thread->wait();
    thread->deleteLater();
    if (m_threads.isEmpty())
        Q_EMIT idle();
}

// The list is emptied before the waiting starts, so ended() ignores these threads and idle is not
// emitted for them.
void OfflineListingsCachingActions::stopAll()
{
    // The program ends: a worker waiting on the network or the UI thread stops there.
    const QList<QThread *> threads = std::exchange(m_threads, {});
    for (QThread *thread : threads) {
        thread->quit();
        // There is no time limit: quit() takes effect once the worker returns to its event loop,
        // so a step in progress is completed first.
        thread->wait();
        delete thread;
    }
}

std::optional<QString> OfflineListingsCachingActions::profileMusicSharedPreferencesKey(const QString &keyword)
{
    if (keyword.isEmpty())
        return std::nullopt;
    return kKeyPrefix + QLatin1Char('-') + keyword;
}

// Nothing is awaited inside, so the result is ready when the call returns.
QCoro::Task<QJsonValue> OfflineListingsCachingActions::getProfileMusicFromCache(QString keyword)
{
    const std::optional<QString> key = profileMusicSharedPreferencesKey(keyword);
    if (!key)
        co_return QJsonValue(QJsonValue::Null);
    const QJsonValue stored = SharedPreferenceUtils::decodeJSON(StandardStorageService::readDataNow(*key).value_or(QString()));
    co_return stored.isObject() ? stored : QJsonValue(QJsonValue::Null);
}

QCoro::Task<bool> OfflineListingsCachingActions::storeProfileMusicInCache(QString keyword, QJsonObject reply)
{
    const std::optional<QString> key = profileMusicSharedPreferencesKey(keyword);
    if (!key)
        co_return false;
    co_return co_await StandardStorageService::tryWriteData(*key, SharedPreferenceUtils::encodeJSON(reply));
}

QCoro::Task<QJsonValue> OfflineListingsCachingActions::downloadAndCacheIndividualProfileMusicJSON(
    QString keyword, QNetworkAccessManager *client)
{
    // Offline this gives null even when a reply is stored; getProfileMusicFromCache() is the way
    // to read without a connection.
    if (!s_online.load() || keyword.trimmed().isEmpty() || !client)
        co_return QJsonValue(QJsonValue::Null);
    const QJsonValue stored = co_await getProfileMusicFromCache(keyword);
    if (stored.isObject())
        co_return stored;
    if (onUiThread())
        ++s_uiThreadFetches;
    const Headers headers = co_await uiThreadHeaders();
    // Getting the headers may have waited on the UI thread. If the session changed meanwhile, they
    // belong to the old one and must not be sent.
    if (!headers.signedIn || headers.session != SessionState::generation())
        co_return QJsonValue(QJsonValue::Null);
    const ApiMap query{{QStringLiteral("keyword"), keyword}, {QStringLiteral("is_mobile_app"), true}};
    const QUrl url = QUrl::fromEncoded(
        ApiEncoding::appendQuery(QUrl(ProfileEndpoints::getProfileMusic()).toEncoded(), ApiEncoding::queryString(query)));
    QNetworkReply *reply = client->get(APIService::buildNetworkRequest(url, headers.headers, false));
    co_await ReplyEnd(reply);
    // Deletion waits for the event loop, and nothing is awaited between here and the last read of
    // the reply, so it stays valid for the lines below.
    reply->deleteLater();
    // A reply without a status gives 0, which fails the range test just as a 304 or 404 does.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299)
        co_return QJsonValue(QJsonValue::Null);
    const QJsonValue data =
        APIService::decodeBody(reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(), reply->readAll());
    // The flag must be the boolean true; 1 or the text "true" is refused.
    if (!data.isObject() || data.toObject().value(QLatin1String("success")) != QJsonValue(true))
        co_return QJsonValue(QJsonValue::Null);
    // A session that ended meanwhile keeps nothing of it (the store was cleared).
    if (headers.session != SessionState::generation())
        co_return QJsonValue(QJsonValue::Null);
    // The result of the write is not checked: the caller gets the data anyway, and the profile is
    // fetched again the next time it is listed.
    co_await storeProfileMusicInCache(keyword, data.toObject());
    co_return data;
}

