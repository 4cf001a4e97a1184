// Sign in, two-factor, e-mail verification, sign-up checks and the
// registration chain against the fake platform.
#include "support/test_registry.h"
#include "common/actions/onboarding/onboarding_actions.h"
#include "common/actions/onboarding/registration_draft.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"

#include "support/onboarding_test_support.h"

#include <QtTest>

using namespace ApiTestSupport;
using namespace OnboardingTestSupport;

namespace {
// Paths, not endpoints: the catalogue is read only after the platform's origin is set.
const QString kVerify2FA = QStringLiteral("/api/v1/auth/verify-2fa");
const QString kVerifyEmail = QStringLiteral("/api/v1/auth/verify-email-code");
const QString kResend = QStringLiteral("/api/v1/auth/resend-verify-email");
const QString kValidate = QStringLiteral("/api/v1/auth/validate-registration-data");
const QString kRegister = QStringLiteral("/api/v1/auth/register");

// The stored values that make up a session for these tests. noSessionStored() walks this list, so
// a new session value must be added here too, or the refusal cases will not notice it being left
// behind.
const QStringList kSessionKeys{"userProfileId", "userProfileKeyword", "jwtAccessToken", "jwtRefreshToken"};

// The five answers a registration starts from, in a fixed order that other cases lean on:
// specializationsInPickingOrder() expects its additions at indexes 5 to 7, and registerOutcomes()
// compares the complete list of field names. Adding or moving an answer means changing both.
ApiMap signUpAnswers()
{
    return ApiMap{{"name", "Ada"}, {"email", "ada@ondrix.test"}, {"password", "secret pass"},
                  {"city", "Berlin"}, {"code", "123456"}};
}
} // namespace

// A case scripts the platform's reply, awaits one of the OnboardingActions calls, then looks at
// four traces: recorded requests, route stack, toasts and stored session. Qt Test finds the tables
// by name, running the slot with the suffix _data first and then the test once for each row.
class TestOnboardingActions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once for the class, while init() and cleanup() run around each row of a
    // table, so rows do not share a screen.
    void initTestCase();
    void init();
    void cleanup();

    void signInChecksStopAtTheFirstFailure_data();
    void signInChecksStopAtTheFirstFailure();
    void signInRequest();
    void signInReplyBranches_data();
    void signInReplyBranches();
    void signInServerError();
    void signInAfterTheScreenWentStoresButStays();

    void twoFactorBlankCode();
    void twoFactorTiedToTheLoginByItsCookie();
    void twoFactorServerError();

    void emailVerification_data();
    void emailVerification();
    void resendVerificationCode_data();
    void resendVerificationCode();

    void signUpChecks_data();
    void signUpChecks();
    void signUpValidatesAndHandsOnWithoutTheAnswersInTheLocation();
    void signUpOptionalFields();
    void signUpServerErrorStays();

    void accountTypeRule_data();
    void accountTypeRule();
    void accountTypeNothingSelected();
    void specializationsInPickingOrder();
    void tagSelection_data();
    void tagSelection();

    void registerOutcomes_data();
    void registerOutcomes();
    void draftsGoWithTheScreenThatHandedThemOn();

private:
    QString storedOrNone(const QString &key) { return stored(key).value_or(QStringLiteral("<none>")); }
    // One leftover is enough to fail: a profile id stored without its tokens makes this false, so
    // the refusal cases also catch a session that was written halfway.
    bool noSessionStored()
    {
        for (const QString &k : kSessionKeys)
            if (stored(k))
                return false;
        return true;
    }
    // Follows the route the way the next screen has to: the top route's query yields the draft's
    // key, and the key yields the answers. With no such draft the result is an empty map, which
    // shows up as a wrong size or value in the caller.
    ApiMap topDraft() const
    {
        return RegistrationDrafts::find(m_routes.topQuery(RegistrationDrafts::routeParameter())).value_or(ApiMap());
    }

    FakePlatform m_platform;
    RouterFixture m_routes;
    ToastRecorder m_toasts;
    // Stands in for the screen that starts an action; the actions take a plain QObject as their
    // context. Held by pointer so that a case can destroy it halfway and play a screen that has
    // been closed.
    std::unique_ptr<QObject> m_screen;
};

void TestOnboardingActions::initTestCase()
{
    // QVERIFY leaves the function on failure, and Qt Test then runs none of the cases, so the
    // client is not set up against a platform that did not start.
    QVERIFY(startPlatform(m_platform));
    APIService::setupDioForCookies();
}

void TestOnboardingActions::init()
{
    // Together with the push below this gives every row the same start, WelcomeScreen under
    // SignInScreen. The expected stacks in the tables begin with these two, so a change here
    // changes them all.
    resetCase(m_platform, m_routes, QStringLiteral("WelcomeScreen"), m_toasts);
    m_routes.router()->pushNamed(QStringLiteral("SignInScreen"));
    // A new object for each row, because some cases destroy theirs before they end.
    m_screen = std::make_unique<QObject>();
}

// Runs even when a comparison has ended the case early. Drafts handed on by this screen go with
// it, as draftsGoWithTheScreenThatHandedThemOn() shows, so they do not pile up over the rows.
// Resetting a screen the case already destroyed does nothing.
void TestOnboardingActions::cleanup() { m_screen.reset(); }

// ---- sign in ----

