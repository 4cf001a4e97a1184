// The settings pages against the local platform: a refused save re-read or
// rolled back, both threshold boxes on one pause, their text sent as typed
// and a pending one dropped when the page closes, the password form's checks in their
// order and a change with the mailed code, an accepted deactivation or
// deletion always ending signed out, the referral link's code as it is and the
// support message's checks.
#include "common/notifiers/user_session.h"
#include "common/services/platform_config.h"
#include "common/utils/ui_timing.h"
#include "pages/settings/account_forms_models.h"
#include "pages/settings/notification_settings_model.h"
#include "pages/settings/settings_hub_models.h"
#include "support/api_test_support.h"
#include "support/media_test_support.h"
#include "support/onboarding_test_support.h"
#include "support/settings_routes.h"
#include "support/test_registry.h"
#include "support/qml_harness.h"
#include "support/quick_items.h"
#include "ff/window_metrics.h"

#include <QJsonObject>
#include <QQuickItem>
#include <QtTest>

using namespace ApiTestSupport;
using OnboardingTestSupport::ToastRecorder;

namespace {

// Tests count requests on these two paths and script replies to them, so both must match the paths
// the models use. A path that differs would leave the counts at 0.
const QString kSave = QStringLiteral("/api/v1/settings/save-privacy-and-notification-settings");
const QString kRead = QStringLiteral("/api/v1/settings/user-settings");

// Reads the session afresh at each call, so a QTRY_ macro around it sees a value that arrives
// later.
QJsonObject userSettings() { return UserSession::instance().settings().notifications; }

} // namespace

// The fixture joins three things: m_platform answers the models' requests, m_account is the state
// behind the standard routes, and m_toasts records what the user is told. A test acts on a model,
// waits for the request or toast that follows, then compares the field sent, the text shown and,
// where it matters, the account's own record. The session is shared by the models and outlives
// them, so init() rebuilds it for each test and data row; a test that needs the record loaded
// calls readRecord() first.
class TestSettingsModels : public QObject {
    Q_OBJECT
    FakePlatform m_platform;
    // Emptied in init(), so the exact counts in the tests start from 0.
    ToastRecorder m_toasts;
    // Replaced in init(). The standard routes reach it through a pointer, so a test sees here what
    // a request has changed.
    SettingsRoutes::Account m_account;
    std::unique_ptr<QmlHarness> m_harness;

    // The routes get a lookup that returns the member's address, not a copy: an accepted save
    // lands in m_account, where the tests check it. The lookup holds this, so it must not be
    // called after the fixture is gone.
    void serve()
    {
        SettingsRoutes::install(m_platform, [this](const RecordedRequest &) { return &m_account; });
    }
    // The record as the platform holds it, read into the session.
    void readRecord()
    {
        // The old record goes first, so that the wait below is met by a new read and not by what
        // the session held before.
        UserSession::instance().setUserSettings(QJsonValue::Null);
        NotificationSettingsScreenContentModel page;
        page.init(nullptr);
        // Both conditions matter: the tests go on to count requests and compare values, and a read
        // still under way could disturb them.
        QTRY_VERIFY(page.hasSettings() && !page.isLoading());
    }

private Q_SLOTS:
    // Runs once, ahead of all tests. The platform has to be up before init() resets the session
    // against it.
    void initTestCase()
    {
        QVERIFY(startPlatform(m_platform));
        m_harness = std::make_unique<QmlHarness>();
    }
    // Runs before each test and each data row. A test's own m_platform.on() comes later than
    // serve(), and its reply then stands in for the standard route on that path.
    void init()
    {
        resetSession(m_platform);
        MediaTestSupport::signInAs("101", "nova-lumen");
        m_account = SettingsRoutes::defaultAccount("nova@ondrix.test", "LumenDemo#1");
        serve();
        UserSession::instance().setUserSettings(QJsonValue::Null);
        // Shortens the interface's pauses so that the threshold tests need not wait them out at
        // full length.
        UiTiming::setScale(0.01);
        m_toasts.clear();
        m_harness->clearMessages();
    }
    // QtTest calls this after a failed test as well, so the shortened timing does not leak out of
    // a test that stops early.
    void cleanup() { UiTiming::setScale(1); }

