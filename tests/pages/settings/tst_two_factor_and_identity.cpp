// Two-factor protection and identity verification against the local
// platform: an authenticator device set up from the QR code as an app reads
// it, with the code the platform checks; repeated taps sending one request;
// the copied secret leaving the clipboard; the transfer switch changed by the
// mailed code; the level-2 checks in order, the number always sent as E.164
// and verified again after an edit; the level-3 page opened with a fresh,
// encoded token under a title that hides it.
#include "common/notifiers/user_session.h"
#include "common/services/endpoints.h"
#include "common/utils/qr_code.h"
#include "common/utils/ui_timing.h"
#include "pages/settings/kyc_models.h"
#include "pages/settings/security_settings_model.h"
#include "pages/settings/two_factor_setup_model.h"
#include "ff/frame_scheduler.h"
#include "support/api_test_support.h"
#include "support/media_test_support.h"
#include "support/onboarding_test_support.h"
#include "support/settings_routes.h"
#include "support/test_registry.h"
#include "support/totp.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>
#include <QtTest>

using namespace ApiTestSupport;
using OnboardingTestSupport::ToastRecorder;

namespace {

// These paths serve two uses: finding or counting recorded requests through lastRequest() and
// requestCount(), and replacing a reply through on(). A path that differs from the one the page
// calls would count zero, so the checks expecting 0 depend on the spelling here.
const QString kInitiate = QStringLiteral("/api/v1/settings/two-factor/setup/initiate");
const QString kConfirm = QStringLiteral("/api/v1/settings/two-factor/setup/confirm");
const QString kSendPhone = QStringLiteral("/api/v1/send-otp-to-phone-number");
const QString kVerifyPhone = QStringLiteral("/api/v1/verify-otp");
const QString kKyc = QStringLiteral("/api/v1/kyc");

// The secret an authenticator app takes from the scanned key URI.
QString secretOf(const QString &uri) { return QUrlQuery(QUrl(uri)).queryItemValue("secret"); }

// The baseline for the level-2 slots: it passes validation as it stands, so a slot that spoils one
// field gets the error of that field alone. The blanks around the names and inside the number are
// deliberate, because the checked result must hold "Nova", "Iris" and "+12423591234".
KycLevel2Form filledForm()
{
    KycLevel2Form form;
    form.firstName = " Nova ";
    form.middleName = " Iris ";
    form.lastName = "Lumen";
    form.dateOfBirth = QDate(1994, 3, 7);
    form.nationality = "Bahamian";
    form.country = "Bahamas";
    form.stateRegion = "New Providence";
    form.city = "Nassau";
    form.address = "1 Bay Street";
    form.postalCode = "N-1234";
    form.phone = "242 359 1234";
    // The country decides how the digits are read: 242 359 1234 is valid under BS, while the same
    // digits under GB are refused in levelTwoChecksInOrder().
    form.phoneCountry = "BS";
    return form;
}

} // namespace