void TestOnboardingActions::signInChecksStopAtTheFirstFailure_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    // With both fields wrong the e-mail message wins, which pins the order of the checks: e-mail
    // present, e-mail well formed, password present.
    QTest::newRow("both empty") << "" << "" << "info" << "Please enter your email";
    QTest::newRow("blank e-mail") << "   " << "x" << "info" << "Please enter your email";
    // The address is tested as typed, not trimmed first: blanks alone count as empty in the row
    // above, but a blank in front of a good address makes it invalid.
    QTest::newRow("leading blank") << " ada@ondrix.test" << "x" << "error" << "Invalid email";
    QTest::newRow("no domain") << "ada@" << "x" << "error" << "Invalid email";
    QTest::newRow("no top level") << "ada@ondrix" << "x" << "error" << "Invalid email";
    QTest::newRow("empty password") << "ada@ondrix.test" << "" << "info" << "Please enter your password";
}

void TestOnboardingActions::signInChecksStopAtTheFirstFailure()
{
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(QString, kind);
    QFETCH(QString, message);
    await(OnboardingActions::verifyLoginDetails(m_screen.get(), email, password));
    // Exactly one toast shows that the checks stop at the first failure; reading the last toast
    // alone would not reveal an earlier one.
    QCOMPARE(m_toasts.count(), 1);
    const Toast t = m_toasts.last();
    QCOMPARE(t.kind, kind);
    QCOMPARE(t.title, QStringLiteral("Error"));
    QCOMPARE(t.message, message);
    QCOMPARE(t.durationMs, 3000);
    // The checks run on the client, so a refused form must not reach the platform.
    QCOMPARE(m_platform.requestCount(kLogin), 0);
}

void TestOnboardingActions::signInRequest()
{
    // A refusal is enough here, since the case looks at the request and not at what follows from
    // the reply.
    m_platform.on("POST", kLogin, failReply("Invalid email or password."));
    // A password of blanks is a password: it is sent as typed.
    await(OnboardingActions::verifyLoginDetails(m_screen.get(), "ada@ondrix.test", "  pa ss  "));
    const RecordedRequest r = m_platform.lastRequest(kLogin);
    // The lists are compared in order, so this fixes the order of the fields as well as their
    // names, and a field too many fails it.
    QCOMPARE(r.fieldNames(), (QStringList{"email", "password", "is_mobile_app"}));
    QCOMPARE(r.field("email"), QStringLiteral("ada@ondrix.test"));
    QCOMPARE(r.field("password"), QStringLiteral("  pa ss  "));
    QCOMPARE(r.field("is_mobile_app"), QStringLiteral("true"));
    // The header carries the literal text None while nobody is signed in; it is not left empty.
    QCOMPARE(r.header("Authorization"), QByteArray("None"));
}

void TestOnboardingActions::signInReplyBranches_data()
{
    QTest::addColumn<QJsonObject>("reply");
    // The whole route stack from bottom to top, so a row tells a screen pushed on top from one
    // that replaced the rest.
    QTest::addColumn<QStringList>("stack");
    // An empty text here means that the query is not looked at, whereas an empty toast below means
    // that no toast may appear.
    QTest::addColumn<QString>("userEmail");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("toast");

    const QJsonObject session = sessionBody(validJwt("7"), validJwt("7"));
    // Both flags are set on purpose: the two-factor step has to win over the e-mail verification.
    QJsonObject twoFactor{{"two_factor_required", true}, {"email_verification_required", true}};
    QTest::newRow("two-factor") << twoFactor
                                << QStringList{"WelcomeScreen", "SignInScreen", "TwoFactorAuthenticationCodeScreen"}
                                << "" << false << "";
    QJsonObject verify{{"two_factor_required", false}, {"email_verification_required", true}};
    QTest::newRow("e-mail verification") << verify
                                         << QStringList{"WelcomeScreen", "SignInScreen", "EmailVerificationScreen"}
                                         << "ada@ondrix.test" << false << "";
    // A flag that is present but false must act like a missing one. The expected stack has a
    // single entry, so the user cannot go back to the sign-in screen.
    QJsonObject granted = session;
    granted.insert("email_verification_required", false);
    QTest::newRow("granted") << granted << QStringList{"ScaffoldWithNavigationBar"} << "" << true << "";
    // The session is stored although a new password is demanded; just the destination differs from
    // the granted row.
    QJsonObject change = session;
    change.insert("change_password_required", true);
    QTest::newRow("new password required") << change << QStringList{"ChangePasswordScreen"} << "" << true << "";
    // An incomplete reply stores nothing at all: the access token and the profile id are still
    // there, yet none of the session values may be kept.
    QJsonObject noRefresh = session;
    noRefresh.remove("refresh_token");
    QTest::newRow("no refresh token") << noRefresh << QStringList{"WelcomeScreen", "SignInScreen"} << "" << false
                                      << "An error occurred, please try again";
    QJsonObject noId = session;
    noId.insert("profile_id", QJsonValue::Null);
    QTest::newRow("null profile id") << noId << QStringList{"WelcomeScreen", "SignInScreen"} << "" << false
                                     << "An error occurred, please try again";
}