    void switchSaveIsKeptOrUndone_data()
    {
        // shownAfter is false in both refused rows but for different reasons: with a working read
        // the platform's own false comes back, and with a failing one only the model's undo can
        // restore it.
        QTest::addColumn<bool>("platformTakesIt");
        QTest::addColumn<bool>("rereadWorks");
        QTest::addColumn<bool>("shownAfter");
        QTest::newRow("taken") << true << true << true;
        QTest::newRow("refused, record read again") << false << true << false;
        QTest::newRow("refused, read fails too: undone") << false << false << false;
    }
    void switchSaveIsKeptOrUndone()
    {
        QFETCH(bool, platformTakesIt);
        QFETCH(bool, rereadWorks);
        QFETCH(bool, shownAfter);
        readRecord();
        // The starting value has to be false, or switching to true would change nothing and the
        // refused rows could not show a return.
        QCOMPARE(userSettings().value("notify_play").toBool(), false);
        // This reply takes the place of the standard save route, so m_account stays untouched; the
        // last check of the test relies on that.
        if (!platformTakesIt)
            m_platform.on("POST", kSave, ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Not now"}}, 500));
        // Set only after readRecord(), which needs a working read.
        if (!rereadWorks)
            m_platform.on("GET", kRead, ScriptedReply::json(QJsonObject{{"success", false}}, 500));
        NotificationSettingsScreenContentModel page;
        // readRecord() has already used this path, so the later check compares with this count and
        // not with 0.
        const int reads = m_platform.requestCount(kRead);
        page.setSwitch("notify_play", true);
        // The change shows before the reply.
        QCOMPARE(page.switchValue("notify_play"), true);
        QVERIFY(m_platform.waitForRequest(kSave));
        // The read is repeated after a save in all three rows. In the "taken" row the switch
        // already shows true, so without this wait the row would pass without proving the second
        // read.
        QTRY_VERIFY(m_platform.requestCount(kRead) > reads);
        QTRY_COMPARE(page.switchValue("notify_play"), shownAfter);
        // The switch goes out as the form text "t", not as "true" or "1".
        QCOMPARE(m_platform.lastRequest(kSave).field("notify_play"), QStringLiteral("t"));
        if (!platformTakesIt) {
            QTRY_COMPARE(m_toasts.count(), 1);
            QCOMPARE(m_toasts.last().title, QStringLiteral("Oops"));
            QCOMPARE(m_toasts.last().message, QStringLiteral("Not now"));
        }
        // Looks at the platform's side: the switch on the page could be right while the stored
        // record is not.
        QCOMPARE(m_account.record.value("user_settings").toObject().value("notify_play").toBool(), platformTakesIt);
    }

    // Both boxes share one pause: each keystroke in either restarts it, and
    // only the box typed last is saved, its text as typed.
    void thresholdBoxesShareOnePause()
    {
        // The session is filled before the page is made, as the page is used here without init().
        readRecord();
        NotificationSettingsScreenContentModel page;
        // Unchanged and unchecked: what the box then shows.
        QCOMPARE(page.editThreshold("notify_fan_threshold", "4"), QStringLiteral("4"));
        // editThreshold() returns the text the box is to show. "4x" comes back whole: nothing is
        // filtered or corrected while typing.
        QCOMPARE(page.editThreshold("notify_fan_threshold", "4x"), QStringLiteral("4x"));
        QCOMPARE(page.thresholdText("notify_fan_threshold"), QStringLiteral("4x"));
        QCOMPARE(page.editThreshold("notify_play_threshold", "75"), QStringLiteral("75"));
        // Typing "75" in the other box has replaced the pending "4x", which is given up without a
        // save.
        QVERIFY(!page.hasPendingEdit("notify_fan_threshold"));
        QTRY_COMPARE(m_platform.requestCount(kSave), 1);
        // The edit stays pending until its save is over, so this waits for more than the request's
        // arrival.
        QTRY_VERIFY(!page.hasPendingEdit("notify_play_threshold"));
        QCOMPARE(m_platform.lastRequest(kSave).field("notify_play_threshold"), QStringLiteral("75"));
        // The field must be absent altogether. A save that carried both boxes would send the
        // abandoned "4x" too.
        QVERIFY(!m_platform.lastRequest(kSave).fieldNames().contains("notify_fan_threshold"));
        // Sent as the text "75", the value is a number again once it is back in the session's
        // record.
        QTRY_COMPARE(userSettings().value("notify_play_threshold").toInt(), 75);
        // A threshold that is accepted is saved silently, unlike a privacy choice, which brings a
        // "Success" toast.
        QCOMPARE(m_toasts.count(), 0);
        // A text that is no number goes to the platform as it stands, which refuses it.
        page.editThreshold("notify_fan_threshold", "-7.5");
        QTRY_COMPARE(m_platform.requestCount(kSave), 2);
        QCOMPARE(m_platform.lastRequest(kSave).field("notify_fan_threshold"), QStringLiteral("-7.5"));
        // The count was 0 just above, so this one toast belongs to the refusal of "-7.5".
        QTRY_COMPARE(m_toasts.count(), 1);
    }

    // A threshold still in its pause when the page closes is not saved: a
    // later page's edit, paused as long and started after it, is the only save.
    void pendingEditIsDroppedWhenThePageCloses()
    {
        readRecord();
        {
            NotificationSettingsScreenContentModel page;
            page.init(nullptr);
            page.editThreshold("notify_fan_threshold", "30");
            QVERIFY(page.hasPendingEdit("notify_fan_threshold"));
            // Called while the page still exists, so the check after it proves that dispose()
            // itself drops the edit, not the destructor.
            page.dispose();
            QVERIFY(!page.hasPendingEdit("notify_fan_threshold"));
        }
        QCOMPARE(m_platform.requestCount(kSave), 0);
        NotificationSettingsScreenContentModel later;
        // This edit serves as the clock: once its own save has arrived, the time for the older
        // "30" has passed as well.
        later.editThreshold("notify_play_threshold", "12");
        QVERIFY(m_platform.waitForRequest(kSave));
        QTRY_VERIFY(!later.hasPendingEdit("notify_play_threshold"));
        // Had the "30" survived, its pause would have ended first and the count would be 2.
        QCOMPARE(m_platform.requestCount(kSave), 1);
        QCOMPARE(m_platform.lastRequest(kSave).field("notify_play_threshold"), QStringLiteral("12"));
        QVERIFY(!m_platform.lastRequest(kSave).fieldNames().contains("notify_fan_threshold"));
    }

    // Clearing the box is an edit like any other until the pause ends. Then the toast appears and
    // the typed "" gives way to 10, the value in the default account.
    void emptyThresholdIsRefusedAndReread()
    {
        readRecord();
        NotificationSettingsScreenContentModel page;
        page.editThreshold("notify_fan_threshold", "");
        QTRY_COMPARE(m_toasts.count(), 1);
        QCOMPARE(m_toasts.last().message, QStringLiteral("Please enter a whole number"));
        // The platform's value is back in the box.
        QTRY_COMPARE(page.thresholdText("notify_fan_threshold"), QStringLiteral("10"));
    }

    // In the record an option is a flag, with true for "Private" and false for "Public". The test
    // takes one choice that is accepted and then one that is refused.
    void privacyChoiceRefusedIsReread()
    {
        readRecord();
        PrivacySettingsScreenContentModel page;
        QCOMPARE(page.options().size(), 2);
        const PrivacyOptionRow first = page.options().at(0);
        QCOMPARE(first.key, QStringLiteral("profile"));
        QCOMPARE(first.title, QStringLiteral("Profile"));
        QCOMPARE(first.current, QStringLiteral("Public"));
        // The row changes at once, before any reply; the toast comes later.
        page.updatePrivacySetting("profile", "Private");
        QCOMPARE(page.options().at(0).current, QStringLiteral("Private"));
        QTRY_COMPARE(m_toasts.count(), 1);
        QCOMPARE(m_toasts.last().title, QStringLiteral("Success"));
        QCOMPARE(m_platform.lastRequest(kSave).field("profile_privacy"), QStringLiteral("Private"));
        QVERIFY(m_account.record.value("privacy_options").toObject().value("profile").toBool());

        // Scripted only now, as the first choice had to go through the standard route and reach
        // m_account.
        m_platform.on("POST", kSave, ScriptedReply::json(QJsonObject{{"success", false}, {"message", "No"}}, 500));
        page.updatePrivacySetting("wallet", "Public");
        QTRY_COMPARE(m_toasts.count(), 2);
        QCOMPARE(m_toasts.last().title, QStringLiteral("Oops"));
        // The wallet starts as "Private" in the default account. The refused "Public" must
        // therefore give way to the value read again.
        QTRY_COMPARE(page.options().at(1).current, QStringLiteral("Private"));
    }

    // The options come in the order of the platform's text, not sorted by
    // name, and a choice keeps every row where it was.
    void privacyOptionsKeepThePlatformsOrder()
    {
        // Written as raw text because QJsonObject keeps its keys sorted: built that way, the reply
        // would list activity, profile, wallet and the test could not tell the platform's order
        // from a sorted one.
        const QByteArray text = "{\"success\": true, \"user_settings\": {}, \"profile\": {},"
                                " \"privacy_options\": {\"wallet\": true, \"profile\": false, \"activity\": false}}";
        m_platform.on("GET", kRead, ScriptedReply::text(text, 200, "application/json"));
        m_platform.on("POST", kSave, ScriptedReply::json(QJsonObject{{"success", true}, {"message", "Saved"}}));
        UserSession::instance().setUserSettings(QJsonValue::Null);
        PrivacySettingsScreenContentModel page;
        page.init(nullptr);
        // A lambda, so that QTRY_COMPARE asks the page again on each try.
        auto keys = [&page] {
            QStringList out;
            for (const PrivacyOptionRow &row : page.options())
                out.append(row.key);
            return out;
        };
        // The list stands in parentheses because the preprocessor would take the commas inside the
        // braces as separators between macro arguments.
        QTRY_COMPARE(keys(), (QStringList{"wallet", "profile", "activity"}));
        QCOMPARE(page.options().at(0).current, QStringLiteral("Private"));
        QCOMPARE(page.options().at(2).title, QStringLiteral("Activity"));
        page.updatePrivacySetting("activity", "Private");
        QCOMPARE(keys(), (QStringList{"wallet", "profile", "activity"}));
        // Compared without a wait. The scripted read goes on saying false for activity, so this is
        // the choice as shown before any later answer.
        QCOMPARE(page.options().at(2).current, QStringLiteral("Private"));
        QTRY_COMPARE(m_toasts.count(), 1);
        QCOMPARE(m_toasts.last().title, QStringLiteral("Success"));
        // Read again after the save: still the platform's order.
        QCOMPARE(keys(), (QStringList{"wallet", "profile", "activity"}));
    }

    // The page's first read leaves before the user's choice and answers
    // last, with the record as it was: the choice stays shown.
    void lateReadKeepsANewerChoice()
    {
        // Filled through the standard route before the scripted one is set, so this read is not
        // part of the count below.
        readRecord();
        // A copy by value: the save changes m_account.record later, while the late reply must
        // still carry the old flags.
        const QJsonObject before = m_account.record;
        int reads = 0;
        // Read 1 answers with the old record and is held back; read 2, the one after the save,
        // answers at once with the new one. The replies thus arrive in the reverse order of the
        // requests.
        m_platform.on("GET", kRead, [&](const RecordedRequest &) {
            QJsonObject body = ++reads == 1 ? before : m_account.record;
            body.insert("success", true);
            ScriptedReply reply = ScriptedReply::json(body);
            if (reads == 1)
                reply.held();
            return reply;
        });
        PrivacySettingsScreenContentModel page;
        page.init(nullptr);
        // The first read must have reached the platform before the choice is made, or the save's
        // own read could be taken for number 1 and be held instead.
        QVERIFY(m_platform.waitForRequest(kRead));
        page.updatePrivacySetting("profile", "Private");
        QTRY_COMPARE(m_toasts.count(), 1);
        QCOMPARE(m_toasts.last().title, QStringLiteral("Success"));
        // Needs no wait: by the time the success toast is shown, the read after the save has been
        // asked for.
        QCOMPARE(reads, 2);
        // Lets the old record, with profile still false, arrive last. Applied as it is, it would
        // turn the row back to "Public".
        m_platform.releaseHeld();
        // Loading ends only when the held read is dealt with, so the check after it sees the page
        // with both answers in.
        QTRY_VERIFY(!page.isLoading());
        QCOMPARE(page.options().at(0).current, QStringLiteral("Private"));
        QVERIFY(m_account.record.value("privacy_options").toObject().value("profile").toBool());
    }

    // Several rows break more than one rule, and the expected message shows which is tested first.
    // "1234567" against "7654321" is both too short, at 7 characters, and a mismatch: the length
    // is reported. An empty message means that the form passes.
    void passwordChecksInOrder_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("all empty") << "" << "" << "" << "" << "Please enter current password";
        QTest::newRow("new empty") << "a" << "" << "" << "" << "Please enter new password";
        QTest::newRow("confirmation before length") << "a" << "short" << "" << "" << "Please confirm new password";
        QTest::newRow("length before mismatch") << "a" << "1234567" << "7654321" << "" << "New password should be at least 8 characters";
        QTest::newRow("mismatch") << "a" << "12345678" << "12345679" << "" << "Passwords do not match";
        QTest::newRow("case counts") << "a" << "Password1" << "password1" << "1" << "Passwords do not match";
        QTest::newRow("code of spaces") << "a" << "12345678" << "12345678" << "   " << "Please enter email verification code";
        // Passwords are not trimmed: one space counts as a current password and eight spaces reach
        // the minimum length. The code is treated otherwise, as the row above shows.
        QTest::newRow("spaces are a password") << " " << "        " << "        " << "1" << "";
    }
    void passwordChecksInOrder()
    {
        QFETCH(QString, message);
        QFETCH(QString, current);
        QFETCH(QString, next);
        QFETCH(QString, confirm);
        QFETCH(QString, code);
        // check() is static and returns its answer directly, so these rows need neither a form nor
        // a reply from the platform.
        const std::optional<QString> failure = ChangePasswordScreenContentModel::check(current, next, confirm, code);
        // No failure becomes an empty string, which equals the "" of the passing row.
        QCOMPARE(failure.value_or(QString()), message);
    }

