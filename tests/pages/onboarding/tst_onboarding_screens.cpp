// The onboarding screen models against the fake platform: the splash
// decision, one submission at a time, the two steps of the password reset,
// the sign-up code and location suggestions, and the lists the registration
// screens load.
#include "support/test_registry.h"
#include "common/actions/onboarding/registration_draft.h"
#include "common/services/api_service.h"
#include "pages/onboarding/account_type_selection_screen/account_type_selection_screen_model.h"
#include "pages/onboarding/forgot_password_screen/forgot_password_screen_model.h"
#include "pages/onboarding/sign_in_screen/sign_in_screen_model.h"
#include "pages/onboarding/sign_up_screen/sign_up_screen_model.h"
#include "pages/onboarding/specialization_selection_screen/specialization_selection_screen_model.h"
#include "pages/onboarding/splash_screen/splash_screen_model.h"
#include "pages/onboarding/tag_selection_screen_model.h"
#include "pages/onboarding/welcome_screen/welcome_screen_model.h"

#include "support/onboarding_test_support.h"
#include "support/client_replies.h"

#include <QJsonArray>
#include <QtTest>

using namespace ApiTestSupport;
using namespace OnboardingTestSupport;

namespace {
// The paths only this file needs. The others, such as kSettings and kLogin, come from the support
// headers. The same constant sets the reply and finds the recorded request, so both ends agree.
const QString kRecovery = QStringLiteral("/api/v1/password/send-recovery-code");
const QString kReset = QStringLiteral("/api/v1/password/reset-password-login-user");
const QString kRegistrationCode = QStringLiteral("/api/v1/auth/send-registration-email-verification-code");
const QString kLocations = QStringLiteral("/api/v1/dashboard/profile/location-search");

// Puts the names one level deeper than it looks: locations({"Berlin"}) answers {"locations":
// [["Berlin"]]}. The list of names is itself the first entry of the outer array, and the model
// offers what stands in that entry.
ScriptedReply locations(const QJsonArray &first)
{
    return okReply({{"locations", QJsonArray{first}}});
}
} // namespace

// Drives the screen models without any QML. A case scripts the platform's replies, makes a model,
// calls what a button would call, and then looks at the requests, the route, the stored session
// and the toasts. These are shared by all cases and put back by init().
class TestOnboardingScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    // The completion flag is process-wide and never clears: this case comes first.
    void splashGoneBeforeItsTimerDoesNothing();
    void splashDecides_data();
    void splashDecides();
    void welcomeVersionAndButtons();

    void oneSubmissionAtATime();

    void forgotPasswordFirstStep_data();
    void forgotPasswordFirstStep();
    void forgotPasswordSecondStepChecks_data();
    void forgotPasswordSecondStepChecks();
    void forgotPasswordReset_data();
    void forgotPasswordReset();

    void signUpCodeRequest_data();
    void signUpCodeRequest();
    void locationReplies_data();
    void locationReplies();
    void staleLocationRepliesAreDropped();
    void clearingTheLocationOffersNothing();

    void accountTypesLoad_data();
    void accountTypesLoad();
    void specializationsLoad_data();
    void specializationsLoad();
    void specializationToggle();
    void suggestionsLoad_data();
    void suggestionsLoad();
    void suggestionPicking();
    void stepWithoutAnswers();

private:
    // Makes the model and starts it at once. Replies must be scripted before this call, since
    // several models send their first request from init(). A model that needs a property set
    // before init() has to be built by hand, as in stepWithoutAnswers.
    template <class M>
    std::unique_ptr<M> screen()
    {
        auto model = std::make_unique<M>();
        model->init(nullptr);
        return model;
    }

    // Declared first and so destroyed last: the router and the recorder go before the platform
    // does.
    FakePlatform m_platform;
    RouterFixture m_routes;
    ToastRecorder m_toasts;
};

void TestOnboardingScreens::initTestCase()
{
    QVERIFY(startPlatform(m_platform));
    // Brings the splash hold and the other UI waits down to a twentieth, so cases that wait for
    // them stay short.
    UiTiming::setScale(0.05);
}

// The scale is shared by the whole process, so it is put back to normal at the end.
void TestOnboardingScreens::cleanupTestCase() { UiTiming::setScale(1.0); }

// Each case starts on the splash route with nothing above it. Cases that expect no navigation
// compare the top route with this name.
void TestOnboardingScreens::init()
{
    resetCase(m_platform, m_routes, QStringLiteral("SplashScreen"), m_toasts);
}

// ---- splash and welcome ----