void TestOnboardingActions::signInReplyBranches()
{
    QFETCH(QJsonObject, reply);
    QFETCH(QStringList, stack);
    QFETCH(QString, userEmail);
    QFETCH(bool, stored);
    QFETCH(QString, toast);
    ScriptedReply scripted = okReply(reply);
    // A null id is no reply the platform sends; the client refuses it all the same.
    if (reply.contains("profile_id") && reply.value("profile_id").isNull())
        scripted.offTheContract();
    m_platform.on("POST", kLogin, scripted);
    await(OnboardingActions::verifyLoginDetails(m_screen.get(), "ada@ondrix.test", "secret"));
    QCOMPARE(m_routes.stack(), stack);
    // The address is passed to the verification screen in the route's query; the other rows leave
    // it unchecked.
    if (!userEmail.isEmpty())
        QCOMPARE(m_routes.topQuery("userEmail"), userEmail);
    if (stored) {
        QCOMPARE(storedOrNone("userProfileId"), QStringLiteral("7"));
        QCOMPARE(storedOrNone("userProfileKeyword"), QStringLiteral("new-user"));
        // The tokens are compared with the reply itself, so swapping the access and refresh token
        // would show wherever the two texts differ.
        QCOMPARE(storedOrNone("jwtAccessToken"), reply.value("access_token").toString());
        QCOMPARE(storedOrNone("jwtRefreshToken"), reply.value("refresh_token").toString());
    } else {
        QVERIFY(noSessionStored());
    }
    if (toast.isEmpty()) {
        QCOMPARE(m_toasts.count(), 0);
    } else {
        const Toast t = m_toasts.last();
        QCOMPARE(t.kind, QStringLiteral("error"));
        QCOMPARE(t.title, QStringLiteral("Oops"));
        QCOMPARE(t.message, toast);
        QCOMPARE(t.durationMs, 3000);
    }
}

void TestOnboardingActions::signInServerError()
{
    m_platform.on("POST", kLogin, failReply("Invalid email or password."));
    await(OnboardingActions::verifyLoginDetails(m_screen.get(), "ada@ondrix.test", "wrong"));
    // The platform's own message is shown, under the client's title.
    const Toast t = m_toasts.last();
    QCOMPARE(t.kind, QStringLiteral("error"));
    QCOMPARE(t.title, QStringLiteral("Oops"));
    QCOMPARE(t.message, QStringLiteral("Invalid email or password."));
    QCOMPARE(t.durationMs, 3000);
    QCOMPARE(m_routes.topRoute(), QStringLiteral("SignInScreen"));
    QVERIFY(noSessionStored());

    // No reply at all: the client's default text.
    m_platform.on("POST", kLogin, ScriptedReply().dropped());
    // The toast of the first attempt is still in the recorder, which is why the check below reads
    // the last one and does not count them.
    await(OnboardingActions::verifyLoginDetails(m_screen.get(), "ada@ondrix.test", "wrong"));
    QCOMPARE(m_toasts.last().message, QStringLiteral("An error occurred, please try again"));
}

void TestOnboardingActions::signInAfterTheScreenWentStoresButStays()
{
    // The delay keeps the reply outstanding long enough for the screen to be destroyed in between.
    m_platform.on("POST", kLogin, okReply(sessionBody(validJwt(), validJwt())).withDelay(100));
    // The task is kept and not awaited yet. Awaiting it here would let the whole sign-in finish
    // while the screen still exists, and the case would test nothing new.
    auto task = OnboardingActions::verifyLoginDetails(m_screen.get(), "ada@ondrix.test", "secret");
    m_screen.reset();
    await(std::move(task));
    // With its screen gone the action must not navigate, but the session it was granted is stored
    // all the same: the two effects do not depend on each other.
    QCOMPARE(m_routes.topRoute(), QStringLiteral("SignInScreen"));
    QCOMPARE(storedOrNone("userProfileId"), QStringLiteral("7"));
}

// ---- two-factor ----

void TestOnboardingActions::twoFactorBlankCode()
{
    // Blanks and a tab count as no code, so the action stops with a hint and sends nothing.
    await(OnboardingActions::verify2FACodeForLogin(m_screen.get(), "  \t "));
    const Toast t = m_toasts.last();
    QCOMPARE(t.kind, QStringLiteral("info"));
    QCOMPARE(t.title, QStringLiteral("Error"));
    QCOMPARE(t.message, QStringLiteral("Please enter two factor authentication code"));
    QCOMPARE(t.durationMs, 3000);
    QCOMPARE(m_platform.requestCount(kVerify2FA), 0);
}