    // The form has no address field, so the code goes to the email in the record; hence
    // readRecord() comes first. A refused change then keeps what was typed, and an accepted one
    // clears it.
    void passwordChangesWithTheMailedCode()
    {
        readRecord();
        ChangePasswordScreenContentModel form;
        form.sendVerificationCode();
        QTRY_COMPARE(m_toasts.count(), 1);
        QCOMPARE(m_toasts.last().title, QStringLiteral("Success"));
        QCOMPARE(m_platform.lastRequest("/api/v1/password/send-recovery-code").field("email"),
                 QStringLiteral("nova@ondrix.test"));
        // Asking for a code must not carry the session's token, though the user is signed in:
        // either the header is missing or it reads "None".
        QVERIFY(!m_platform.lastRequest("/api/v1/password/send-recovery-code").hasHeader("Authorization")
                || m_platform.lastRequest("/api/v1/password/send-recovery-code").header("Authorization") == "None");

        // The spaces around the code are deliberate. The code is trimmed before it is sent, as the
        // comparison after the accepted change shows.
        form.setFields("wrong", "NewLumen#22", "NewLumen#22", " " + SettingsRoutes::kMailedCode + " ");
        form.submit();
        QTRY_COMPARE(m_toasts.count(), 2);
        QCOMPARE(m_toasts.last().message, QStringLiteral("Current password is incorrect"));
        QCOMPARE(form.currentPassword(), QStringLiteral("wrong"));

        form.setFields("LumenDemo#1", "NewLumen#22", "NewLumen#22", " " + SettingsRoutes::kMailedCode + " ");
        form.submit();
        QTRY_COMPARE(m_toasts.count(), 3);
        QCOMPARE(m_toasts.last().title, QStringLiteral("Success"));
        // The toast carries its full 6000 ms, whatever the timing scale set in init().
        QCOMPARE(m_toasts.last().durationMs, 6000);
        QCOMPARE(m_platform.lastRequest("/api/v1/settings/change-password").field("code"), SettingsRoutes::kMailedCode);
        QVERIFY(form.currentPassword().isEmpty() && form.verificationCode().isEmpty());
        // Confirms that the platform's account took the new password, beyond the form being
        // cleared.
        QVERIFY(m_account.checkPassword("NewLumen#22"));
    }