void TestOnboardingScreens::splashGoneBeforeItsTimerDoesNothing()
{
    // Held so that the screen can go away while its first request is still waiting. The flag in
    // the reply serves as a mark: once it shows in the app state, the reply has been handled
    // although the model is gone.
    m_platform.on("GET", kSettings, okReply({{"firebase_app_check_enabled", true}}).held());
    AppState::instance().setFirebaseAppCheckEnabled(false);
    QSignalSpy completed(&AppState::instance(), &AppState::splashScreenLoadCompletedChanged);
    auto splash = screen<SplashScreenModel>();
    // The request must have reached the platform before the model is disposed of; otherwise there
    // might be nothing left running to test.
    QVERIFY(m_platform.waitForHeld(1));
    splash->dispose();
    splash.reset();
    // What the screen had started runs to its end: the settings arrive, and
    // the login check after them is done once a later keyring read is (they
    // run in the order asked). That is where the hold timer would start.
    m_platform.releaseHeld();
    QTRY_VERIFY(AppState::instance().firebaseAppCheckEnabled());
    QCOMPARE(stored("jwtRefreshToken"), std::nullopt);
    // One more turn of the loop, for anything that was posted but has not run yet.
    QCoreApplication::processEvents();
    // The app state outlives the case, so the flag is taken back by hand.
    AppState::instance().setFirebaseAppCheckEnabled(false);
    QCOMPARE(completed.count(), 0);
    QVERIFY(!AppState::instance().splashScreenLoadCompleted());
    QCOMPARE(m_routes.topRoute(), QStringLiteral("SplashScreen"));
}

void TestOnboardingScreens::splashDecides_data()
{
    // An optional, so that "nothing stored" and "stored but blank" are different rows. Both have
    // to lead to the welcome screen.
    QTest::addColumn<std::optional<QString>>("refreshToken");
    QTest::addColumn<QString>("location");
    QTest::newRow("no session") << std::optional<QString>() << "/WelcomeScreen";
    QTest::newRow("blank token") << std::optional<QString>("  ") << "/WelcomeScreen";
    QTest::newRow("expired") << std::optional<QString>(expiredJwt()) << "/WelcomeScreen";
    QTest::newRow("valid") << std::optional<QString>(validJwt()) << "/HomeScreen";
}

void TestOnboardingScreens::splashDecides()
{
    QFETCH(std::optional<QString>, refreshToken);
    QFETCH(QString, location);
    // The access token is valid whenever tokens are stored and only the refresh token varies, so
    // the "expired" and "blank token" rows show that the decision rests on the refresh token.
    if (refreshToken)
        storeTokens(validJwt(), *refreshToken);
    m_platform.on("GET", kSettings,
                  okReply({{"firebase_app_check_enabled", true}, {"recaptcha_enabled", false},
                           {"recaptcha_site_key", "demo-key"}}));
    // Set to the opposite of the reply, so that finding it true at the end proves the settings
    // were taken over.
    AppState::instance().setFirebaseAppCheckEnabled(false);

    auto splash = screen<SplashScreenModel>();
    QVERIFY(APIService::cookiesEnabled());
    // At this point the settings are asked for but the hold is still running, which makes the
    // check of the route that follows meaningful.
    QVERIFY(m_platform.waitForRequest(kSettings));
    // Nothing is decided before the hold is over.
    QCOMPARE(m_routes.topRoute(), QStringLiteral("SplashScreen"));
    QTRY_COMPARE(m_routes.router()->location(), location);
    QVERIFY(AppState::instance().splashScreenLoadCompleted());
    QVERIFY(AppState::instance().firebaseAppCheckEnabled());
    // The version is read in its own time and may come after the decision, so it is polled.
    QTRY_COMPARE(splash->versionText(), QStringLiteral("1.1.6 (143)"));
}

void TestOnboardingScreens::welcomeVersionAndButtons()
{
    // Replaces the whole stack, so the stacks compared below begin with the welcome screen and not
    // with the splash.
    m_routes.router()->goNamed("WelcomeScreen");
    auto welcome = screen<WelcomeScreenModel>();
    // The text is empty at first and filled in later. A page bound to it has to cope with the
    // empty string.
    QCOMPARE(welcome->versionText(), QString());
    QTRY_VERIFY(!welcome->versionText().isEmpty());
    welcome->openSignIn();
    QCOMPARE(m_routes.stack(), (QStringList{"WelcomeScreen", "SignInScreen"}));
    // Both buttons push on top of the welcome screen. Without going back first, the sign-up screen
    // would land above the sign-in screen.
    m_routes.router()->pop();
    welcome->openSignUp();
    QCOMPARE(m_routes.stack(), (QStringList{"WelcomeScreen", "SignUpScreen"}));
}

// ---- submissions ----