void TestOnboardingActions::twoFactorTiedToTheLoginByItsCookie()
{
    // The login reply sets a cookie, and the handler below demands it back. The second request
    // therefore succeeds just when the client kept the cookie between the two calls.
    m_platform.on("POST", kLogin,
                  okReply({{"two_factor_required", true}}).withCookie("pending2fa", "login-41", "Path=/; HttpOnly"));
    // An id and keyword that differ from those in the sign-in table, so the stored values can be
    // traced to this reply.
    const QJsonObject session = sessionBody(validJwt("9"), validJwt("9"), "9", "two-factor-user");
    // The session is captured by value because the handler is kept by m_platform, which outlives
    // this function's variables.
    m_platform.on("POST", kVerify2FA, [session](const RecordedRequest &r) {
        if (r.cookie("pending2fa") != "login-41")
            return failReply("No login is waiting for a code.");
        // The token must match exactly: " 12 34 " has to arrive as "12 34", and both the untrimmed
        // text and "1234" would be refused.
        return r.field("token") == "12 34" ? okReply(session) : failReply("Invalid code.");
    });

    await(OnboardingActions::verifyLoginDetails(m_screen.get(), "ada@ondrix.test", "secret"));
    QCOMPARE(m_routes.topRoute(), QStringLiteral("TwoFactorAuthenticationCodeScreen"));
    // The first step stores nothing; a login that still waits for its code is not a session.
    QVERIFY(noSessionStored());

    // The code is entered on another screen than the one that signed in, so the second call gets a
    // context of its own.
    QObject codeScreen;
    // Blanks inside the code stay; the ends go. The code is not tested for six digits.
    await(OnboardingActions::verify2FACodeForLogin(&codeScreen, " 12 34 "));
    const RecordedRequest r = m_platform.lastRequest(kVerify2FA);
    QCOMPARE(r.fieldNames(), (QStringList{"token", "is_mobile_app"}));
    QCOMPARE(r.field("token"), QStringLiteral("12 34"));
    QCOMPARE(r.header("Authorization"), QByteArray("None"));
    QCOMPARE(m_routes.router()->location(), QStringLiteral("/HomeScreen"));
    QCOMPARE(storedOrNone("userProfileId"), QStringLiteral("9"));
    QCOMPARE(storedOrNone("userProfileKeyword"), QStringLiteral("two-factor-user"));
    QCOMPARE(storedOrNone("jwtRefreshToken"), session.value("refresh_token").toString());
}

void TestOnboardingActions::twoFactorServerError()
{
    m_platform.on("POST", kVerify2FA, failReply("Invalid code."));
    await(OnboardingActions::verify2FACodeForLogin(m_screen.get(), "000000"));
    const Toast t = m_toasts.last();
    QCOMPARE(t.kind, QStringLiteral("error"));
    QCOMPARE(t.title, QStringLiteral("Oops"));
    QCOMPARE(t.message, QStringLiteral("Invalid code."));
    QCOMPARE(t.durationMs, 3000);
    QVERIFY(noSessionStored());
}

// ---- e-mail verification ----

void TestOnboardingActions::emailVerification_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<int>("requests");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("durationMs");
    QTest::addColumn<QStringList>("stack");

    // The stack when the screen stays open. The test pushes the verification screen onto the usual
    // two before it acts, and the verified row expects exactly that screen to be gone again.
    const QStringList stay{"WelcomeScreen", "SignInScreen", "EmailVerificationScreen"};
    // A check on the client shows its toast for 3000 ms and sends no request; the rows that get a
    // reply show theirs for 5000 ms, whether it is good or bad.
    QTest::newRow("blank") << "   " << okReply() << 0 << "info" << "Error" << "Please enter the verification code"
                           << 3000 << stay;
    QTest::newRow("verified") << " 4321 " << okReply({{"message", "Email verified."}}) << 1 << "success"
                              << "Success" << "Email verified." << 5000
                              << QStringList{"WelcomeScreen", "SignInScreen"};
    QTest::newRow("wrong code") << "4321" << failReply("Invalid code.") << 1 << "error" << "Oops" << "Invalid code."
                                << 5000 << stay;
}

void TestOnboardingActions::emailVerification()
{
    QFETCH(QString, code);
    QFETCH(ScriptedReply, reply);
    QFETCH(int, requests);
    QFETCH(QString, kind);
    QFETCH(QString, title);
    QFETCH(QString, message);
    QFETCH(int, durationMs);
    QFETCH(QStringList, stack);
    // Without this push the verified row would have no screen to close, and its expected stack
    // could not tell closing from staying.
    m_routes.router()->pushNamed("EmailVerificationScreen", {{"userEmail", "ada@ondrix.test"}});
    m_platform.on("POST", kVerifyEmail, reply);

    // The address is passed with blanks around it and must arrive trimmed. This differs from
    // sign-in, where a blank in front is an error.
    await(OnboardingActions::verifyEmailVerificationCode(m_screen.get(), " ada@ondrix.test ", code));
    QCOMPARE(m_platform.requestCount(kVerifyEmail), requests);
    // The blank row sends nothing, so there is no request to look into.
    if (requests) {
        const RecordedRequest r = m_platform.lastRequest(kVerifyEmail);
        QCOMPARE(r.field("email"), QStringLiteral("ada@ondrix.test"));
        QCOMPARE(r.field("code"), code.trimmed());
    }
    const Toast t = m_toasts.last();
    QCOMPARE(t.kind, kind);
    QCOMPARE(t.title, title);
    QCOMPARE(t.message, message);
    QCOMPARE(t.durationMs, durationMs);
    QCOMPARE(m_routes.stack(), stack);
    // Holds for the verified row as well: confirming the address does not sign the user in.
    QVERIFY(noSessionStored());
}

void TestOnboardingActions::resendVerificationCode_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::newRow("sent") << okReply({{"message", "A new code is on its way."}}) << "success" << "Sent!"
                          << "A new code is on its way.";
    // A reply with status 429 is handled like any other refusal, and its text reaches the user.
    QTest::newRow("refused") << failReply("Too many requests.", 429) << "error" << "Oops" << "Too many requests.";
}