    // The platform's logoutUser flag decides, not the kind of action. In these rows only true
    // leads to a logout; false and a missing flag both give 0.
    void closingTheAccountSignsOutWhenThePlatformSays_data()
    {
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<QJsonValue>("logoutFlag");
        QTest::addColumn<int>("logouts");
        QTest::newRow("deactivate, platform asks") << false << QJsonValue(true) << 1;
        QTest::newRow("delete, platform asks") << true << QJsonValue(true) << 1;
        QTest::newRow("deactivate, platform does not ask") << false << QJsonValue(false) << 0;
        QTest::newRow("delete, platform does not ask") << true << QJsonValue(false) << 0;
        QTest::newRow("delete, no flag") << true << QJsonValue(QJsonValue::Undefined) << 0;
    }
    void closingTheAccountSignsOutWhenThePlatformSays()
    {
        QFETCH(bool, deleting);
        QFETCH(QJsonValue, logoutFlag);
        QFETCH(int, logouts);
        const QString path = deleting ? "/api/v1/settings/delete-account" : "/api/v1/settings/deactivate-account";
        QJsonObject reply{{"success", true}, {"message", "Done"}};
        // Undefined stands for a reply without the field, so nothing is inserted for that row.
        if (!logoutFlag.isUndefined())
            reply.insert("logoutUser", logoutFlag);
        m_platform.on("POST", path, ScriptedReply::json(reply));
        DeactivateAccountScreenContentModel page;
        int loggedOut = 0;
        // Counts the calls in place of a real logout, so the session stays as it is for the checks
        // below.
        page.setLogout([&loggedOut]() -> QCoro::Task<void> {
            ++loggedOut;
            co_return;
        });
        QStringList asked;
        // Stands in for the confirmation sheet and agrees at once. Awaiting onConfirm() keeps
        // run() going until the request is over, so the checks below need no waits. The parameters
        // are taken by value, as a coroutine's frame keeps its own copies of those across a
        // suspension.
        page.setConfirm([&asked](QString title, QString label, std::function<QCoro::Task<void>()> onConfirm)
                            -> QCoro::Task<void> {
            asked << title << label;
            co_await onConfirm();
        });
        page.setPassword("  spaced  ");
        await(page.run(deleting ? DeactivateAccountScreenContentModel::Action::Delete
                                : DeactivateAccountScreenContentModel::Action::Deactivate,
                       nullptr));
        const QStringList expected = deleting ? QStringList{"Delete Account?", "Delete Account"}
                                              : QStringList{"Deactivate Account?", "Deactivate Account"};
        QCOMPARE(asked, expected);
        // The password arrives with its outer spaces: they may be part of it.
        QCOMPARE(m_platform.lastRequest(path).field("password"), QStringLiteral("  spaced  "));
        QCOMPARE(loggedOut, logouts);
        // The success toast either way; without a logout the password stays.
        QCOMPARE(m_toasts.last().title, QStringLiteral("Success"));
        QCOMPARE(m_toasts.last().message, QStringLiteral("Done"));
        if (!logouts)
            QCOMPARE(page.password(), QStringLiteral("  spaced  "));
    }

