// Guided-tour record: the 17 flags and their JSON, once per flag and user,
// the record kept in preferences and posted to the platform, taken over from
// the profile, and the profile loaded when none is known.
#include "support/test_registry.h"
#include "common/notifiers/wallet_state.h"
#include "common/app_tour/app_tour_utils.h"
#include "common/app_tour/app_tour_views_tracker_model.h"
#include "common/constants/global_constants.h"
#include "common/notifiers/app_state.h"
#include "common/notifiers/user_session.h"
#include "ff/window_metrics.h"
#include "common/services/endpoints.h"
#include "common/services/shared_preference_utils.h"
#include "common/services/standard_storage_service.h"
#include "ff/frame_scheduler.h"

#include "support/api_test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QtTest>

using namespace ApiTestSupport;

namespace {

// The fake platform is scripted and counted by path, so scheme, host and query are dropped from
// the endpoint.
QString tourRequestPathOf(const QString &endpoint) { return QUrl(endpoint).path(); }
QString tourPath() { return tourRequestPathOf(ProfileEndpoints::recordAppTourPageViews()); }
QString userPath() { return tourRequestPathOf(ProfileEndpoints::getUser()); }
// Ends with the keyword that init() stores for the user, so the two must change together. It is
// written out instead of being built by AppTourUtils, so a changed key format makes the tests
// fail.
const QString kKey = QStringLiteral("desktopAppPageTourViewsJSONString-nova-lumen");

// Without a stored object toObject() gives an empty one, so "nothing stored" reads as an empty
// record here and not as an error.
QJsonObject storedRecord(const QString &key = kKey)
{
    return QCoro::waitFor(SharedPreferenceUtils::getJSONDataFromSharedPreferences(key)).toObject();
}

// The start flag is set in each record made here. recordWith({}) is thus a started tour with no
// page seen, a full record and not an empty object.
QJsonObject recordWith(const QStringList &seen)
{
    AppTourViewsTrackerModel model;
    model.hasStartedAppTour = true;
    for (const QString &flag : seen)
        model.setFlag(flag, true);
    return model.toJsonObject();
}

// The record travels as JSON text inside the view, not as a nested object. With std::nullopt the
// key is left out altogether, which stands for a profile that has no record yet.
QJsonObject profileReply(const std::optional<QJsonObject> &record)
{
    QJsonObject view{{"keyword", "nova-lumen"}, {"name", "Nova"}, {"img_path", ""}, {"has_used_desktop_app", true}};
    if (record)
        view.insert("desktop_app_page_tour_views", QString::fromUtf8(QJsonDocument(*record).toJson(QJsonDocument::Compact)));
    return QJsonObject{{"success", true}, {"view", view}, {"accounts", QJsonArray{}}};
}

// More than a question: a true answer also marks the flag as seen, so a repeated call gives
// another result. The order of the calls in a test is part of what it checks.
bool check(const QString &flag)
{
    return QCoro::waitFor(AppTourUtils::checkIfShouldShowAppTourOnPageAndMarkViewed(flag));
}

} // namespace

// The tests follow one record through three places: the preferences, the model in UserSession and
// the post to the platform. Session and storage are shared by the whole process, so init() brings
// them to the same signed-in start before each test and each data row.
class TestAppTourUtils : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();

    void modelJson();
    void modelRejects_data();
    void modelRejects();

    void newUserSeesEachTourOnce();
    void profileRecordTakesOver();
    void profileRecordWithoutStartIsIgnored();
    void noProfileLoadsItOnceThenDecides_data();
    void noProfileLoadsItOnceThenDecides();
    void signedOutKeepsNothing();

    void targetFocus();

private:
    FakePlatform m_platform;
};

void TestAppTourUtils::initTestCase()
{
    // When this fails, Qt skips the test functions, so none of them runs without a platform.
    QVERIFY(startPlatform(m_platform));
}