void TestOnboardingActions::resendVerificationCode()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, kind);
    QFETCH(QString, title);
    QFETCH(QString, message);
    m_platform.on("POST", kResend, reply);
    // No busy state: two taps are two requests.
    await(OnboardingActions::resendEmailVerificationCode(" ada@ondrix.test"));
    await(OnboardingActions::resendEmailVerificationCode(" ada@ondrix.test"));
    QCOMPARE(m_platform.requestCount(kResend), 2);
    QCOMPARE(m_platform.lastRequest(kResend).field("email"), QStringLiteral("ada@ondrix.test"));
    // Two toasts for two requests: the second tap is neither swallowed nor merged with the first.
    // The call takes no screen, so there is no context whose end could hold the toast back.
    QCOMPARE(m_toasts.count(), 2);
    const Toast t = m_toasts.last();
    QCOMPARE(t.kind, kind);
    QCOMPARE(t.title, title);
    QCOMPARE(t.message, message);
    QCOMPARE(t.durationMs, 5000);
}

// ---- sign up ----

void TestOnboardingActions::signUpChecks_data()
{
    QTest::addColumn<QStringList>("fields"); // name, e-mail, password, confirmation, code
    QTest::addColumn<bool>("terms");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    const QString ok = "ada@ondrix.test";
    // The rows follow the order of the checks: name, e-mail, its form, password, its length,
    // confirmation, match, code and finally the terms. This first row breaks several of them at
    // once and must still report the name.
    QTest::newRow("all empty") << QStringList{"", "", "", "", ""} << false << "info" << "Please enter your name";
    QTest::newRow("blank name") << QStringList{"  ", ok, "12345678", "12345678", "1"} << true << "info"
                                << "Please enter your name";
    QTest::newRow("no e-mail") << QStringList{"Ada", " ", "", "", ""} << true << "info" << "Please enter your email";
    // As on sign-in, a blank next to the address makes it invalid and is not trimmed away.
    QTest::newRow("trailing blank") << QStringList{"Ada", ok + " ", "", "", ""} << true << "error" << "Invalid email";
    QTest::newRow("no password") << QStringList{"Ada", ok, "", "", ""} << true << "info"
                                 << "Please enter your password";
    // One short of the minimum. The confirmation matches and the code is filled in, so the length
    // alone can stop this row.
    QTest::newRow("seven") << QStringList{"Ada", ok, "1234567", "1234567", "1"} << true << "info"
                           << "Password should be at least 8 characters";
    // Code units, not characters: four emoji are eight.
    QTest::newRow("surrogate pairs") << QStringList{"Ada", ok, "😀😀😀😀", "", "1"} << true << "info"
                                     << "Please confirm your password";
    QTest::newRow("no confirmation") << QStringList{"Ada", ok, "12345678", "", "1"} << true << "info"
                                     << "Please confirm your password";
    // The comparison is exact: both texts have eight characters and differ just in the case of the
    // first.
    QTest::newRow("case differs") << QStringList{"Ada", ok, "Password", "password", "1"} << true << "info"
                                  << "Passwords do not match";
    // Blanks count in a password, so eight of them pass the presence, length and match checks,
    // while a code made of one blank counts as empty and stops the row.
    QTest::newRow("eight blanks pass") << QStringList{"Ada", ok, "        ", "        ", " "} << true << "info"
                                       << "Please enter email verification code";
    QTest::newRow("terms never accepted") << QStringList{"Ada", ok, "12345678", "12345678", "1"} << false
                                          << "info" << "Please accept the terms of use and privacy policy";
}

void TestOnboardingActions::signUpChecks()
{
    QFETCH(QStringList, fields);
    QFETCH(bool, terms);
    QFETCH(QString, kind);
    QFETCH(QString, message);
    // The two empty texts are the city and the referral code. Both are optional, so they cannot
    // cause any of the messages expected here.
    await(OnboardingActions::validateRegistrationDetails(m_screen.get(), fields[0], "", fields[1], fields[2],
                                                         fields[3], fields[4], "", terms));
    QCOMPARE(m_toasts.count(), 1);
    const Toast t = m_toasts.last();
    QCOMPARE(t.kind, kind);
    QCOMPARE(t.title, QStringLiteral("Error"));
    QCOMPARE(t.message, message);
    QCOMPARE(t.durationMs, 3000);
    QCOMPARE(m_platform.requestCount(kValidate), 0);
}