    // A form left while its confirmation is open still sends the password
    // typed, and forgets it once the confirmation is over.
    void aFormLeftDuringItsConfirmationSendsThenForgets()
    {
        // logoutUser is false on purpose. Such a reply alone leaves the password in place, so its
        // clearing here must come from the form having been left.
        m_platform.on("POST", "/api/v1/settings/deactivate-account",
                      ScriptedReply::json(QJsonObject{{"success", true}, {"message", "Done"}, {"logoutUser", false}}));
        DeactivateAccountScreenContentModel page;
        QSignalSpy fields(&page, &DeactivateAccountScreenContentModel::fieldsChanged);
        // Hides the form before confirming, which is the order under test: clearing the password
        // right at setShown(false) would send an empty one.
        page.setConfirm([&page](QString, QString, std::function<QCoro::Task<void>()> onConfirm) -> QCoro::Task<void> {
            page.setShown(false);
            co_await onConfirm();
        });
        page.setPassword("LumenDemo#1");
        page.setProperty("passwordVisible", true);
        await(page.run(DeactivateAccountScreenContentModel::Action::Deactivate, nullptr));
        QCOMPARE(m_platform.lastRequest("/api/v1/settings/deactivate-account").field("password"), QStringLiteral("LumenDemo#1"));
        QVERIFY(page.password().isEmpty());
        QVERIFY(!page.property("passwordVisible").toBool());
        // The fields must also announce their change, or bound controls would go on showing the
        // old text.
        QVERIFY(!fields.isEmpty());
        // Shown again, typed again: kept while shown.
        page.setShown(true);
        page.setPassword("again");
        // A repeated setShown(true) must not count as a new opening and clear what was typed.
        page.setShown(true);
        QCOMPARE(page.password(), QStringLiteral("again"));
    }