void TestAppTourUtils::init()
{
    // Has to come first, since the tokens and the keyword below must outlive it. The tests compare
    // whole request counts, such as exactly one profile load in each of three rows, so counting
    // has to start afresh here.
    resetSession(m_platform);
    storeTokens(validJwt("a"), validJwt("r"));
    store("userProfileKeyword", "nova-lumen");
    UserSession::instance().reset();
    WalletState::instance().reset();
    // Both posts are answered from the start, so a test only has to script the profile request,
    // and only when it expects one.
    m_platform.on("POST", tourPath(), ScriptedReply::json(QJsonObject{{"success", true}}));
    m_platform.on("POST", tourRequestPathOf(ProfileEndpoints::recordAppUse()), ScriptedReply::json(QJsonObject{{"success", true}}));
}

void TestAppTourUtils::modelJson()
{
    AppTourViewsTrackerModel model;
    model.hasStartedAppTour = true;
    model.seenPlayerTour = true;
    const QStringList names = AppTourViewsTrackerModel::fieldNames();
    QCOMPARE(names.size(), 17);
    QCOMPARE(names.first(), "hasStartedAppTour");
    QCOMPARE(names.last(), "seenPagesDashboardPageTour");

    // The text keeps the field order; the object reads back equal.
    QString expected = "{";
    // Each flag adds a comma after itself, and the last one is chopped off below. With two flags a
    // and b the text grows to {"a":true,"b":false, before the chop and the closing brace.
    for (const QString &name : names)
        expected += QStringLiteral("\"%1\":%2,").arg(name, name == "hasStartedAppTour" || name == "seenPlayerTour" ? "true" : "false");
    expected.chop(1);
    expected += "}";
    // Compared as text because a QJsonObject sorts its keys and could not show whether the field
    // order was kept.
    QCOMPARE(model.toJsonText(), expected);
    // fromJSON gives an optional, and an empty one never equals a model, so this also proves that
    // the record was accepted.
    QCOMPARE(AppTourViewsTrackerModel::fromJSON(model.toJsonObject()), model);
    QCOMPARE(AppTourViewsTrackerModel::fromJSON(QJsonDocument::fromJson(expected.toUtf8()).object()), model);
}

// Each row spoils one flag of an otherwise complete record, so the refusal can only come from that
// flag. The text "true" and the number 1 do not count as a bool.
void TestAppTourUtils::modelRejects_data()
{
    QTest::addColumn<QJsonObject>("json");
    QJsonObject missing = recordWith({});
    missing.remove("seenPlayQueuePageTour");
    QJsonObject text = recordWith({});
    text.insert("seenHomePageTour", "true");
    QJsonObject number = recordWith({});
    number.insert("hasStartedAppTour", 1);
    QJsonObject null = recordWith({});
    null.insert("seenWalletPageTour", QJsonValue::Null);
    QTest::newRow("missing flag") << missing;
    QTest::newRow("text flag") << text;
    QTest::newRow("number flag") << number;
    QTest::newRow("null flag") << null;
}

void TestAppTourUtils::modelRejects()
{
    QFETCH(QJsonObject, json);
    // One bad flag refuses the whole record; the others are not taken over with a default in its
    // place.
    QVERIFY(!AppTourViewsTrackerModel::fromJSON(json));
}

void TestAppTourUtils::newUserSeesEachTourOnce()
{
    // With the profile already in the session the check has no need to load it, which the count of
    // 0 further down confirms.
    UserSession::instance().setUserProfile(QJsonObject{{"keyword", "nova-lumen"}});

    QVERIFY(check("seenHomePageTour"));
    // The first call has stored the mark, so the same question now gets the opposite answer.
    QVERIFY(!check("seenHomePageTour"));
    QCOMPARE(storedRecord(), recordWith({"seenHomePageTour"}));
    QCOMPARE(UserSession::instance().userDesktopAppPageTourViewsModel(), AppTourViewsTrackerModel::fromJSON(recordWith({"seenHomePageTour"})));

    // The check can return before its post has arrived, so the request is waited for before it is
    // read.
    QVERIFY(m_platform.waitForRequest(tourPath()));
    const RecordedRequest posted = m_platform.lastRequest(tourPath());
    QCOMPARE(posted.fieldNames(), (QStringList{"is_desktop_app", "desktop_app_page_tour_views", "is_mobile_app"}));
    QCOMPARE(posted.field("is_desktop_app"), "true");
    AppTourViewsTrackerModel expected;
    expected.hasStartedAppTour = expected.seenHomePageTour = true;
    // The record is posted as text in field order, so it is compared with toJsonText() and not as
    // an object.
    QCOMPARE(posted.field("desktop_app_page_tour_views"), expected.toJsonText());
    QCOMPARE(m_platform.requestCount(userPath()), 0); // the profile was there

    // A second flag is its own tour; the first stays seen.
    QVERIFY(check("seenWalletPageTour"));
    QVERIFY(!check("seenWalletPageTour"));
    QVERIFY(!check("seenHomePageTour"));
    QCOMPARE(storedRecord(), recordWith({"seenHomePageTour", "seenWalletPageTour"}));
    // Five checks were made, but only the two that answered true had something new to post, hence
    // two requests.
    QVERIFY(m_platform.waitForRequest(tourPath(), 2));
    QTRY_COMPARE(m_platform.requestCount(tourPath()), 2);
}