void TestOnboardingActions::signUpValidatesAndHandsOnWithoutTheAnswersInTheLocation()
{
    m_routes.router()->replaceNamed("SignUpScreen");
    m_platform.on("POST", kValidate, okReply());
    // The blanks around the values show which ones are trimmed: name, code and referral code lose
    // them, while the password keeps them, since they are part of it.
    await(OnboardingActions::validateRegistrationDetails(m_screen.get(), " Ada ", "Berlin, DE", "ada@ondrix.test",
                                                         " my secret ", " my secret ", " 123456 ", " REF1 ", true));
    const RecordedRequest r = m_platform.lastRequest(kValidate);
    // The confirmation is not among the fields; it is used on the client and goes no further.
    QCOMPARE(r.fieldNames(),
             (QStringList{"name", "email", "password", "city", "code", "referral_code", "is_mobile_app"}));
    QCOMPARE(r.field("name"), QStringLiteral("Ada"));
    QCOMPARE(r.field("password"), QStringLiteral(" my secret "));
    QCOMPARE(r.field("city"), QStringLiteral("Berlin, DE"));
    QCOMPARE(r.field("code"), QStringLiteral("123456"));
    QCOMPARE(r.field("referral_code"), QStringLiteral("REF1"));

    QCOMPARE(m_routes.topRoute(), QStringLiteral("AccountTypeSelectionScreen"));
    const ApiMap handedOn = topDraft();
    // The seven fields sent, less is_mobile_app. That one belongs to a request and not to the
    // answers, and registration adds it again itself.
    QCOMPARE(handedOn.size(), 6);
    QCOMPARE(handedOn.value("password").toText(), QStringLiteral(" my secret "));
    QVERIFY(!handedOn.contains("is_mobile_app"));
    const QString location = m_routes.router()->currentLocation();
    // None of the answers travels in the address (the draft's key is random
    // hexadecimal, so a lower-case name could appear in it by chance).
    for (const char *answer : {"secret", "Ada", "ondrix.test", "Berlin", "123456", "REF1"})
        QVERIFY2(!location.contains(QLatin1String(answer)), qPrintable(location));
}

void TestOnboardingActions::signUpOptionalFields()
{
    m_platform.on("POST", kValidate, okReply());
    await(OnboardingActions::validateRegistrationDetails(m_screen.get(), "Ada", "", "ada@ondrix.test", "12345678",
                                                         "12345678", "1", "   ", true));
    const RecordedRequest r = m_platform.lastRequest(kValidate);
    // The optional fields differ when left blank: a referral code of blanks is dropped from the
    // request, but an empty city is still sent as an empty field.
    QCOMPARE(r.fieldNames(), (QStringList{"name", "email", "password", "city", "code", "is_mobile_app"}));
    QVERIFY(r.hasField("city"));
    QCOMPARE(r.field("city"), QStringLiteral(""));
}

void TestOnboardingActions::signUpServerErrorStays()
{
    m_routes.router()->replaceNamed("SignUpScreen");
    m_platform.on("POST", kValidate, failReply("This email is already registered."));
    await(OnboardingActions::validateRegistrationDetails(m_screen.get(), "Ada", "", "ada@ondrix.test", "12345678",
                                                         "12345678", "1", "", true));
    const Toast t = m_toasts.last();
    QCOMPARE(t.kind, QStringLiteral("error"));
    QCOMPARE(t.title, QStringLiteral("Oops"));
    QCOMPARE(t.message, QStringLiteral("This email is already registered."));
    QCOMPARE(t.durationMs, 5000);
    // The screen stays open after a refusal, so the user can correct the form.
    QCOMPARE(m_routes.topRoute(), QStringLiteral("SignUpScreen"));
}

// ---- the registration chain ----

void TestOnboardingActions::accountTypeRule_data()
{
    QTest::addColumn<QJsonObject>("entry");
    QTest::addColumn<QString>("next"); // a route, or "register"
    auto entry = [](bool spec, bool genre, bool instr) {
        return QJsonObject{{"value", 3}, {"title", "Artist"}, {"proceedToSpecializationSelection", spec},
                           {"proceedToGenreSelection", genre}, {"proceedToInstrumentSelection", instr}};
    };
    // The flags are tried in the order specialization, genre, instrument, and the first that is
    // set decides. This row also sets the instrument flag, which must not win.
    QTest::newRow("specialization wins") << entry(true, false, true) << "SpecializationSelectionScreen";
    QTest::newRow("genre") << entry(false, true, true) << "GenreSelectionScreen";
    QTest::newRow("instrument only") << entry(false, false, true) << "InstrumentSelectionScreen";
    QTest::newRow("none") << entry(false, false, false) << "register";
    // An entry without flags registers at once, as if all three were false. Its value is a text,
    // where the other rows use a number.
    QTest::newRow("flags missing") << QJsonObject{{"value", "fan"}, {"title", "Fan"}} << "register";
}

void TestOnboardingActions::accountTypeRule()
{
    QFETCH(QJsonObject, entry);
    QFETCH(QString, next);
    m_routes.router()->pushNamed("AccountTypeSelectionScreen");
    // The refusal keeps a row that registers on its screen, so the route check below is about
    // registration having been tried and not about what follows a success.
    m_platform.on("POST", kRegister, failReply("Registration is closed."));
    await(OnboardingActions::validateAccountTypeSelection(m_screen.get(), entry, signUpAnswers()));
    if (next == "register") {
        QCOMPARE(m_platform.requestCount(kRegister), 1);
        const RecordedRequest r = m_platform.lastRequest(kRegister);
        // The flag steers the chain of screens and has to be taken out before the answers are
        // sent.
        QVERIFY(!r.hasField("proceedToInstrumentSelection"));
        // A number and a text both travel as text: 3 is sent as "3" and "fan" as it stands.
        QCOMPARE(r.field("account_type"), entry.value("value").isString() ? entry.value("value").toString() : "3");
        QCOMPARE(r.field("is_mobile_app"), QStringLiteral("true"));
        QCOMPARE(m_routes.topRoute(), QStringLiteral("AccountTypeSelectionScreen"));
        return;
    }
    QCOMPARE(m_routes.topRoute(), next);
    const ApiMap answers = topDraft();
    // The draft keeps the number as a number; it turns into text when it is sent.
    QCOMPARE(answers.value("account_type"), ApiValue(3));
    // The instrument flag travels with the draft because a later step needs it: after the genres
    // it decides between the instrument screen and registering, as tagSelection() checks.
    QCOMPARE(answers.value("proceedToInstrumentSelection"), entry.value("proceedToInstrumentSelection").toBool()
                                                                ? ApiValue(true) : ApiValue(false));
    // New answers are added behind the existing ones, so the name stays in front.
    QCOMPARE(answers.entries().constFirst().first, QStringLiteral("name"));
}