    // Three attempts on one page, each getting further than the last: stopped by the empty field,
    // turned down at the sheet, refused by the platform. None may log out, close the account or
    // clear the typed password.
    void refusedOrUnconfirmedCloseKeepsTheSession()
    {
        DeactivateAccountScreenContentModel page;
        int logouts = 0;
        page.setLogout([&logouts]() -> QCoro::Task<void> {
            ++logouts;
            co_return;
        });
        // Captured by reference, so setting it to true later changes the answer of the sheet
        // already installed.
        bool confirmSheet = false;
        page.setConfirm([&confirmSheet](QString, QString, std::function<QCoro::Task<void>()> onConfirm)
                            -> QCoro::Task<void> {
            if (confirmSheet)
                co_await onConfirm();
        });
        // Empty password: no sheet, no request.
        await(page.run(DeactivateAccountScreenContentModel::Action::Delete, nullptr));
        QCOMPARE(m_toasts.last().message, QStringLiteral("Please enter your password"));
        // "Not now".
        page.setPassword("LumenDemo#1");
        await(page.run(DeactivateAccountScreenContentModel::Action::Delete, nullptr));
        // Covers both attempts so far, the empty password and the declined sheet.
        QCOMPARE(m_platform.requestCount("/api/v1/settings/delete-account"), 0);
        // A wrong password.
        confirmSheet = true;
        page.setPassword("nope");
        await(page.run(DeactivateAccountScreenContentModel::Action::Delete, nullptr));
        QCOMPARE(m_toasts.last().title, QStringLiteral("Oops"));
        QCOMPARE(m_toasts.last().message, QStringLiteral("Incorrect password"));
        QCOMPARE(logouts, 0);
        QVERIFY(!m_account.closed);
        QCOMPARE(page.password(), QStringLiteral("nope"));
    }