void TestAppTourUtils::profileRecordTakesOver()
{
    // A fresh installation: nothing stored, the platform knows the wallet tour was seen.
    const QJsonObject fromServer = recordWith({"seenWalletPageTour"});
    QCoro::waitFor(AppTourUtils::processAppTourDetailsFromProfileJSON(
        profileReply(fromServer).value("view").toObject()));
    QCOMPARE(storedRecord(), fromServer);
    // Puts the profile in the session, so the checks below work on the record just taken over and
    // need no profile request.
    UserSession::instance().setUserProfile(profileReply(fromServer).value("view"));

    // This installation never showed the wallet tour; the mark can only come from the platform's
    // record.
    QVERIFY(!check("seenWalletPageTour"));
    QVERIFY(check("seenDiscoverPageTour"));
    // The new mark is added to the record taken over, which keeps its wallet mark.
    QCOMPARE(storedRecord(), recordWith({"seenWalletPageTour", "seenDiscoverPageTour"}));
}

void TestAppTourUtils::profileRecordWithoutStartIsIgnored()
{
    // The record has a seen page but lacks the start flag. It is refused as a whole, so the home
    // page mark must not turn up in the fresh record expected below.
    QJsonObject broken = recordWith({"seenHomePageTour"});
    broken.remove("hasStartedAppTour");
    QCoro::waitFor(AppTourUtils::processAppTourDetailsFromProfileJSON(profileReply(broken).value("view").toObject()));
    // A fresh record is made in its place.
    QTRY_COMPARE(storedRecord(), recordWith({}));
    QCOMPARE(UserSession::instance().userDesktopAppPageTourViewsModel(), AppTourViewsTrackerModel::fromJSON(recordWith({})));
}

// The rows cover a loaded record that decides, a loaded profile without one, and a failed load. In
// the last two the tour is shown and the mark is kept.
void TestAppTourUtils::noProfileLoadsItOnceThenDecides_data()
{
    QTest::addColumn<ScriptedReply>("profile");
    QTest::addColumn<bool>("show");
    QTest::addColumn<QJsonObject>("finalRecord");

    QTest::newRow("profile says seen")
        << ScriptedReply::json(profileReply(recordWith({"seenHomePageTour"}))) << false
        << recordWith({"seenHomePageTour"});
    // The profile's own load makes a record too; the mark must survive it.
    QTest::newRow("profile without record")
        << ScriptedReply::json(profileReply(std::nullopt)) << true << recordWith({"seenHomePageTour"});
    // A failed load counts as "not seen": the tour is shown, and the mark is still stored locally.
    QTest::newRow("profile cannot be loaded")
        << ScriptedReply::json(QJsonObject{{"success", false}, {"message", "down"}}, 500) << true
        << recordWith({"seenHomePageTour"});
}