void TestOnboardingActions::accountTypeNothingSelected()
{
    // No value stands for a screen on which nothing was picked.
    await(OnboardingActions::validateAccountTypeSelection(m_screen.get(), std::nullopt, signUpAnswers()));
    const Toast t = m_toasts.last();
    QCOMPARE(t.kind, QStringLiteral("info"));
    QCOMPARE(t.message, QStringLiteral("Please select your account type"));
    QCOMPARE(t.durationMs, 3000);
    QCOMPARE(m_routes.topRoute(), QStringLiteral("SignInScreen"));
}

void TestOnboardingActions::specializationsInPickingOrder()
{
    await(OnboardingActions::validateSpecializationsSelection(m_screen.get(), {}, signUpAnswers()));
    QCOMPARE(m_toasts.last().message, QStringLiteral("Please select your specializations"));
    QCOMPARE(m_routes.topRoute(), QStringLiteral("SignInScreen"));

    // Picked in an order that is not alphabetical; sorted names would put dj first and fail the
    // checks below.
    await(OnboardingActions::validateSpecializationsSelection(m_screen.get(), {"vocalist", "dj", "producer"},
                                                              signUpAnswers()));
    QCOMPARE(m_routes.topRoute(), QStringLiteral("GenreSelectionScreen"));
    const QList<ApiMap::Entry> e = topDraft().entries();
    // Five answers plus one entry for each of the three picks. QCOMPARE leaves the case on a wrong
    // size, so the indexes below stay in range.
    QCOMPARE(e.size(), 8);
    QCOMPARE(e[5], (ApiMap::Entry{"vocalist", "t"}));
    QCOMPARE(e[6], (ApiMap::Entry{"dj", "t"}));
    QCOMPARE(e[7], (ApiMap::Entry{"producer", "t"}));
}

void TestOnboardingActions::tagSelection_data()
{
    QTest::addColumn<bool>("genre");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("suggestionsEmpty");
    QTest::addColumn<bool>("toInstruments");
    QTest::addColumn<QString>("outcome"); // toast text, a route, or "register"
    QTest::addColumn<QString>("written");
    QTest::newRow("genre: nothing added") << true << QStringList{} << false << false << "Please add your genres" << "";
    QTest::newRow("instrument: nothing added") << false << QStringList{} << false << false
                                               << "Please add your instruments" << "";
    // With no suggestions to pick from, an empty choice is let through, and the field is still
    // sent, with an empty value.
    QTest::newRow("genre: no suggestions") << true << QStringList{} << true << false << "register" << "";
    QTest::newRow("genre: three, then register") << true << QStringList{"Jazz", "Soul", "Funk"} << false << false
                                                 << "register" << "Jazz, Soul, Funk";
    QTest::newRow("genre: then instruments") << true << QStringList{"Jazz"} << false << true
                                             << "InstrumentSelectionScreen" << "Jazz";
    // The instrument flag is set here and must have no effect, since the instruments are the last
    // step before registering.
    QTest::newRow("instrument: register") << false << QStringList{"Bass", "Drums"} << false << true << "register"
                                          << "Bass, Drums";
}

void TestOnboardingActions::tagSelection()
{
    QFETCH(bool, genre);
    QFETCH(QStringList, names);
    QFETCH(bool, suggestionsEmpty);
    QFETCH(bool, toInstruments);
    QFETCH(QString, outcome);
    QFETCH(QString, written);
    m_platform.on("POST", kRegister, failReply("Registration is closed."));
    ApiMap answers = signUpAnswers();
    // The chain reaches the genres and instruments after the account type.
    answers.set("account_type", "artist");
    answers.set("proceedToInstrumentSelection", toInstruments);
    const QString key = genre ? "genre" : "instruments";
    if (genre)
        await(OnboardingActions::validateGenreSelection(m_screen.get(), names, suggestionsEmpty, answers));
    else
        await(OnboardingActions::validateInstrumentSelection(m_screen.get(), names, suggestionsEmpty, answers));

    // The outcome column is read by its form: "register", a name ending in "Screen", or else the
    // text of a toast. A toast text with that ending would be taken for a route.
    if (outcome == "register") {
        QCOMPARE(m_platform.requestCount(kRegister), 1);
        const RecordedRequest r = m_platform.lastRequest(kRegister);
        QVERIFY(r.hasField(key));
        // The names are joined by a comma and a blank in the order they were added, so Jazz, Soul
        // and Funk arrive as "Jazz, Soul, Funk".
        QCOMPARE(r.field(key), written);
        QVERIFY(!r.hasField("proceedToInstrumentSelection"));
    } else if (outcome.endsWith("Screen")) {
        QCOMPARE(m_routes.topRoute(), outcome);
        QCOMPARE(topDraft().value(key).toText(), written);
    } else {
        const Toast t = m_toasts.last();
        QCOMPARE(t.kind, QStringLiteral("info"));
        QCOMPARE(t.title, QStringLiteral("Error"));
        QCOMPARE(t.message, outcome);
        QCOMPARE(t.durationMs, 3000);
        QCOMPARE(m_platform.requestCount(kRegister), 0);
    }
}