// The slots drive page models directly, without any QML. They call await() when a result must be
// in place for the next check, and QTRY_ macros for work a page starts on its own or for a task
// that was not awaited. What the platform ended up storing is read from m_account.
class TestTwoFactorAndIdentity : public QObject {
    Q_OBJECT
    FakePlatform m_platform;
    // Emptied before each slot and data row, so count() covers one run only;
    // levelThreeWithoutAToken() relies on that to tell no toast from one.
    ToastRecorder m_toasts;
    // The account behind the installed routes. They get its address, so it has to outlive them and
    // is a member. Slots use it both ways: they seed kyc before a page reads it, and look at
    // devices, transferTwoFactor and providerTokens after a request.
    SettingsRoutes::Account m_account;

private Q_SLOTS:
    // Runs once for the whole class, so state left on the platform by one slot would reach the
    // next without the reset in init().
    void initTestCase() { QVERIFY(startPlatform(m_platform)); }
    void init()
    {
        // Qt calls init() before each slot and again before each data row, so rows cannot build on
        // one another. The sign-in follows the reset because the pages need a signed-in user when
        // the slot begins.
        resetSession(m_platform);
        MediaTestSupport::signInAs("101", "nova-lumen");
        m_account = SettingsRoutes::defaultAccount("nova@ondrix.test", "LumenDemo#1");
        // The handler returns the member itself and not a copy, so a kyc value inserted later in a
        // slot is served by the next request.
        SettingsRoutes::install(m_platform, [this](const RecordedRequest &) { return &m_account; });
        // No identity data may remain from an earlier slot: levelTwoFlowWithThePhoneCode() expects
        // its page to fetch the data because none is held.
        UserSession::instance().setUserKYCData(QJsonValue::Null);
        m_toasts.clear();
    }
    // Qt runs cleanup() even when a failed check leaves the slot early, so the shortened delays of
    // copiedSecretLeavesTheClipboard() cannot leak into later slots.
    void cleanup() { UiTiming::setScale(1); }

    // One page model goes through the whole life of a device: empty list, setup, wrong code, right
    // code, listed, deleted. The steps build on each other, since the confirmation needs the
    // secret of the setup started before it.
    void authenticatorRoundTrip()
    {
        TwoFactorAuthenticationSetupScreenModel page;
        page.init(nullptr);
        FrameScheduler::flush();
        QTRY_VERIFY(!page.isLoadingDevices());
        QVERIFY(page.devices().isEmpty());

        // The padded name checks trimming on the way out: the request, and later the listed
        // device, carry "Laptop".
        page.setDeviceName("  Laptop  ");
        await(page.initiateTOTPSetup());
        QVERIFY(page.isSetupInProgress());
        QCOMPARE(m_platform.lastRequest(kInitiate).field("name"), QStringLiteral("Laptop"));
        // The app scans the QR code drawn of the key URI.
        const std::optional<QString> scanned = QrCode::decode(QrCode::render(page.otpauthUrl(), 250));
        // decode() yields an empty optional when it reads nothing, so this check must come before
        // the value is dereferenced below.
        QVERIFY(scanned);
        QCOMPARE(*scanned, page.otpauthUrl());
        const QString secret = secretOf(*scanned);
        // The secret shown for typing by hand and the one inside the key URI must be the same, or
        // the two ways of adding the device would produce different codes.
        QCOMPARE(secret, page.totpSecret());

        // A wrong code keeps the setup open for another try.
        const QString right = Totp::code(secret, QDateTime::currentSecsSinceEpoch());
        // The right code can happen to be 000000; then 111111 is sent, so this attempt is wrong in
        // either case.
        page.setTotpCode(right == "000000" ? "111111" : "000000");
        await(page.confirmTOTPSetup());
        QVERIFY(page.isSetupInProgress());
        QCOMPARE(m_toasts.last().message, QStringLiteral("Invalid code. Please try again"));

        // The code is computed again because it depends on the current time and the earlier one
        // may have expired. The added spaces show that a pasted code is trimmed before it is
        // checked.
        page.setTotpCode(" " + Totp::code(secret, QDateTime::currentSecsSinceEpoch()) + " ");
        await(page.confirmTOTPSetup());
        QVERIFY(!page.isSetupInProgress());
        // Success wipes the secret, the URI and the typed code from the model, so the page holds
        // no key material once the setup is over.
        QVERIFY(page.totpSecret().isEmpty() && page.otpauthUrl().isEmpty() && page.totpCode().isEmpty());
        // Still one initiate request: the second try used the same secret and did not start a new
        // setup.
        QCOMPARE(m_platform.requestCount(kInitiate), 1);
        QCOMPARE(m_toasts.last().title, QStringLiteral("Success"));
        // The device list is refreshed separately from the confirmation, so its new size is waited
        // for.
        QTRY_COMPARE(page.devices().size(), 1);
        QCOMPARE(page.devices().first().name, QStringLiteral("Laptop"));
        QVERIFY(!page.devices().first().createdText().isEmpty());
        // Confirming the setup does not count as a use: the device has a creation text but no
        // last-used text.
        QVERIFY(page.devices().first().lastUsedText().isEmpty());

        await(page.deleteTOTPDevice(page.devices().first().id));
        // Both conditions are needed, as an empty list alone could be seen while a reload is still
        // running. The account is checked afterwards to show that the device is gone on the
        // platform too.
        QTRY_VERIFY(page.devices().isEmpty() && !page.isLoadingDevices());
        QVERIFY(m_account.devices.isEmpty());
    }