void TestAppTourUtils::noProfileLoadsItOnceThenDecides()
{
    QFETCH(ScriptedReply, profile);
    QFETCH(bool, show);
    QFETCH(QJsonObject, finalRecord);

    m_platform.on("GET", userPath(), profile);
    // No profile is in the session, so the check has to wait for the load before it answers. In
    // the first row false can only come from the reply.
    QCOMPARE(check("seenHomePageTour"), show);
    QCOMPARE(m_platform.requestCount(userPath()), 1);
    // What the profile load started without waiting runs to its end; the mark stays.
    StandardStorageService::waitForSaves();
    // Lets work still queued in the event loop finish. A late write by the profile load could
    // replace the mark, and comparing at once would miss that.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    QCOMPARE(storedRecord(), finalRecord);
    QCOMPARE(UserSession::instance().userDesktopAppPageTourViewsModel(), AppTourViewsTrackerModel::fromJSON(finalRecord));
    QVERIFY(!check("seenHomePageTour"));
    // Still one request after a second check, even in the row where the load failed: the stored
    // record is enough to answer.
    QCOMPARE(m_platform.requestCount(userPath()), 1);
}

void TestAppTourUtils::signedOutKeepsNothing()
{
    // Emptying the secure storage is what signs the user out in this test.
    QCoro::waitFor(SecureStorageService::clearAllData());
    QVERIFY(!QCoro::waitFor(AppTourUtils::getLatestAppTourViewTrackerModel()));
    // Signed out, the caller still gets a started record to work with, but it reaches neither the
    // session nor the preferences, as the next checks show.
    const auto created = QCoro::waitFor(AppTourUtils::createNewAppTourViewTrackerModelAndStore());
    QVERIFY(created);
    QCOMPARE(created->toJsonObject(), recordWith({}));
    QVERIFY(!UserSession::instance().userDesktopAppPageTourViewsModel());
    // Looks under the key that a missing keyword would give if it were written as the text "null".
    QVERIFY(storedRecord(AppTourUtils::formatAppTourSharedPreferencesKey("null")).isEmpty());
    QCoro::waitFor(AppTourUtils::saveLatestAppTourPageViewsToAPI());
    QCOMPARE(m_platform.requestCount(tourPath()), 0);
}

void TestAppTourUtils::targetFocus()
{
    // The size is fixed and pending frame work is run before anything that may depend on the
    // window is read.
    WindowMetrics::instance().setWindowSize(QSizeF(1280, 900));
    FrameScheduler::flush();
    QQuickItem target;
    target.setObjectName("homeSearchField");
    const AppTourTargetFocus focus = AppTourUtils::generateAppTourTargetFocus(
        Qt::AlignBottom | Qt::AlignRight, "Search songs here", &target, 120, Qt::AlignHCenter, Qt::AlignRight);
    QCOMPARE(focus.identify, "homeSearchField");
    QCOMPARE(focus.targetItem(), &target);
    QCOMPARE(focus.alignSkip, Qt::AlignBottom | Qt::AlignRight);
    QCOMPARE(focus.contentTop, 120.0);
    // Both sides are the page padding less 6. The padding is asked for here too, so the check
    // holds whatever value this window size gives.
    QCOMPARE(focus.contentLeft, GlobalConstants::pageLeftRightPadding() - 6);
    QCOMPARE(focus.contentRight, GlobalConstants::pageLeftRightPadding() - 6);
    QCOMPARE(focus.contentPadding, 20.0);
    QCOMPARE(focus.contentCrossAxisAlignment, Qt::AlignHCenter);
    QCOMPARE(focus.text, "Search songs here");
    QCOMPARE(focus.textStyle.fontFamily, "RocGrotesk");
    QCOMPARE(focus.textStyle.fontSize, 16.0);
    QCOMPARE(focus.textStyle.fontWeight, 300);
    QCOMPARE(focus.textAlign, Qt::AlignRight);
    QVERIFY(focus.enableOverlayTab && focus.enableTargetTab);

    // Without a target there is no object name to use, yet identify must not be empty. The two
    // alignments left out fall back to the left.
    const AppTourTargetFocus defaults = AppTourUtils::generateAppTourTargetFocus(Qt::AlignTop, "x", nullptr, 0);
    QCOMPARE(defaults.contentCrossAxisAlignment, Qt::AlignLeft);
    QCOMPARE(defaults.textAlign, Qt::AlignLeft);
    QVERIFY(!defaults.identify.isEmpty());
}

ONDRIX_TEST_MAIN(TestAppTourUtils)
#include "tst_app_tour_utils.moc"