void TestOnboardingScreens::oneSubmissionAtATime()
{
    m_routes.router()->pushNamed("SignInScreen");
    // Holding the reply keeps the first submission open while the button is pressed again.
    m_platform.on("POST", kLogin, failReply("Invalid email or password.").held());
    auto signIn = screen<SignInScreenModel>();
    signIn->emailTextController()->setText("ada@ondrix.test");
    signIn->passwordTextController()->setText("secret");
    QSignalSpy submitting(signIn.get(), &OnboardingFormModel::submittingChanged);

    signIn->submit(); // the button
    // The further presses have to fall into the time the first request is under way, so its
    // arrival is awaited first.
    QVERIFY(m_platform.waitForHeld(1));
    QVERIFY(signIn->submitting());
    signIn->submit(); // Enter while the first waits
    signIn->submit();
    m_platform.releaseHeld();
    QTRY_VERIFY(!signIn->submitting());
    QCOMPARE(m_platform.requestCount(kLogin), 1);
    // One change to busy and one back. The two ignored presses must not make the flag flicker,
    // since the page is bound to it.
    QCOMPARE(submitting.count(), 2);

    // Once the reply is in, the next press sends again.
    m_platform.on("POST", kLogin, failReply("Invalid email or password."));
    // runSubmit() can be awaited to its end, while submit() above starts the work and returns.
    // Most cases use this form so that they can check right afterwards.
    await(signIn->runSubmit());
    QCOMPARE(m_platform.requestCount(kLogin), 2);
}

// ---- forgot password ----

void TestOnboardingScreens::forgotPasswordFirstStep_data()
{
    // The first two rows are stopped by the model's own checks, so their scripted reply is a
    // success that must not show. Toasts from those checks stay for 3000 ms, toasts that report
    // the platform's answer for 5000.
    QTest::addColumn<QString>("email");
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("durationMs");
    QTest::addColumn<bool>("codeSent");
    QTest::newRow("empty") << "  " << okReply() << "info" << "Error" << "Please enter your email" << 3000 << false;
    QTest::newRow("invalid") << "ada@" << okReply() << "error" << "Error" << "Invalid email" << 3000 << false;
    QTest::newRow("sent, blanks trimmed") << " ada@ondrix.test " << okReply({{"message", "Code sent."}}) << "success"
                                          << "Success" << "Code sent." << 5000 << true;
    QTest::newRow("unknown address") << "ada@ondrix.test" << failReply("No account uses this email address.")
                                     << "error" << "Oops" << "No account uses this email address." << 5000 << false;
}

// Only a successful reply may move the screen to its second step. After a refusal codeSent() stays
// false, so the next submit asks for a code again.
void TestOnboardingScreens::forgotPasswordFirstStep()
{
    QFETCH(QString, email);
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, kind);
    QFETCH(QString, title);
    QFETCH(QString, message);
    QFETCH(int, durationMs);
    QFETCH(bool, codeSent);
    m_platform.on("POST", kRecovery, reply);
    auto model = screen<ForgotPasswordScreenModel>();
    model->emailTextController()->setText(email);
    QSignalSpy state(model.get(), &ForgotPasswordScreenModel::stateChanged);
    await(model->runSubmit());
    const Toast t = m_toasts.last();
    QCOMPARE(t.kind, kind);
    QCOMPARE(t.title, title);
    QCOMPARE(t.message, message);
    QCOMPARE(t.durationMs, durationMs);
    QCOMPARE(model->codeSent(), codeSent);
    QVERIFY(!model->isSendingCode());
    QVERIFY(state.count() >= 2); // the busy flag went up and down again
    if (m_platform.requestCount(kRecovery))
        QCOMPARE(m_platform.lastRequest(kRecovery).field("email"), email.trimmed());
}

// The rows follow the order of the checks, each passing those before it: e-mail, code, new
// password, confirmation, length, equality. The first that fails decides the toast, so a changed
// order shows up here.
void TestOnboardingScreens::forgotPasswordSecondStepChecks_data()
{
    QTest::addColumn<QStringList>("fields"); // e-mail, code, new password, confirmation
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("e-mail cleared") << QStringList{"", "1", "12345678", "12345678"} << "info"
                                    << "Please enter your email";
    QTest::newRow("no code") << QStringList{"ada@ondrix.test", " ", "12345678", "12345678"} << "info"
                             << "Please enter the email verification code";
    QTest::newRow("no password") << QStringList{"ada@ondrix.test", "1", "", ""} << "info"
                                 << "Please enter new password";
    // Two things are wrong here, a password of 7 characters and a missing confirmation. The
    // message is about the confirmation, so that check comes before the length.
    QTest::newRow("short, no confirmation") << QStringList{"ada@ondrix.test", "1", "1234567", ""} << "info"
                                            << "Please confirm new password";
    QTest::newRow("short") << QStringList{"ada@ondrix.test", "1", "1234567", "1234567"} << "info"
                           << "New password should be at least 8 characters";
    // Both are 8 characters long, the shortest length allowed, so the difference in the last digit
    // is all that is left to find.
    QTest::newRow("differ") << QStringList{"ada@ondrix.test", "1", "12345678", "12345679"} << "info"
                            << "Passwords do not match";
}