    void repeatedTapsSendOneRequest()
    {
        // The held reply keeps the first request open until releaseHeld(). Answered at once, the
        // later taps might come after the setup had finished and prove nothing about taps during
        // the wait.
        m_platform.on("POST", kInitiate, ScriptedReply::json(QJsonObject{{"success", true}, {"secret", "JBFHX9CSUMMI2IFV"},
                                                                        {"otpauth_url", "otpauth://totp/x?secret=JBFHX9CSUMMI2IFV"},
                                                                        {"device_id", 9}}).held());
        TwoFactorAuthenticationSetupScreenModel page;
        // The tasks are not awaited, because the reply is held and the first could not finish. The
        // second tap follows with no event loop in between, so the model has to mark itself busy
        // before its first wait. The third tap comes once the platform is known to hold the
        // request.
        page.initiateTOTPSetup();
        page.initiateTOTPSetup();
        QVERIFY(m_platform.waitForHeld(1));
        QVERIFY(page.isBusy());
        page.initiateTOTPSetup();
        m_platform.releaseHeld();
        QTRY_VERIFY(page.isSetupInProgress());
        // Three taps, one request. The count is read after the release, when a queued second
        // request would have had its chance to leave.
        QCOMPARE(m_platform.requestCount(kInitiate), 1);
        // An empty code is refused before any request.
        page.setTotpCode("   ");
        await(page.confirmTOTPSetup());
        QCOMPARE(m_toasts.last().message, QStringLiteral("Please enter code from your authenticator app"));
        // Three blanks count as no code, so the confirm endpoint is not reached although a setup
        // is open.
        QCOMPARE(m_platform.requestCount(kConfirm), 0);
    }

    void copiedSecretLeavesTheClipboard_data()
    {
        QTest::addColumn<bool>("copiedSomethingElse");
        QTest::newRow("secret still there") << false;
        QTest::newRow("user copied something else") << true;
    }
    // The secret may only be removed while it is still what the clipboard holds. Left alone, the
    // clipboard ends up empty; with "grocery list" copied meanwhile, that text has to survive.
    void copiedSecretLeavesTheClipboard()
    {
        QFETCH(bool, copiedSomethingElse);
        QClipboard *clipboard = QGuiApplication::clipboard();
        TwoFactorAuthenticationSetupScreenModel page;
        await(page.initiateTOTPSetup());
        QVERIFY(!page.totpSecret().isEmpty());
        // The scale is set before copySecret(), so that the delay started there is the short one:
        // at 0.001 a wait of 10 seconds would take 10 ms.
        UiTiming::setScale(0.001);
        page.copySecret();
        // Read straight after the copy, before the event loop can run the removal.
        QCOMPARE(clipboard->text(), page.totpSecret());
        QCOMPARE(m_toasts.last().message, QStringLiteral("2FA secret copied to clipboard"));
        if (copiedSomethingElse) {
            clipboard->setText("grocery list");
        }
        QTRY_VERIFY(clipboard->text() != page.totpSecret());
        QCOMPARE(clipboard->text(), copiedSomethingElse ? QStringLiteral("grocery list") : QString());
    }

