#pragma once
// The offline copy of the music lists of the profiles that appear in
// catalogue lists: the platform's profile-music reply per profile keyword, in
// the preferences store, so the profile screen can show it without a
// connection.
//
// Everything runs on the UI thread, one profile at a time: the lists hand
// their profiles to one queue and return at once. The requests go through
// APIService like every other (so one owner refreshes the token), and the
// store is written only from here. A keyword queued or being fetched is not
// queued again. At most kMaxCachedProfiles entries are kept; the oldest
// stored entry goes first.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>

class OfflineListingsCachingActions : public QObject {
    Q_OBJECT

public:
    static constexpr int kMaxCachedProfiles = 200;
    static inline const QString kKeyPrefix = QStringLiteral("profileMusicCacheData");
    // The stored keywords, oldest first (JSON list of texts).
    static inline const QString kIndexKey = QStringLiteral("profileMusicCacheIndex");

    static OfflineListingsCachingActions &instance();

    // Queues the profiles of a first page of listings (discover, a home
    // section, a library section) and returns at once.
    static void cacheMusicFromListingsForOfflineAppFunctionality(const QJsonArray &listings);
    // The profiles' keywords in list order, each once: listings whose entity
    // is a profile with a text keyword that is not blank.
    static QStringList profileKeywordsOf(const QJsonArray &listings);

    // The stored reply for `keyword` when there is one; otherwise fetches and
    // stores it (only a reply with "success" true) and gives it. Offline or
    // for a blank keyword: nothing.
    static QCoro::Task<QJsonValue> downloadAndCacheIndividualProfileMusicJSON(QString keyword);
    // False when the key cannot be made or the store refused the write.
    static QCoro::Task<bool> storeProfileMusicInCache(QString keyword, QJsonObject reply);
    // The stored reply, or null when there is none or it does not decode to a map.
    static QCoro::Task<QJsonValue> getProfileMusicFromCache(QString keyword);
    // "profileMusicCacheData-" and the keyword percent-encoded, so that no
    // keyword can name another one's entry; none for an empty keyword.
    static std::optional<QString> profileMusicSharedPreferencesKey(const QString &keyword);

    // Nothing queued and nothing being fetched.
    bool isIdle() const { return !m_running && m_queue.isEmpty(); }

Q_SIGNALS:
    // The queue has run dry.
    void idle();

private:
    OfflineListingsCachingActions() = default;
    void enqueue(const QStringList &keywords);
    QCoro::Task<void> run();
    static QCoro::Task<void> noteStored(QString keyword);

    QStringList m_queue;
    QSet<QString> m_pending; // queued or being fetched
    bool m_running = false;
};