void TestOnboardingScreens::forgotPasswordSecondStepChecks()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, kind);
    QFETCH(QString, message);
    // The second step can only be reached by a successful first one, so every row goes through a
    // real submit before its own fields are filled in.
    m_platform.on("POST", kRecovery, okReply({{"message", "Code sent."}}));
    auto model = screen<ForgotPasswordScreenModel>();
    model->emailTextController()->setText("ada@ondrix.test");
    await(model->runSubmit());
    QVERIFY(model->codeSent());
    // Also replaces the address the code was sent to: the e-mail is checked again in the second
    // step and may have been cleared since.
    model->emailTextController()->setText(fields[0]);
    model->codeTextController()->setText(fields[1]);
    model->newPasswordTextController()->setText(fields[2]);
    model->confirmNewPasswordTextController()->setText(fields[3]);
    // The second step's submit resets; it never asks for a code again.
    await(model->runSubmit());
    QCOMPARE(m_platform.requestCount(kRecovery), 1);
    QCOMPARE(m_platform.requestCount(kReset), 0);
    const Toast t = m_toasts.last();
    QCOMPARE(t.kind, kind);
    QCOMPARE(t.message, message);
    QCOMPARE(t.durationMs, 3000);
    QVERIFY(!model->isResettingPassword());
    // A failed check keeps the screen in the second step, so the user does not have to ask for a
    // new code.
    QVERIFY(model->codeSent());
}

void TestOnboardingScreens::forgotPasswordReset_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    // A successful reset answers like a login, with tokens and a profile, and the user goes
    // straight to the home screen.
    QTest::newRow("signed in") << okReply(sessionBody(validJwt("5"), validJwt("5"), 5, "ada")) << "/HomeScreen"
                               << "success" << "Password reset successfully";
    QTest::newRow("wrong code") << failReply("Invalid recovery code.") << "/ForgotPasswordScreen" << "error"
                                << "Invalid recovery code.";
    // A reply that is no JSON map, and a map without the session values, are both errors although
    // the request itself went through. Their texts differ in punctuation and are compared exactly,
    // so they cannot be swapped.
    QTest::newRow("not a map") << ScriptedReply::text("done").offTheContract() << "/ForgotPasswordScreen" << "error"
                               << "An error occurred. Please try again";
    QTest::newRow("no session values") << okReply({{"message", "Password changed."}}) << "/ForgotPasswordScreen"
                                       << "error" << "An error occurred, please try again";
}

void TestOnboardingScreens::forgotPasswordReset()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, location);
    QFETCH(QString, kind);
    QFETCH(QString, message);
    // Builds the stack a user would have, with the reset screen on top of the sign-in screen. A
    // failed reset has to stay there; a successful one leaves both for the home screen.
    m_routes.router()->goNamed("SignInScreen");
    m_routes.router()->pushNamed("ForgotPasswordScreen");
    m_platform.on("POST", kRecovery, okReply({{"message", "Code sent."}}));
    m_platform.on("POST", kReset, reply);
    auto model = screen<ForgotPasswordScreenModel>();
    model->emailTextController()->setText("ada@ondrix.test");
    await(model->runSubmit());
    // The blanks around the code must be gone from the request: " 975310 " is sent as "975310".
    model->codeTextController()->setText(" 975310 ");
    model->newPasswordTextController()->setText("12345678");
    model->confirmNewPasswordTextController()->setText("12345678");
    await(model->runSubmit());

    const RecordedRequest r = m_platform.lastRequest(kReset);
    // The names are compared as a list, so their order counts as well as their presence.
    QCOMPARE(r.fieldNames(), (QStringList{"email", "code", "password", "confirm_password", "is_mobile_app"}));
    QCOMPARE(r.field("code"), QStringLiteral("975310"));
    // Not polled: the route must already have changed when runSubmit() ends.
    QCOMPARE(m_routes.router()->location(), location);
    const Toast t = m_toasts.last();
    QCOMPARE(t.kind, kind);
    QCOMPARE(t.message, message);
    QCOMPARE(t.durationMs, 5000);
    // The session is stored only after a complete reply. In the failing rows neither a token nor a
    // profile id may be left behind, since the splash would take a stored valid token for a
    // signed-in user.
    if (location == "/HomeScreen") {
        QCOMPARE(stored("userProfileId").value_or(QString()), QStringLiteral("5"));
        QCOMPARE(stored("userProfileKeyword").value_or(QString()), QStringLiteral("ada"));
        QVERIFY(stored("jwtAccessToken"));
    } else {
        QVERIFY(!stored("jwtAccessToken") && !stored("userProfileId"));
    }
    QVERIFY(!model->isResettingPassword());
}