    void transferSwitchChangesWithTheMailedCode()
    {
        SecuritySettingsScreenContentModel page;
        page.init(nullptr);
        // init() only starts the read of the status, so the first value is waited for.
        QTRY_COMPARE(page.twoFactorStatus(), QStringLiteral("Disabled"));
        QCOMPARE(page.verifyButtonText(), QStringLiteral("Enable 2FA"));
        await(page.send2FACode());
        QVERIFY(page.showCodeInput());
        // Blanks alone are answered with the page's own message, and the code input can still be
        // used for the real code below.
        page.setEmailCode("   ");
        await(page.verify2FACode());
        QCOMPARE(m_toasts.last().message, QStringLiteral("Please enter email code"));
        page.setEmailCode(" " + SettingsRoutes::kMailedCode + " ");
        await(page.verify2FACode());
        QVERIFY(!page.showCodeInput());
        // The mailed code was typed with a space on both sides; the request must carry it without
        // them.
        QCOMPARE(m_platform.lastRequest("/api/v1/settings/verify-two-factor-code").field("code"),
                 SettingsRoutes::kMailedCode);
        // The new status and the account's own flag are both checked, so a label that changed
        // without the platform would not pass.
        QTRY_COMPARE(page.twoFactorStatus(), QStringLiteral("Enabled"));
        QVERIFY(m_account.transferTwoFactor);
        QCOMPARE(page.verifyButtonText(), QStringLiteral("Disable 2FA"));
    }

    // The identity level's row as the data says; -1 and "-" leave a key out.
    void levelRows_data()
    {
        // The columns are the two inputs, then the expected status line, whether a redo is offered
        // and whether the row leads to a page.
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("redo");
        QTest::addColumn<bool>("opens");
        // Level 3 outranks the status: REQUESTED reads "Verified" here but "Awaiting Approval" at
        // level 2. The row does not open at this level, yet it still offers the redo.
        QTest::newRow("verified while requested") << 3 << "REQUESTED" << "Verified" << true << false;
        QTest::newRow("not requested") << 1 << "NOTREQUESTED" << "" << false << true;
        QTest::newRow("awaiting") << 2 << "REQUESTED" << "Awaiting Approval" << false << true;
        // "Verified" does not close the row by itself. With APPROVED at level 1 it still opens; in
        // this table only levels 3 and 4 keep it shut.
        QTest::newRow("approved below 3") << 1 << "APPROVED" << "Verified" << false << true;
        QTest::newRow("rejected") << 2 << "REJECTED" << "Rejected" << true << true;
        // A status the page does not know is shown as waiting, whereas a missing one and
        // NOTREQUESTED give an empty line.
        QTest::newRow("unknown code") << 1 << "ON_HOLD" << "Awaiting Approval" << false << true;
        // A missing level is treated as below 3, so the row opens.
        QTest::newRow("no level") << -1 << "REJECTED" << "Rejected" << true << true;
        QTest::newRow("no status") << 1 << "-" << "" << false << true;
        QTest::newRow("above 3") << 4 << "APPROVED" << "Verified" << false << false;
    }
    void levelRows()
    {
        QFETCH(int, level);
        QFETCH(QString, status);
        QJsonObject data;
        // The key is left out altogether instead of being sent as -1, to cover data that lacks it.
        if (level >= 0)
            data.insert("kyc_level", level);
        if (status != "-")
            data.insert("kyc_status", status);
        const QList<KycLevelRow> rows = KYCLevelSelectionScreenContentModel::rowsFor(data);
        // Two rows: the phone and address form is reached by its route only.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).key, QString("email"));
        // The email row reads "Verified" whatever the identity data say, and is never a way to a
        // page.
        QCOMPARE(KYCLevelSelectionScreenContentModel::statusText(rows.at(0).status), QString("Verified"));
        QVERIFY(!rows.at(0).opensPage && !rows.at(0).showRedo);
        QCOMPARE(rows.at(1).key, QString("identity"));
        const KycLevelRow &identity = rows.at(1);
        QFETCH(QString, line);
        QFETCH(bool, redo);
        QFETCH(bool, opens);
        QCOMPARE(KYCLevelSelectionScreenContentModel::statusText(identity.status), line);
        QCOMPARE(identity.showRedo, redo);
        QCOMPARE(identity.opensPage, opens);
        // The row's own status line and its kind agree with the status.
        QCOMPARE(identity.statusText(), line);
        const QString kind = identity.statusKind();
        // The kind must be empty exactly when the line is. With the two comparisons below,
        // "Awaiting Approval" needs a kind that is neither empty, "approved" nor "rejected".
        QCOMPARE(kind.isEmpty(), line.isEmpty());
        QCOMPARE(kind == QLatin1String("approved"), line == QLatin1String("Verified"));
        QCOMPARE(kind == QLatin1String("rejected"), line == QLatin1String("Rejected"));
    }

