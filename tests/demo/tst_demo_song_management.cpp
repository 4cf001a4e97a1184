// A song owner's management on the demo platform: an artist who has not
// signed is asked, and the agreement accepted is what the profile says from
// then on, address included; the own music read lists the collaboration
// requests addressed to the user, with web addresses of this platform, and
// accepting one moves it to the accepted list.
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/services/session_state.h"
#include "demo/demo_data.h"
#include "demo/demo_routes.h"
#include "support/api_test_support.h"
#include "support/test_registry.h"

#include <QJsonArray>
#include <QtTest>

using namespace ApiTestSupport;

// Drives the client's own API calls against a FakePlatform that answers with the demo routes over
// a loaded DemoData. initTestCase loads the data before it registers the routes, and both tests
// share that platform, so a change made by one stays for the other. A test signs in first, since
// the posts and reads after it go out with the stored tokens, then reads, changes and reads again
// to see what the platform kept.
class TestDemoSongManagement : public QObject {
    Q_OBJECT
    FakePlatform m_platform;
    DemoData m_data;

    // The tokens must be stored before a helper that passes true to APIService is used. Signing in
    // again stores the new user's tokens, which is how one test goes from harbor to nova.
    void signIn(const QString &email, const QString &password, const QString &keyword)
    {
        ApiMap form{{"email", email}, {"password", password}};
        const QJsonObject reply =
            await(APIService::postRequest(m_platform.origin() + "/api/v1/auth/login", false, std::move(form))).toObject();
        QVERIFY(reply.value("success").toBool());
        await(APIService::storeJWTTokens(reply.value("access_token").toString(), reply.value("refresh_token").toString()));
        store("userProfileKeyword", keyword);
    }
    // The signed-in user's profile map, as the profile screen reads it.
    QJsonObject ownProfile(const QString &keyword)
    {
        ApiMap query;
        query.set(QStringLiteral("keyword"), ApiValue(keyword));
        const ApiReply reply(await(APIService::getRequest(ProfileEndpoints::getProfileByKeyword(), true, query)));
        return reply.value(QLatin1String("profile")).toObject();
    }
    // Wrapping the answer in ApiReply lets a test ask for success() directly, also where a refusal
    // is expected.
    ApiReply post(const QString &url, ApiMap form) { return ApiReply(await(APIService::postRequest(url, true, std::move(form)))); }

private Q_SLOTS:
    void initTestCase()
    {
        // The data is read from demo/data below this directory, so an unset variable ends the run
        // here: QtTest runs no test function after a failed initTestCase.
        const QString source = qEnvironmentVariable("ONDRIX_SOURCE_DIR");
        QVERIFY(!source.isEmpty());
        QString error;
        QVERIFY2(m_data.load(source + "/demo/data", &error), qPrintable(error));
        QVERIFY(startPlatform(m_platform));
        registerAllDemoRoutes(m_platform, m_data);
    }
    // Runs before each test function: a sign-in must not start while a logout is still under way.
    // After 10 s the wait fails.
    void init() { QTRY_VERIFY_WITH_TIMEOUT(!SessionState::isLoggingOut(), 10000); }

    void anAcceptedAgreementIsRecorded()
    {
        signIn("harbor@ondrix.test", "HarborDemo#1", "the-harbor-lights");
        const QString harbor = QStringLiteral("the-harbor-lights");
        // An absent field would read as undefined and differ from false, so the profile has to
        // carry the flag itself.
        QCOMPARE(ownProfile(harbor).value("signed_agreement"), QJsonValue(false));
        // The empty address1 is what gets this form refused: the accepted one below leaves
        // address2, state and zip empty too.
        QVERIFY(!post(MusicEndpoints::saveArtistAgreement(), ApiMap{{"address1", ""}, {"address2", ""}, {"city", "Lagos"},
                                                                     {"state", ""}, {"zip", ""}, {"country", "Nigeria"}}).success());
        QCOMPARE(ownProfile(harbor).value("signed_agreement"), QJsonValue(false));
        const ApiReply saved = post(MusicEndpoints::saveArtistAgreement(),
                                    ApiMap{{"address1", "1 Marina"}, {"address2", ""}, {"city", "Lagos"},
                                           {"state", ""}, {"zip", ""}, {"country", "Nigeria"}});
        QVERIFY(saved.success());
        const QJsonObject profile = ownProfile(harbor);
        QCOMPARE(profile.value("signed_agreement"), QJsonValue(true));
        // The address on file travels in the profile's entity.
        QCOMPARE(profile.value("entity").toObject().value("p_address1").toString(), QStringLiteral("1 Marina"));
        QCOMPARE(profile.value("entity").toObject().value("p_country").toString(), QStringLiteral("Nigeria"));
        // Others are untouched: nova signed from the start.
        signIn("nova@ondrix.test", "LumenDemo#1", "nova-lumen");
        QCOMPARE(ownProfile(QStringLiteral("nova-lumen")).value("signed_agreement"), QJsonValue(true));
        // The key must be missing, not just empty: the address went into harbor's entity only.
        QVERIFY(!ownProfile(QStringLiteral("nova-lumen")).value("entity").toObject().contains("p_address1"));
    }

    void collaborationRequestsAreListedAndAnswered()
    {
        signIn("nova@ondrix.test", "LumenDemo#1", "nova-lumen");
        const auto lists = [this] {
            return ApiReply(await(APIService::getRequest(MusicEndpoints::getUserMusic(), true)));
        };
        const ApiReply before = lists();
        QVERIFY(before.success());
        const QJsonArray pending = before.value(QLatin1String("pending_collabos")).toArray();
        const QJsonArray accepted = before.value(QLatin1String("accepted_collabos")).toArray();
        // Both lists need an entry, as at(0) of each is used below.
        QVERIFY(pending.size() >= 1);
        QVERIFY(accepted.size() >= 1);
        const QJsonObject first = pending.at(0).toObject();
        QVERIFY(first.value("song_url").toString().startsWith(m_platform.origin() + "/"));
        QVERIFY(first.value("artist_url").toString().startsWith(m_platform.origin() + "/@"));
        // A pending entry carries no accepted key at all, not even a false one.
        QVERIFY(!first.contains("accepted"));
        // Accept and reject are for pending requests only.
        const QJsonObject done = accepted.at(0).toObject();
        // Had this refused post moved anything, the sizes compared at the end would be off, since
        // they count from the read before it.
        QVERIFY(!post(SongMetadataEndpoints::processCollaborationAction(),
                      ApiMap{{"song_meta_data_id", done.value("song_meta_data_id")},
                             {"view_id", done.value("view_id")}, {"action", "accept"}}).success());
        QVERIFY(post(SongMetadataEndpoints::processCollaborationAction(),
                     ApiMap{{"song_meta_data_id", first.value("song_meta_data_id")},
                            {"view_id", first.value("view_id")}, {"action", "accept"}}).success());
        const ApiReply after = lists();
        // Exactly one entry moves: with 2 pending and 1 accepted before, the second read must give
        // 1 and 2.
        QCOMPARE(after.value(QLatin1String("pending_collabos")).toArray().size(), pending.size() - 1);
        QCOMPARE(after.value(QLatin1String("accepted_collabos")).toArray().size(), accepted.size() + 1);
        // The newly accepted request goes to the front of the list, so at(0) is the one just
        // answered.
        QCOMPARE(after.value(QLatin1String("accepted_collabos")).toArray().at(0).toObject().value("view_id"),
                 first.value("view_id"));
    }
};

ONDRIX_TEST_MAIN(TestDemoSongManagement)
#include "tst_demo_song_management.moc"