// ---- sign up ----

void TestOnboardingScreens::signUpCodeRequest_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << " " << okReply() << "info" << "Oops" << "Please enter your email";
    // The domain has no dot, which is enough for the address to be refused before anything is
    // sent.
    QTest::newRow("invalid") << "ada@ondrix" << okReply() << "error" << "Error" << "Invalid email";
    QTest::newRow("sent, trimmed") << " ada@ondrix.test " << okReply({{"message", "Code sent."}}) << "success"
                                   << "Success" << "Code sent.";
    // A success without a message still gives a toast, with its title and an empty text.
    QTest::newRow("sent without message") << "ada@ondrix.test" << okReply() << "success" << "Success" << "";
    QTest::newRow("refused") << "ada@ondrix.test" << failReply("Already registered.") << "error" << "Error"
                             << "Already registered.";
}

void TestOnboardingScreens::signUpCodeRequest()
{
    QFETCH(QString, email);
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, kind);
    QFETCH(QString, title);
    QFETCH(QString, message);
    // The delay keeps the request open long enough for the busy flag to be seen and for the second
    // call to fall into that time.
    m_platform.on("POST", kRegistrationCode, reply.withDelay(50));
    auto model = screen<SignUpScreenModel>();
    model->emailTextController()->setText(email);
    model->sendRegistrationVerificationCode();
    // Names the two rows that the model's checks stop. A new row with another bad address has to
    // be added to this condition as well.
    const bool checksFail = email.trimmed().isEmpty() || email == "ada@ondrix";
    // Compared directly after the call: the flag goes up at once for a request that is sent, and
    // not at all when a check fails.
    QCOMPARE(model->isSendingCode(), !checksFail);
    if (!checksFail)
        model->sendRegistrationVerificationCode(); // the spinner stands in the pill's place
    QTRY_VERIFY(!model->isSendingCode());
    QTRY_COMPARE(m_toasts.count(), 1);
    const Toast t = m_toasts.last();
    QCOMPARE(t.kind, kind);
    QCOMPARE(t.title, title);
    QCOMPARE(t.message, message);
    QCOMPARE(t.durationMs, 3000);
    // The second call made while the first was under way must not have sent anything, so a passing
    // row has exactly one request.
    QCOMPARE(m_platform.requestCount(kRegistrationCode), checksFail ? 0 : 1);
    if (m_platform.requestCount(kRegistrationCode))
        QCOMPARE(m_platform.lastRequest(kRegistrationCode).field("email"), email.trimmed());
}

void TestOnboardingScreens::locationReplies_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<ScriptedReply>("reply");
    // What the platform must receive as the search text, which differs from what was typed in the
    // "blanks only" row.
    QTest::addColumn<QString>("sentValue");
    QTest::addColumn<QStringList>("offered");
    QTest::newRow("three") << "Ber" << locations({"Berlin", "Bern", "Bergen"}) << "Ber"
                           << QStringList{"Berlin", "Bern", "Bergen"};
    // Blanks alone are trimmed to an empty value but the request is still sent; the model does not
    // stop it.
    QTest::newRow("blanks only") << "   " << locations({}) << "" << QStringList{};
    // Here the outer list is empty, so there is no first entry to take names from. In the row
    // above the first entry exists and is empty. Neither may offer anything.
    QTest::newRow("empty list") << "zzz" << okReply({{"locations", QJsonArray{}}}) << "zzz" << QStringList{};
    QTest::newRow("failed") << "Ber" << failReply("down", 500) << "Ber" << QStringList{};
    QTest::newRow("no list") << "Ber" << okReply({{"locations", "Berlin"}}).offTheContract() << "Ber" << QStringList{};
}

// Calls the search directly so that it can be awaited, without going through the text field. Each
// failure ends as an empty list and no toast, as a search while typing should not interrupt the
// user.
void TestOnboardingScreens::locationReplies()
{
    QFETCH(QString, text);
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, sentValue);
    QFETCH(QStringList, offered);
    m_platform.on("GET", kLocations, reply);
    auto model = screen<SignUpScreenModel>();
    await(model->getLocationSuggestions(text));
    QCOMPARE(m_platform.lastRequest(kLocations).queryValue("value"), sentValue);
    QCOMPARE(model->locationSuggestions(), offered);
    QCOMPARE(m_toasts.count(), 0);
}