    // The link is the origin, "/join?referral=" and the code as it stands.
    void referralLinkHoldsTheCodeAsItIs_data()
    {
        // The tail is given without the origin, which comes from the configuration and is put in
        // front when comparing.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("tail");
        QTest::newRow("plain") << "NOVA1234" << "/join?referral=NOVA1234";
        // "&", "=" and the space must come through unescaped; percent-encoding would give
        // "a%26b%3Dc%20d".
        QTest::newRow("query characters") << "a&b=c d" << "/join?referral=a&b=c d";
        QTest::newRow("empty") << "" << "/join?referral=";
    }
    void referralLinkHoldsTheCodeAsItIs()
    {
        QFETCH(QString, tail);
        QFETCH(QString, code);
        QCOMPARE(ReferralLinkDropupModel::linkFor(code), PlatformConfig::origin() + tail);
    }

    // The sheet takes its settings from the session without a read of its own, so readRecord() has
    // to come first. The default account has no code yet, which leaves one to generate.
    void referralCodeIsGenerated()
    {
        readRecord();
        ReferralLinkDropupModel sheet;
        QVERIFY(sheet.hasSettings() && !sheet.hasCode());
        sheet.generate();
        QTRY_VERIFY(sheet.hasCode());
        QVERIFY(sheet.link().endsWith("/join?referral=" + sheet.code()));
        QCOMPARE(m_toasts.toasts().first().title, QStringLiteral("Success"));
    }