void TestOnboardingActions::registerOutcomes_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("location");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("durationMs");

    // The id is a number here and a text in the two-factor case; both must end up stored as text,
    // "12" in this table.
    QJsonObject session = sessionBody(validJwt("12"), validJwt("12"), 12, "ada");
    QTest::newRow("signed in") << okReply(session) << "/HomeScreen" << true << "success" << "Success"
                               << "Welcome to Ondrix" << 3000;
    QJsonObject verify = session;
    // The reply still holds both tokens, but the flag goes first: nothing is stored and no toast
    // appears until the address is confirmed.
    verify.insert("email_verification_required", true);
    QTest::newRow("verify first") << okReply(verify) << "/EmailVerificationScreen" << false << "" << "" << "" << 0;
    QTest::newRow("refused") << failReply("Invalid verification code.") << "/GenreSelectionScreen" << false << "error"
                             << "Oops" << "Invalid verification code." << 5000;
    QJsonObject noToken = session;
    noToken.remove("access_token");
    QTest::newRow("no access token") << okReply(noToken) << "/GenreSelectionScreen" << false << "error" << "Oops"
                                     << "An error occurred, please try again" << 5000;
}

void TestOnboardingActions::registerOutcomes()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, location);
    QFETCH(bool, stored);
    QFETCH(QString, kind);
    QFETCH(QString, title);
    QFETCH(QString, message);
    QFETCH(int, durationMs);
    // Gives the failing rows a screen to stay on; their expected location is this one.
    m_routes.router()->pushNamed("GenreSelectionScreen");
    m_platform.on("POST", kRegister, reply);
    ApiMap answers = signUpAnswers();
    answers.set("account_type", 3);
    // False on purpose: the flag has to be left out of the request even when it asks for nothing,
    // which the list of field names below proves.
    answers.set("proceedToInstrumentSelection", false);
    await(OnboardingActions::registerUser(m_screen.get(), answers));

    const RecordedRequest r = m_platform.lastRequest(kRegister);
    QCOMPARE(r.fieldNames(), (QStringList{"name", "email", "password", "city", "code", "account_type", "is_mobile_app"}));
    QCOMPARE(m_routes.router()->location(), location);
    if (location == "/EmailVerificationScreen")
        QCOMPARE(m_routes.topQuery("userEmail"), QStringLiteral("ada@ondrix.test"));
    if (stored) {
        QCOMPARE(storedOrNone("userProfileId"), QStringLiteral("12"));
        QCOMPARE(storedOrNone("userProfileKeyword"), QStringLiteral("ada"));
        // Written with its namespace because the local bool of the same name hides the function
        // here.
        QVERIFY(ApiTestSupport::stored("jwtAccessToken"));
        QVERIFY(ApiTestSupport::stored("jwtRefreshToken"));
    } else {
        QVERIFY(noSessionStored());
    }
    // An empty kind stands for the row that expects silence, and the empty columns after it are
    // not compared.
    if (kind.isEmpty()) {
        QCOMPARE(m_toasts.count(), 0);
        return;
    }
    const Toast t = m_toasts.last();
    QCOMPARE(t.kind, kind);
    QCOMPARE(t.title, title);
    QCOMPARE(t.message, message);
    QCOMPARE(t.durationMs, durationMs);
}

void TestOnboardingActions::draftsGoWithTheScreenThatHandedThemOn()
{
    // The count is compared with its value at the start and not with zero, so drafts held
    // elsewhere do not disturb the case.
    const int before = RegistrationDrafts::count();
    OnboardingActions::proceedToNextRegistrationScreen(m_screen.get(), NavRequest::RegistrationStep::AccountType, signUpAnswers());
    const QString handle = m_routes.topQuery(RegistrationDrafts::routeParameter());
    QVERIFY(!handle.isEmpty());
    QVERIFY(RegistrationDrafts::find(handle));
    QCOMPARE(RegistrationDrafts::count(), before + 1);
    // The draft goes as soon as its screen is destroyed, with no waiting in between. The route
    // still carries the key, but it no longer leads to any answers.
    m_screen.reset();
    QVERIFY(!RegistrationDrafts::find(handle));
    QCOMPARE(RegistrationDrafts::count(), before);

    // A screen that is gone hands nothing on.
    QObject gone;
    // QPointer becomes null when its object is destroyed. Pointing it at an object that ends with
    // the inner block yields the context of a screen that has gone.
    QPointer<QObject> context(&gone);
    {
        QObject temporary;
        context = &temporary;
    }
    OnboardingActions::proceedToNextRegistrationScreen(context, NavRequest::RegistrationStep::Genre, signUpAnswers());
    // Still the screen from the first call: the second asked for the genre step and must not have
    // moved the route.
    QCOMPARE(m_routes.topRoute(), QStringLiteral("AccountTypeSelectionScreen"));
}

ONDRIX_TEST_GUILESS_MAIN(TestOnboardingActions)
#include "tst_onboarding_actions.moc"