void TestOnboardingScreens::staleLocationRepliesAreDropped()
{
    m_platform.on("GET", kLocations, [](const RecordedRequest &r) {
        const QString value = r.queryValue("value");
        // The shorter text is answered last.
        ScriptedReply reply = locations({value + " City"});
        // "Be" is held and "Ber" answered at once, which turns the order of the replies around.
        return value == "Be" ? std::move(reply).held() : std::move(reply);
    });
    // Made before the model so that no reply is missed. It tells when the client has received a
    // reply, which the platform's own records cannot.
    ClientReplies replies;
    auto model = screen<SignUpScreenModel>();
    model->cityTextController()->setText("Be");
    model->cityTextController()->setText("Ber");
    QTRY_COMPARE(model->locationSuggestions(), QStringList{"Ber City"});
    QVERIFY(m_platform.waitForRequest(kLocations, 2));
    QVERIFY(m_platform.waitForHeld(1));
    m_platform.releaseHeld();
    // Without this wait the last comparison could pass simply because the old reply had not
    // arrived yet.
    QVERIFY(replies.waitFor(kLocations, 2));
    QCOMPARE(model->locationSuggestions(), QStringList{"Ber City"});
}

// The field is cleared before the reply is in. When "Berlin" arrives it answers a text that is no
// longer there, so the list has to stay empty.
void TestOnboardingScreens::clearingTheLocationOffersNothing()
{
    m_platform.on("GET", kLocations, locations({"Berlin"}).held());
    ClientReplies replies;
    auto model = screen<SignUpScreenModel>();
    model->cityTextController()->setText("B");
    model->cityTextController()->setText("");
    // Setting the text does not send at once; the request goes out only when the event loop runs.
    // That is why it is awaited next.
    QCOMPARE(m_platform.requestCount(kLocations), 0);
    QVERIFY(m_platform.waitForRequest(kLocations, 1));
    QVERIFY(m_platform.waitForHeld(1));
    m_platform.releaseHeld();
    QVERIFY(replies.waitFor(kLocations));
    QCOMPARE(model->locationSuggestions(), QStringList{});
    // Two changes of the text but one request: emptying the field does not search.
    QCOMPARE(m_platform.requestCount(kLocations), 1);
    model->chooseLocation("Berlin");
    QCOMPARE(model->cityTextController()->text(), QStringLiteral("Berlin"));
}

// ---- registration lists ----

void TestOnboardingScreens::accountTypesLoad_data()
{
    // A good reply is a bare JSON array, while a map means something went wrong. Its message is
    // shown if there is one; otherwise the text depends on the status, with "please try again" for
    // the 500 and without it for the 200.
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<int>("entries");
    QTest::addColumn<QString>("toast");
    const QJsonArray types{QJsonObject{{"value", "fan"}, {"title", "Fan"}},
                           QJsonObject{{"value", "artist"}, {"title", "Artist"}}};
    QTest::newRow("list") << ScriptedReply::json(types) << 2 << "";
    QTest::newRow("refused") << failReply("Not available.") << 0 << "Not available.";
    QTest::newRow("server error") << ScriptedReply::json(QJsonObject{{"detail", "boom"}}, 500) << 0
                                  << "An error occurred, please try again";
    QTest::newRow("map without message") << ScriptedReply::json(QJsonObject{{"detail", "boom"}}).offTheContract() << 0
                                         << "An error occurred";
}

void TestOnboardingScreens::accountTypesLoad()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(int, entries);
    QFETCH(QString, toast);
    m_platform.on("GET", kAccountTypes, reply);
    auto model = screen<AccountTypeSelectionScreenModel>();
    QVERIFY(m_platform.waitForRequest(kAccountTypes));
    // The list is needed before anyone has an account, so it is asked for without a token.
    QCOMPARE(m_platform.lastRequest(kAccountTypes).header("Authorization"), QByteArray("None"));
    if (entries) {
        QTRY_COMPARE(model->accountTypes().size(), entries);
        QCOMPARE(model->accountTypeTitles(), (QStringList{"Fan", "Artist"}));
        // Stands for no choice yet. Index 0 is a real entry, "Fan", and must not appear chosen.
        QCOMPARE(model->selectedIndex(), -1);
        model->selectAccountType(1);
        // Selecting the same entry again keeps it, unlike the specializations, where a second
        // press takes the choice back.
        model->selectAccountType(1);
        QCOMPARE(model->selectedIndex(), 1);
        QCOMPARE(model->selectedAccountType()->value("value").toString(), QStringLiteral("artist"));
        QCOMPARE(m_toasts.count(), 0);
    } else {
        QTRY_COMPARE(m_toasts.count(), 1);
        QCOMPARE(m_toasts.last().title, QStringLiteral("Oops"));
        QCOMPARE(m_toasts.last().message, toast);
        QCOMPARE(m_toasts.last().durationMs, 5000);
        QCOMPARE(model->accountTypes().size(), 0);
    }
}