    // The picked day exists and lies between 1 January 1900 and today.
    void levelTwoDateOfBirth_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<bool>("kept");
        QTest::newRow("first day") << QDate(1900, 1, 1) << true;
        QTest::newRow("before") << QDate(1899, 12, 31) << false;
        QTest::newRow("today") << QDate::currentDate() << true;
        // Counted from the current date, so the row stays one day past the limit whenever the test
        // runs.
        QTest::newRow("tomorrow") << QDate::currentDate().addDays(1) << false;
        QTest::newRow("leap day") << QDate(1996, 2, 29) << true;
    }
    void levelTwoDateOfBirth()
    {
        QFETCH(QDate, day);
        QFETCH(bool, kept);
        KYCLevel2ScreenModel page;
        QCOMPARE(page.dateOfBirthText(), QString("Date of birth"));
        QCOMPARE(page.setDateOfBirth(day.year(), day.month(), day.day()), kept);
        // A refused day leaves the form's date null; it is not moved to the nearest allowed day.
        QCOMPARE(page.form().dateOfBirth, kept ? day : QDate());
        // 1995 has no 29 February, unlike 1996 in the leap day row. In the first row this refusal
        // comes after an accepted date, and the text check below shows that the accepted one is
        // kept.
        QVERIFY(!page.setDateOfBirth(1995, 2, 29));
        if (day == QDate(1900, 1, 1))
            QCOMPARE(page.dateOfBirthText(), QString("Jan 1, 1900"));
    }

    void levelTwoChecksInOrder_data()
    {
        // The first column names the field to spoil and the second the error expected for it. An
        // empty message means the form passes and its output is checked as well.
        QTest::addColumn<QString>("clear");
        QTest::addColumn<QString>("message");
        QTest::newRow("first name") << "firstName" << "Please enter your first name";
        QTest::newRow("middle name") << "middleName" << "Please enter your middle name";
        QTest::newRow("middle name of blanks") << "middleBlank" << "Please enter your middle name";
        QTest::newRow("nothing missing") << "" << "";
        QTest::newRow("last name") << "lastName" << "Please enter your last name";
        QTest::newRow("date of birth") << "dateOfBirth" << "Please enter your date of birth";
        QTest::newRow("nationality") << "nationality" << "Please select your nationality";
        QTest::newRow("country") << "country" << "Please select your country of residence";
        QTest::newRow("state or region") << "stateRegion" << "Please enter your state/region";
        // The region still holds "New Providence" here, so the error comes from the change of
        // country alone.
        QTest::newRow("US state") << "usState" << "Please enter your state/region";
        QTest::newRow("city") << "city" << "Please enter your city";
        QTest::newRow("address") << "address" << "Please enter your address";
        QTest::newRow("postal code") << "postalCode" << "Please enter your postal/zip code";
        QTest::newRow("phone") << "phone" << "Please enter a valid mobile number";
        QTest::newRow("phone of another country") << "phoneCountry" << "Please enter a valid mobile number";
        // With "all" spoiled only the first name is reported, so checking stops at the first
        // failure and the user gets one message at a time.
        QTest::newRow("everything") << "all" << "Please enter your first name";
    }
    void levelTwoChecksInOrder()
    {
        QFETCH(QString, clear);
        // Each row starts from the valid form, so what it spoils is the only cause of its error.
        KycLevel2Form form = filledForm();
        if (clear == "firstName" || clear == "all") form.firstName = "  ";
        if (clear == "middleName" || clear == "all") form.middleName.clear();
        if (clear == "middleBlank") form.middleName = "   ";
        if (clear == "lastName" || clear == "all") form.lastName.clear();
        if (clear == "dateOfBirth" || clear == "all") form.dateOfBirth = QDate();
        if (clear == "nationality" || clear == "all") form.nationality.clear();
        if (clear == "country" || clear == "all") form.country.clear();
        if (clear == "stateRegion" || clear == "all") form.stateRegion = " ";
        if (clear == "usState") form.country = "United States"; // a region text does not stand for a US state
        if (clear == "city" || clear == "all") form.city.clear();
        if (clear == "address" || clear == "all") form.address.clear();
        if (clear == "postalCode" || clear == "all") form.postalCode.clear();
        if (clear == "phone" || clear == "all") form.phone = "555";
        if (clear == "phoneCountry") form.phoneCountry = "GB";
        const KYCLevel2ScreenModel::Checked checked = KYCLevel2ScreenModel::validate(form);
        QFETCH(QString, message);
        QCOMPARE(checked.error, message);
        if (checked.error.isEmpty()) {
            // Twelve form fields give eleven entries, since the phone and its country become one
            // kyc_phone. The entries are read by position, so changing their order breaks the
            // checks below.
            QCOMPARE(checked.fields.size(), 11);
            QCOMPARE(checked.fields.at(0), (QPair<QString, QString>("kyc_first_name", "Nova")));
            QCOMPARE(checked.fields.at(1), (QPair<QString, QString>("kyc_middle_name", "Iris")));
            QCOMPARE(checked.fields.at(3), (QPair<QString, QString>("kyc_dob", "1994-03-07")));
            // The country's +1 is put in front and the spaces are dropped: "242 359 1234" becomes
            // "+12423591234".
            QCOMPARE(checked.fields.at(7), (QPair<QString, QString>("kyc_phone", "+12423591234")));
        }
    }

    // The whole level-2 path on one model: stored data fills the form, a code is sent, an edit
    // voids it, and the right code for the new number submits the form and closes the page.
    void levelTwoFlowWithThePhoneCode()
    {
        // Reached by name with no data read yet: the page reads it itself.
        m_account.kyc.insert("kyc_phone", "+12425550000");
        // Seeded before init(), because the page's first read has to return it.
        m_account.kyc.insert("kyc_dob", "1994-03-07");
        KYCLevel2ScreenModel page;
        QString closedWith;
        page.setClose([&closedWith](const QString &result) { closedWith = result; });
        page.init(nullptr);
        QTRY_VERIFY(page.hasData());
        // Waited for apart from hasData(), as the form may be filled a little later than the data
        // arrive.
        QTRY_COMPARE(page.form().phoneCountry, QStringLiteral("BS"));
        // The stored "+12425550000" is split into BS and 5550000, so +1242 counts as the prefix
        // here. filledForm() writes the 242 within the number, and that leads to the same
        // international form.
        QCOMPARE(page.form().phone, QStringLiteral("5550000"));
        QCOMPARE(page.form().dateOfBirth, QDate(1994, 3, 7));

        page.setForm(filledForm());
        QCOMPARE(page.buttonText(), QStringLiteral("Get phone verification code"));
        await(page.sendOTP());
        QVERIFY(page.otpSent());
        QCOMPARE(m_platform.lastRequest(kSendPhone).field("phone_number"), QStringLiteral("+12423591234"));
        QCOMPARE(page.buttonText(), QStringLiteral("Verify Code"));

        // Another number needs a code of its own.
        page.setField("phone", "242 359 9999");
        // Checked without waiting: the edit itself has to void the code, or the button could still
        // verify the new number with the old one's code.
        QVERIFY(!page.otpSent());
        await(page.sendOTP());
        QCOMPARE(m_platform.lastRequest(kSendPhone).field("phone_number"), QStringLiteral("+12423599999"));

        page.setVerificationCode("");
        await(page.verifyOTP());
        QCOMPARE(m_toasts.last().message, QStringLiteral("Please enter verification code"));
        // An empty code is refused before any request, unlike the wrong one below.
        QCOMPARE(m_platform.requestCount(kVerifyPhone), 0);
        page.setVerificationCode("000000");
        await(page.verifyOTP());
        QCOMPARE(m_toasts.last().title, QStringLiteral("Oops"));
        // A wrong code leaves the page at the code step: the next attempt succeeds without another
        // sendOTP().
        QVERIFY(!page.otpVerified());

        page.setVerificationCode(" " + SettingsRoutes::kPhoneCode + " ");
        await(page.verifyOTP());
        // One verifyOTP() call does three things: it confirms the code, posts the form and closes
        // the page. That is why the checks below need no further step.
        QVERIFY(page.otpVerified());
        // The result handed to the close callback tells the page underneath to read its data
        // again.
        QCOMPARE(closedWith, KYCLevel2ScreenModel::kRefreshResult);
        const RecordedRequest posted = m_platform.lastRequest(kKyc);
        QCOMPARE(posted.method, QByteArray("POST"));
        // The edited number is posted, not the one the first code went to.
        QCOMPARE(posted.field("kyc_phone"), QStringLiteral("+12423599999"));
        QCOMPARE(posted.field("kyc_state"), QStringLiteral("New Providence"));
        QCOMPARE(m_account.kyc.value("kyc_level").toInt(), 2);
    }

    void levelTwoFailedCheckGoesBackToTheFirstStep()
    {
        KYCLevel2ScreenModel page;
        page.setForm(filledForm());
        await(page.sendOTP());
        QVERIFY(page.otpSent());
        // The city is blanked after the code was sent, so the form that passed in sendOTP() no
        // longer does when the code is entered.
        page.setField("city", " ");
        page.setVerificationCode(SettingsRoutes::kPhoneCode);
        // press() is the button's action and is not awaited here, so its outcome is waited for
        // through the toast.
        page.press();
        QTRY_COMPARE(m_toasts.last().message, QStringLiteral("Please enter your city"));
        QCOMPARE(m_toasts.last().message, QStringLiteral("Please enter your city"));
        // The failed check drops the sent state, so a new code is needed after the correction. The
        // verify endpoint stays at zero requests, because the form is checked before the code.
        QVERIFY(!page.otpSent() && !page.otpVerified());
        QCOMPARE(m_platform.requestCount(kVerifyPhone), 0);
    }

    // sendOTP() and resendCode() share one guard: with the first request held, neither a second
    // send nor a resend may reach the platform.
    void levelTwoSendIsGuarded()
    {
        m_platform.on("POST", kSendPhone, ScriptedReply::json(QJsonObject{{"success", true}, {"message", "Sent"}}).held());
        KYCLevel2ScreenModel page;
        page.setForm(filledForm());
        page.sendOTP();
        QVERIFY(m_platform.waitForHeld(1));
        page.sendOTP();
        page.resendCode();
        m_platform.releaseHeld();
        QTRY_VERIFY(page.otpSent());
        QCOMPARE(m_platform.requestCount(kSendPhone), 1);
    }

    void levelThreeOpensTheProviderPage()
    {
        KYCLevel3ScreenModel page;
        QStringList opened;
        page.setOpen([&opened](QObject *, QString url, QString title) -> QCoro::Task<bool> {
            opened << url << title;
            co_return true;
        });
        await(page.start(nullptr));
        QCOMPARE(m_toasts.last().message, QStringLiteral("Please tick the checkbox to proceed"));
        // Consent is checked before a token is requested, so an unticked box costs no request.
        QCOMPARE(m_platform.requestCount("/api/v1/access-token"), 0);

        page.setConsent(true);
        await(page.start(nullptr));
        QCOMPARE(opened.size(), 2);
        // Taken from the tokens the platform issued to this account, so the URL is held against
        // the real one and not against a value the page reports.
        const QString token = m_account.providerTokens.last();
        QCOMPARE(opened.at(0), KYCEndpoints::desktopAppSumsubVerificationPage() + "?access_token=" + token);
        QVERIFY(!opened.at(1).contains(token));

        // The page reports completion; the next read shows the request.
        QNetworkAccessManager manager;
        // The completion is posted straight to the platform in place of the provider's page, with
        // the token saying which verification it belongs to. The model takes no part in it and
        // learns of it only from its next read.
        QNetworkRequest request(QUrl(m_platform.origin() + SettingsRoutes::kProviderDone + "?access_token=" + token));
        QNetworkReply *reply = manager.post(request, QByteArray());
        QTRY_VERIFY(reply->isFinished());
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        // The reply belongs to the caller, and it can be deleted directly because no handler of
        // its own is running.
        delete reply;
        await(page.getKYCData(false));
        QVERIFY(page.requested());
        // Consent is still set, so it is the pending request that stops this start, with a
        // notification instead of a page.
        await(page.start(nullptr));
        QCOMPARE(m_toasts.last().title, QStringLiteral("Notification"));
        QCOMPARE(opened.size(), 2);
    }

    void levelThreeTokenIsEncoded_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("query");
        QTest::newRow("plain") << "abc-123" << "abc-123";
        // Each reserved character is escaped: + to %2B, / to %2F, = to %3D and & to %26. A bare &
        // would end the parameter and cut the token to "a+b/c=", and a bare + may be read as a
        // space.
        QTest::newRow("reserved characters") << "a+b/c=&d" << "a%2Bb%2Fc%3D%26d";
    }
    void levelThreeTokenIsEncoded()
    {
        QFETCH(QString, query);
        QFETCH(QString, token);
        QCOMPARE(KYCLevel3ScreenModel::verificationUrl(token),
                 KYCEndpoints::desktopAppSumsubVerificationPage() + "?access_token=" + query);
    }

    void levelThreeWithoutAToken_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<int>("toasts");
        // The two rows differ in what the user sees: a refusal brings one error toast, while a
        // success with a null token stays silent. The page is not opened in either.
        QTest::newRow("refused") << QJsonObject{{"success", false}} << 1;
        QTest::newRow("null token") << QJsonObject{{"success", true}, {"accessToken", QJsonValue::Null}} << 0;
    }
    void levelThreeWithoutAToken()
    {
        QFETCH(QJsonObject, reply);
        // This reply takes the place of the route installed in init(), which would have issued a
        // usable token.
        m_platform.on("GET", "/api/v1/access-token", ScriptedReply::json(reply));
        KYCLevel3ScreenModel page;
        int opened = 0;
        page.setOpen([&opened](QObject *, QString, QString) -> QCoro::Task<bool> {
            ++opened;
            co_return true;
        });
        page.setConsent(true);
        await(page.start(nullptr));
        QCOMPARE(opened, 0);
        QFETCH(int, toasts);
        QCOMPARE(m_toasts.count(), toasts);
        if (m_toasts.count())
            QCOMPARE(m_toasts.last().message, QStringLiteral("Error initializing. Please try again later"));
    }
};

// The test class is declared in a source file and not in a header, so the moc output has to be
// included after it for its Q_OBJECT code to be built.
ONDRIX_TEST_MAIN(TestTwoFactorAndIdentity)
#include "tst_two_factor_and_identity.moc"