    // The first failing field decides the toast: name, then email, then message. A missing entry
    // gives an "info" toast, a malformed address an "error" one.
    void supportMessageChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("toast");
        QTest::newRow("all empty") << "" << "" << "" << "info" << "Please enter your name";
        QTest::newRow("spaces are empty") << "  " << "a@b.co" << "hi" << "info" << "Please enter your name";
        QTest::newRow("no address") << "Nova" << " " << "hi" << "info" << "Please enter your email";
        QTest::newRow("bad address") << "Nova" << "nova@" << "hi" << "error" << "Invalid email";
        QTest::newRow("no message") << "Nova" << "nova@ondrix.test" << " " << "info" << "Please enter message";
        // Name and message are typed with outer spaces and must arrive as "Nova" and "Help".
        QTest::newRow("sent") << " Nova " << "nova@ondrix.test" << " Help " << "success"
                              << "Thank you, we will get back to you soon";
    }
    void supportMessageChecks()
    {
        QFETCH(QString, kind);
        CustomerSupportDropupModel sheet;
        QFETCH(QString, name);
        QFETCH(QString, email);
        QFETCH(QString, message);
        sheet.setFields(name, email, message);
        // submit() returns true only in the "sent" row. A failed check gives false together with
        // its toast.
        const bool sent = await(sheet.submit());
        QCOMPARE(sent, kind == "success");
        QCOMPARE(m_toasts.last().kind, kind);
        QFETCH(QString, toast);
        QCOMPARE(m_toasts.last().message, toast);
        if (sent) {
            QCOMPARE(m_platform.lastRequest("/lead-message").field("name"), QStringLiteral("Nova"));
            // Comparing the whole list also proves that the message was stored once; init() gives
            // each row a new account.
            QCOMPARE(m_account.supportMessages, QStringList{"Help"});
        } else {
            // The checks come before the request, so a refused form sends nothing.
            QCOMPARE(m_platform.requestCount("/lead-message"), 0);
        }
    }
};

// The class with Q_OBJECT is defined in this .cpp file, so moc's output is included below, after
// the definition it depends on.
ONDRIX_TEST_MAIN(TestSettingsModels)
#include "tst_settings_models.moc"