void TestOnboardingScreens::specializationsLoad_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<int>("entries");
    QTest::addColumn<QString>("toast");
    QTest::newRow("list") << ScriptedReply::json(QJsonArray{QJsonObject{{"value", "is_dj"}, {"title", "DJ"}}}) << 1
                          << "";
    QTest::newRow("message") << failReply("Not available.") << 0 << "Not available.";
    // The key is there but its value is null, which counts as a message and falls back to the
    // general text. The next row has no such key and stays silent.
    QTest::newRow("null message") << ScriptedReply::json(QJsonObject{{"message", QJsonValue::Null}}).offTheContract() << 0
                                  << "An error occurred";
    // A map without "message" is ignored (the client adds none to a 200 reply).
    QTest::newRow("other map") << ScriptedReply::json(QJsonObject{{"items", 1}}).offTheContract() << 0 << "";
}

void TestOnboardingScreens::specializationsLoad()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(int, entries);
    QFETCH(QString, toast);
    m_platform.on("GET", kSpecializations, reply);
    ClientReplies replies;
    auto model = screen<SpecializationSelectionScreenModel>();
    QVERIFY(m_platform.waitForRequest(kSpecializations));
    // Rows without entries would match from the start, since the list begins empty. Waiting for
    // the reply makes the check of the size and of the toasts say something.
    QVERIFY(replies.waitFor(kSpecializations));
    QTRY_COMPARE(model->specializations().size(), entries);
    if (toast.isEmpty()) {
        QCOMPARE(m_toasts.count(), 0);
    } else {
        QCOMPARE(m_toasts.count(), 1);
        QCOMPARE(m_toasts.last().message, toast);
    }
}

// The choice keeps the order of picking, not the order of the list. The four presses give
// {vocalist}, {vocalist, dj}, {dj} and {dj, vocalist}: taking an entry out and back in moves it to
// the end.
void TestOnboardingScreens::specializationToggle()
{
    m_platform.on("GET", kSpecializations,
                  ScriptedReply::json(QJsonArray{QJsonObject{{"value", "is_dj"}, {"title", "DJ"}},
                                                 QJsonObject{{"value", "is_vocalist"}, {"title", "Vocalist"}}}));
    auto model = screen<SpecializationSelectionScreenModel>();
    QTRY_COMPARE(model->specializations().size(), 2);
    QCOMPARE(model->specializationTitles(), (QStringList{"DJ", "Vocalist"}));
    model->toggleSpecializationSelection(1);
    model->toggleSpecializationSelection(0);
    model->toggleSpecializationSelection(1);
    model->toggleSpecializationSelection(1);
    QCOMPARE(model->selectedValues(), (QStringList{"is_dj", "is_vocalist"}));
    QVERIFY(model->isSelected(0) && model->isSelected(1));
    model->toggleSpecializationSelection(0);
    QCOMPARE(model->selectedValues(), QStringList{"is_vocalist"});
}

void TestOnboardingScreens::suggestionsLoad_data()
{
    QTest::addColumn<bool>("genre");
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QStringList>("suggestions");
    QTest::addColumn<QString>("toast");
    // Repeated names are dropped and the first of each keeps its place, so five names become Jazz,
    // Soul, Funk.
    QTest::newRow("genres, repeats once") << true
                                          << okReply({{"genres", QJsonArray{"Jazz", "Soul", "Jazz", "Funk", "Soul"}}})
                                          << QStringList{"Jazz", "Soul", "Funk"} << "";
    QTest::newRow("instruments") << false << okReply({{"instruments", QJsonArray{"Bass"}}}) << QStringList{"Bass"}
                                 << "";
    // The reply is a success but holds the other screen's list. The model looks only under its own
    // key and treats its absence as a failed load.
    QTest::newRow("genres missing") << true << okReply({{"instruments", QJsonArray{"Bass"}}}) << QStringList{}
                                    << "Error fetching genres list";
    QTest::newRow("instruments failed") << false << failReply("down", 503) << QStringList{}
                                        << "Error fetching instruments list";
}

