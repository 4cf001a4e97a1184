#pragma once
// The offline copy of the music lists of the profiles that appear in
// catalogue lists: the platform's profile-music reply per profile keyword, in
// the preferences store, so the profile screen can show it without a
// connection.
//
// Each first page of a list hands a copy of its listings to a worker of its
// own, a thread that fetches and stores the music of every listed profile not
// stored yet, one after another, and then ends. The worker sends its requests
// itself with the headers the UI thread's API client gives (so one owner
// refreshes the token) and writes the store, which takes writers from any
// thread. An entry is written once and kept until the store is cleared.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <memory>
#include <optional>

class QNetworkAccessManager;
class QThread;

// One worker: the profiles of one page of listings, in order, on its thread.
class OfflineProfileMusicWorker : public QObject {
    Q_OBJECT
public:
    explicit OfflineProfileMusicWorker(QStringList keywords) : m_keywords(std::move(keywords)) {}
    void start();

Q_SIGNALS:
    void finished();

private:
    QCoro::Task<void> run();

    QStringList m_keywords;
    QNetworkAccessManager *m_client = nullptr;
    std::unique_ptr<QCoro::Task<void>> m_run;
};

class OfflineListingsCachingActions : public QObject {
    Q_OBJECT

public:
    static inline const QString kKeyPrefix = QStringLiteral("profileMusicCacheData");

    static OfflineListingsCachingActions &instance();

    // Starts a worker on a copy of a first page of listings (discover, a home
    // section, a library section) and returns at once.
    static void cacheMusicFromListingsForOfflineAppFunctionality(const QJsonArray &listings);
    // The profiles' keywords in list order, each once: listings whose entity
    // is a profile with a text keyword that is not blank.
    static QStringList profileKeywordsOf(const QJsonArray &listings);

    // The worker's step for one profile, on the worker's thread with its
    // client: the stored reply when there is one; otherwise fetched and stored
    // (only a reply with "success" true) and given. Offline or for a blank
    // keyword: nothing.
    static QCoro::Task<QJsonValue> downloadAndCacheIndividualProfileMusicJSON(QString keyword,
                                                                           QNetworkAccessManager *client);
    // False when the key cannot be made or the store refused the write.
    static QCoro::Task<bool> storeProfileMusicInCache(QString keyword, QJsonObject reply);
    // The stored reply, or null when there is none or it does not decode to a map.
    static QCoro::Task<QJsonValue> getProfileMusicFromCache(QString keyword);
    // "profileMusicCacheData-" and the keyword exactly as the listing gives
    // it; none for an empty keyword.
    static std::optional<QString> profileMusicSharedPreferencesKey(const QString &keyword);

    // No worker is running.
    bool isIdle() const { return m_threads.isEmpty(); }
    // Profiles fetched so far on the UI thread (the workers never do).
    static int uiThreadFetchesForTesting();

Q_SIGNALS:
    // The last running worker has ended.
    void idle();

private:
    OfflineListingsCachingActions() = default;
    void start(const QStringList &keywords);
    void ended(QThread *thread);
    void stopAll();

    QList<QThread *> m_threads;
    bool m_watching = false;
};
