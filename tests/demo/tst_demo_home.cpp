// The demo platform's home page: every demo user gets sections whose apiUrl
// stays on the platform and whose listings are there to play, the songs of a
// section play from their listings, and the only profile to act as is one's
// own.

#include "support/test_registry.h"
#include "demo/demo_data.h"
#include "demo/demo_routes.h"

#include "support/api_test_support.h"
#include "support/test_views.h"

#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/services/platform_config.h"
#include "components/home/home_section_request.h"

#include <QJsonArray>
#include <QtTest>

using namespace ApiTestSupport;

// Asks the demo for its home page as three different users and follows what it returns the way the
// client would: section to listings address, listings to song, song to its play data. A second
// check tries to switch to one's own profile and to another user's. Each test signs in first
// through tokens issued straight from the demo data, so the login route takes no part, and the
// stored session carries over until the next sign-in replaces it.
class TestDemoHome : public QObject {
    Q_OBJECT

    DemoData m_data;
    FakePlatform m_platform;

    // The keyword must belong to a user in the demo data, because the lookup's result is
    // dereferenced unchecked.
    void signIn(const QString &keyword)
    {
        const QJsonObject user = *m_data.userByKeyword(keyword);
        storeTokens(m_data.tokens().issue(user, "access"), m_data.tokens().issue(user, "refresh"));
        store(QStringLiteral("userProfileKeyword"), keyword);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_data.load(qEnvironmentVariable("ONDRIX_SOURCE_DIR") + "/demo/data", &error), qPrintable(error));
        QVERIFY(startPlatform(m_platform));
        registerAllDemoRoutes(m_platform, m_data);
        TestViews::setRootNavigatorShown(true);
    }

    // Qt Test runs the test of the same name once per row. The number is how many sections must
    // come back with at least one listing, so it changes when the demo data gains or loses what
    // fills a section.
    void everyUserHasAFullHomePage_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<int>("filledSections");
        QTest::newRow("nova") << "nova-lumen" << 6;
        QTest::newRow("sam") << "sam-rivers" << 5;
        QTest::newRow("ivy") << "ivy-marsh" << 4;
    }

    void everyUserHasAFullHomePage()
    {
        QFETCH(QString, keyword);
        QFETCH(int, filledSections);
        signIn(keyword);
        const QJsonValue sections = await(APIService::getRequest(HomeEndpoints::getHomeSections(), true));
        QVERIFY(sections.isArray());
        int filled = 0;
        // Kept across all sections of the user: one song that plays is enough, and a song that
        // does not play only moves the search on to the next.
        bool played = false;
        for (const QJsonValue &value : sections.toArray()) {
            const QJsonObject section = value.toObject();
            const HomeSection typed = HomeSection::fromJson(section);
            QVERIFY(!section.value("title").toString().isEmpty());
            // No value means the client would not follow the section's apiUrl; the failure then
            // prints that address.
            const std::optional<QString> url = HomeSectionRequest::listingsUrl(typed);
            QVERIFY2(url.has_value(), qPrintable(section.value("apiUrl").toString()));
            const ApiReply reply(await(APIService::getRequest(*url, true, HomeSectionRequest::listingsQuery(typed, 12, 0))));
            QVERIFY(reply.success());
            const QJsonArray listings = reply.value(QLatin1String("listings")).toArray();
            // An empty section is allowed but not counted. If nova got seven sections and one had
            // no listings, filled would end at 6, as her row asks.
            if (listings.isEmpty())
                continue;
            ++filled;
            for (const QJsonValue &listing : listings) {
                const QJsonObject entity = listing.toObject().value("entity").toObject();
                // Once a song has played, the remaining listings are passed over without further
                // requests; entities that are not songs are passed over throughout.
                if (played || entity.value("type").toString() != QLatin1String("song"))
                    continue;
                const ApiReply play(await(APIService::getRequest(
                    PlayerEndpoints::getSongPlayData(), true, ApiMap{{QStringLiteral("songid"), ApiValue(entity.value("id"))}})));
                played = play.success() && play.value(QLatin1String("song")).isObject();
            }
        }
        // An exact match, so a section that fills unexpectedly fails the test just as an emptied
        // one does.
        QCOMPARE(filled, filledSections);
        QVERIFY(played);
    }

    void onlyOnesOwnProfileToActAs()
    {
        signIn(QStringLiteral("sam-rivers"));
        // Both ids are read from the demo data rather than written here, so they stay right when
        // the data is renumbered.
        const QJsonValue own = m_data.userByKeyword(QStringLiteral("sam-rivers"))->value("profile_id");
        const QJsonValue other = m_data.userByKeyword(QStringLiteral("nova-lumen"))->value("profile_id");
        const ApiReply mine(await(APIService::getRequest(ProfileEndpoints::switchProfile(), true,
                                                          ApiMap{{QStringLiteral("profileid"), ApiValue(own)}})));
        QVERIFY(mine.success());
        const ApiReply theirs(await(APIService::getRequest(ProfileEndpoints::switchProfile(), true,
                                                            ApiMap{{QStringLiteral("profileid"), ApiValue(other)}})));
        QVERIFY(!theirs.success());
        // The refusal has to come with a message, not just a failed status.
        QVERIFY(!theirs.message().toString().isEmpty());
    }
};

ONDRIX_TEST_MAIN(TestDemoHome)
#include "tst_demo_home.moc"
