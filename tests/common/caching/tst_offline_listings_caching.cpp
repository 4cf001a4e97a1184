// The offline copy of profile music against the local platform: which
// listings start it, one request per profile however often it is listed,
// nothing fetched again once stored, nothing offline or signed out, keys
// that keep every keyword apart, and at most a bounded number of entries.

#include "support/test_registry.h"
#include "support/library_test_support.h"

#include "common/caching/offline_listings_caching_actions.h"
#include "common/services/shared_preference_utils.h"

#include <QJsonArray>
#include <QtTest>

using namespace ApiTestSupport;
using namespace LibraryTestSupport;

namespace {

QJsonObject profile(const QString &keyword)
{
    return QJsonObject{{"title", keyword}, {"entity", QJsonObject{{"type", "profile"}, {"keyword", keyword}}}};
}

} // namespace

class OfflineListingsCachingTest : public QObject {
    Q_OBJECT

    FakePlatform m_platform;
    LibraryPlatform m_library;
    OfflineListingsCachingActions &caching() { return OfflineListingsCachingActions::instance(); }

    void cacheAndWait(const QJsonArray &listings)
    {
        OfflineListingsCachingActions::cacheMusicFromListingsForOfflineAppFunctionality(listings);
        QTRY_VERIFY(caching().isIdle());
    }

private slots:
    void initTestCase() { QVERIFY(startPlatform(m_platform)); }

    void init()
    {
        resetSession(m_platform);
        m_library.reset();
        m_library.install(m_platform);
        signInAs(LibraryPlatform::kLena);
    }

    void onlyProfilesAreFetchedOnceEach()
    {
        const QJsonArray listings{profile("artist-01"), profile("artist-02"), profile("artist-01"),
                                  QJsonObject{{"entity", QJsonValue()}},
                                  QJsonObject{{"entity", QJsonObject{{"type", "album"}, {"keyword", "artist-03"}}}},
                                  QJsonObject{{"entity", QJsonObject{{"type", "profile"}, {"keyword", 5}}}},
                                  profile("  ")};
        QCOMPARE(OfflineListingsCachingActions::profileKeywordsOf(listings), QStringList({"artist-01", "artist-02"}));
        cacheAndWait(listings);
        QCOMPARE(queryValues(m_platform, kProfileMusic, "keyword"), QStringList({"artist-01", "artist-02"}));
        const QJsonValue stored = await(OfflineListingsCachingActions::getProfileMusicFromCache("artist-02"));
        QVERIFY(stored.toObject().value("singles").isArray());
        // Stored profiles cost no request the next time.
        cacheAndWait(listings);
        QCOMPARE(m_platform.requestCount(kProfileMusic), 2);
    }

    void aFailedReplyIsNotStored()
    {
        m_library.setShape([](const RecordedRequest &r, ScriptedReply reply) {
            return r.path == kProfileMusic ? ScriptedReply::json(QJsonObject{{"success", false}}, 500) : reply;
        });
        cacheAndWait({profile("artist-04")});
        QCOMPARE(m_platform.requestCount(kProfileMusic), 1);
        QVERIFY(await(OfflineListingsCachingActions::getProfileMusicFromCache("artist-04")).isNull());
    }

    void nothingIsFetchedOfflineOrSignedOut()
    {
        AppState::instance().setDeviceHasInternetConnection(false);
        cacheAndWait({profile("artist-05")});
        AppState::instance().setDeviceHasInternetConnection(true);
        storeTokens(QString(), QString());
        cacheAndWait({profile("artist-06")});
        QCOMPARE(m_platform.requestCount(kProfileMusic), 0);
    }

    void keysKeepKeywordsApart()
    {
        const auto key = [](const QString &k) { return *OfflineListingsCachingActions::profileMusicSharedPreferencesKey(k); };
        QCOMPARE(key("artist-01"), QStringLiteral("profileMusicCacheData-artist-01"));
        QVERIFY(key("a/b") != key("a%2Fb"));
        QVERIFY(!key("x-y z").contains(' '));
        QVERIFY(!OfflineListingsCachingActions::profileMusicSharedPreferencesKey(QString()));
        // A keyword that reads like another key's ending stays its own entry.
        QVERIFY(await(OfflineListingsCachingActions::storeProfileMusicInCache("-artist", QJsonObject{{"success", true}})));
        QVERIFY(await(OfflineListingsCachingActions::getProfileMusicFromCache("artist")).isNull());
    }

    void theCacheIsBounded()
    {
        const int max = OfflineListingsCachingActions::kMaxCachedProfiles;
        for (int i = 0; i <= max; ++i)
            QVERIFY(await(OfflineListingsCachingActions::storeProfileMusicInCache(QStringLiteral("p%1").arg(i),
                                                                                 QJsonObject{{"success", true}})));
        QCOMPARE(preferenceKeysWithPrefix(OfflineListingsCachingActions::kKeyPrefix + "-p").size(), max);
        // The oldest went first.
        QVERIFY(await(OfflineListingsCachingActions::getProfileMusicFromCache("p0")).isNull());
        QVERIFY(await(OfflineListingsCachingActions::getProfileMusicFromCache("p1")).isObject());
        QVERIFY(await(OfflineListingsCachingActions::getProfileMusicFromCache(QStringLiteral("p%1").arg(max))).isObject());
    }
};

ONDRIX_TEST_MAIN(OfflineListingsCachingTest)
#include "tst_offline_listings_caching.moc"
