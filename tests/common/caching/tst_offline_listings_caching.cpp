// The offline copy of profile music against the local platform: which
// listings start it, one request per profile however often it is listed,
// fetched and stored off the UI thread, nothing fetched again once stored,
// nothing offline or signed out, the key the keyword exactly as listed, and
// entries never evicted however many there are.

#include "support/test_registry.h"
#include "support/library_test_support.h"

#include "common/caching/offline_listings_caching_actions.h"
#include "common/services/shared_preference_utils.h"

#include <QJsonArray>
#include <QtTest>

#include <vector>

using namespace ApiTestSupport;
using namespace LibraryTestSupport;

namespace {

// Uses one text as both title and entity keyword, so profile("artist-01") is a listing of entity
// type "profile" with keyword "artist-01".
QJsonObject profile(const QString &keyword)
{
    return QJsonObject{{"title", keyword}, {"entity", QJsonObject{{"type", "profile"}, {"keyword", keyword}}}};
}

} // namespace

// Hands listings to the caching actions, waits until they are idle, then checks the requests the
// fake platform recorded and the entries that can be read back. Every test begins signed in on a
// freshly reset session and library, so request counts start from zero and a test that needs
// another state sets it itself. The later tests skip the fetching and store entries directly, to
// check the keys and how many entries are kept.
class OfflineListingsCachingTest : public QObject {
    Q_OBJECT

    FakePlatform m_platform;
    LibraryPlatform m_library;
    OfflineListingsCachingActions &caching() { return OfflineListingsCachingActions::instance(); }

    // The caching call returns before its work is done, so QTRY_VERIFY keeps the event loop
    // running until isIdle() holds or the wait times out. Listings that start nothing pass through
    // here as well.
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
        // Seven listings, two usable keywords: the others are a repeat, a null entity, an album, a
        // keyword that is a number and one that is only blanks.
        const QJsonArray listings{profile("artist-01"), profile("artist-02"), profile("artist-01"),
                                  QJsonObject{{"entity", QJsonValue()}},
                                  QJsonObject{{"entity", QJsonObject{{"type", "album"}, {"keyword", "artist-03"}}}},
                                  QJsonObject{{"entity", QJsonObject{{"type", "profile"}, {"keyword", 5}}}},
                                  profile("  ")};
        // The selection is checked on its own before anything is fetched. Keywords keep the order
        // in which they first appear.
        QCOMPARE(OfflineListingsCachingActions::profileKeywordsOf(listings), QStringList({"artist-01", "artist-02"}));
        cacheAndWait(listings);
        QCOMPARE(queryValues(m_platform, kProfileMusic, "keyword"), QStringList({"artist-01", "artist-02"}));
        // The worker's own thread asked and stored, with the session's token.
        QCOMPARE(OfflineListingsCachingActions::uiThreadFetchesForTesting(), 0);
        QVERIFY(m_platform.lastRequest(kProfileMusic).header("authorization").startsWith("Bearer "));
        QCOMPARE(m_platform.lastRequest(kProfileMusic).queryValue("is_mobile_app"), QStringLiteral("true"));
        // Finding the singles array shows that the reply's content was stored under this keyword.
        const QJsonValue stored = await(OfflineListingsCachingActions::getProfileMusicFromCache("artist-02"));
        QVERIFY(stored.toObject().value("singles").isArray());
        // Stored profiles cost no request the next time.
        cacheAndWait(listings);
        // The count covers both passes: two requests from the first, none added by the second.
        QCOMPARE(m_platform.requestCount(kProfileMusic), 2);
    }

    void aFailedReplyIsNotStored()
    {
        // Only the profile music path is turned into a failure, with both a 500 status and success
        // false; other requests keep their normal reply.
        m_library.setShape([](const RecordedRequest &r, ScriptedReply reply) {
            return r.path == kProfileMusic ? ScriptedReply::json(QJsonObject{{"success", false}}, 500) : reply;
        });
        cacheAndWait({profile("artist-04")});
        // One request proves that the fetch was tried, so the null below comes from the failed
        // reply and not from a skipped fetch.
        QCOMPARE(m_platform.requestCount(kProfileMusic), 1);
        QVERIFY(await(OfflineListingsCachingActions::getProfileMusicFromCache("artist-04")).isNull());
    }

    void nothingIsFetchedOfflineOrSignedOut()
    {
        AppState::instance().setDeviceHasInternetConnection(false);
        cacheAndWait({profile("artist-05")});
        // The connection comes back before the tokens are cleared, so each half has a single
        // reason not to fetch. The different keywords keep the halves independent.
        AppState::instance().setDeviceHasInternetConnection(true);
        storeTokens(QString(), QString());
        cacheAndWait({profile("artist-06")});
        QCOMPARE(m_platform.requestCount(kProfileMusic), 0);
    }

    void keysAreTheKeywordAsListed_data()
    {
        // These keywords would change if the key were trimmed or percent-encoded; "a/b" and
        // "a%2Fb" must stay two separate keys.
        QTest::addColumn<QString>("keyword");
        QTest::newRow("plain") << "artist-01";
        QTest::newRow("blanks kept") << " a b ";
        QTest::newRow("slash") << "a/b";
        QTest::newRow("percent") << "a%2Fb";
        QTest::newRow("leading dash") << "-artist";
    }
    void keysAreTheKeywordAsListed()
    {
        QFETCH(QString, keyword);
        QCOMPARE(*OfflineListingsCachingActions::profileMusicSharedPreferencesKey(keyword),
                 QStringLiteral("profileMusicCacheData-") + keyword);
        QVERIFY(await(OfflineListingsCachingActions::storeProfileMusicInCache(keyword, QJsonObject{{"success", true}})));
        // Reads the preferences under a key spelled out here, since a store and a read that shared
        // a wrong key would still agree with each other.
        QVERIFY(SharedPreferenceUtils::getJSONDataFromSharedPreferencesNow(QStringLiteral("profileMusicCacheData-") + keyword)
                    .isObject());
        QVERIFY(await(OfflineListingsCachingActions::getProfileMusicFromCache(keyword)).isObject());
        // An empty keyword has no key at all, which is why the result is tested before use here
        // and dereferenced above.
        QVERIFY(!OfflineListingsCachingActions::profileMusicSharedPreferencesKey(QString()));
    }

    // However many profiles are kept, none is dropped: offline music stays.
    void entriesAreNeverEvicted()
    {
        const int many = 260;
        // Written together, saved together.
        std::vector<QCoro::Task<bool>> writes;
        // A QCoro task starts running when it is called, so all the writes have been started
        // before the first one is awaited.
        for (int i = 0; i < many; ++i)
            writes.push_back(OfflineListingsCachingActions::storeProfileMusicInCache(QStringLiteral("p%1").arg(i),
                                                                                    QJsonObject{{"success", true}}));
        for (QCoro::Task<bool> &write : writes)
            QVERIFY(await(std::move(write)));
        // Keys are prefix, dash, keyword, so "-p" counts p0 to p259 and leaves out entries such as
        // artist-01.
        QCOMPARE(preferenceKeysWithPrefix(OfflineListingsCachingActions::kKeyPrefix + "-p").size(), many);
        QVERIFY(await(OfflineListingsCachingActions::getProfileMusicFromCache("p0")).isObject());
        QVERIFY(await(OfflineListingsCachingActions::getProfileMusicFromCache(QStringLiteral("p%1").arg(many - 1))).isObject());
    }
};

ONDRIX_TEST_MAIN(OfflineListingsCachingTest)
#include "tst_offline_listings_caching.moc"