void TestOnboardingScreens::suggestionsLoad()
{
    QFETCH(bool, genre);
    QFETCH(ScriptedReply, reply);
    QFETCH(QStringList, suggestions);
    QFETCH(QString, toast);
    m_platform.on("GET", kAutocomplete, reply);
    // Both screens are used through their common base class. What differs is the list they ask
    // for, the key they read and the word in the error text.
    std::unique_ptr<TagSelectionScreenModel> model;
    if (genre)
        model = screen<GenreSelectionScreenModel>();
    else
        model = screen<InstrumentSelectionScreenModel>();
    QVERIFY(m_platform.waitForRequest(kAutocomplete));
    const RecordedRequest r = m_platform.lastRequest(kAutocomplete);
    // Compared as a list of values, so asking for a second kind of list in the same request would
    // fail too.
    QCOMPARE(r.queryValues("info"), QStringList{genre ? "genres" : "instruments"});
    QCOMPARE(r.queryValue("is_mobile_app"), QStringLiteral("true"));
    if (toast.isEmpty()) {
        QTRY_COMPARE(model->suggestions(), suggestions);
    } else {
        QTRY_COMPARE(m_toasts.count(), 1);
        QCOMPARE(m_toasts.last().kind, QStringLiteral("error"));
        QCOMPARE(m_toasts.last().title, QStringLiteral("Oops"));
        QCOMPARE(m_toasts.last().message, toast);
        QCOMPARE(m_toasts.last().durationMs, 5000);
        QCOMPARE(model->suggestions(), QStringList{});
    }
}

void TestOnboardingScreens::suggestionPicking()
{
    m_platform.on("GET", kAutocomplete, okReply({{"genres", QJsonArray{"Hip Hop", "Trip Hop", "House", "Jazz"}}}));
    auto model = screen<GenreSelectionScreenModel>();
    QTRY_COMPARE(model->suggestions().size(), 4);
    // Matches anywhere in the name and without regard to case, and keeps the order of the list.
    QCOMPARE(model->matchingSuggestions("HOP"), (QStringList{"Hip Hop", "Trip Hop"}));
    QCOMPARE(model->matchingSuggestions(" hop"), (QStringList{"Hip Hop", "Trip Hop"}));
    // An empty search offers nothing, rather than all four names.
    QCOMPARE(model->matchingSuggestions(""), QStringList{});
    model->searchTextController()->setText("ja");
    model->pickSuggestion("Jazz");
    model->searchTextController()->setText("ho");
    model->pickSuggestion("House");
    // Jazz is already picked, so this adds nothing and does not move it: the result is Jazz,
    // House.
    model->pickSuggestion("Jazz");
    QCOMPARE(model->selectedNames(), (QStringList{"Jazz", "House"}));
    // Picking a name empties the search field, ready for the next one.
    QCOMPARE(model->searchTextController()->text(), QString());
    // Picked names still match.
    QCOMPARE(model->matchingSuggestions("jaz"), QStringList{"Jazz"});
    model->removeSelection("Jazz");
    QCOMPARE(model->selectedNames(), QStringList{"House"});
}

void TestOnboardingScreens::stepWithoutAnswers()
{
    m_platform.on("GET", kAccountTypes, ScriptedReply::json(QJsonArray{QJsonObject{{"value", "fan"}}}));
    // Not made with screen(), because the draft has to be set before init() runs.
    auto model = std::make_unique<AccountTypeSelectionScreenModel>();
    model->setRegistrationDraft("no-such-draft");
    model->init(nullptr);
    QVERIFY(!model->hasAnswers());
    QTRY_COMPARE(model->accountTypes().size(), 1);
    model->selectAccountType(0);
    // The list loaded and an entry is selected, but there are no earlier answers to add it to. The
    // submit ends in a toast and the route stays where it was.
    await(model->runSubmit());
    QCOMPARE(m_toasts.last().title, QStringLiteral("Oops"));
    QCOMPARE(m_toasts.last().message, QStringLiteral("An error occurred, please try again"));
    QCOMPARE(m_routes.topRoute(), QStringLiteral("SplashScreen"));

    // A draft handed on by another screen is read once, into the model's own copy.
    QObject owner;
    const QString handle = RegistrationDrafts::put(ApiMap{{"name", "Ada"}}, &owner);
    auto withAnswers = std::make_unique<AccountTypeSelectionScreenModel>();
    withAnswers->setRegistrationDraft(handle);
    // Released before the answers are read, which shows that the model took its copy when the
    // handle was set. No init() is needed for that.
    RegistrationDrafts::release(handle);
    QVERIFY(withAnswers->hasAnswers());
    QCOMPARE(withAnswers->answers().value("name").toText(), QStringLiteral("Ada"));
}

// Only models are tested here and no window is opened, so the variant without a GUI is enough. The
// include that follows is needed because the Q_OBJECT class is declared in this source file and
// not in a header.
ONDRIX_TEST_GUILESS_MAIN(TestOnboardingScreens)
#include "tst_onboarding_screens.moc"
