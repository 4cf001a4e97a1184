// The onboarding screens' models walked through the demo platform's routes:
// the demo accounts sign in (one with two-factor, one that must verify its
// e-mail first), a new account registers through the whole chain, and a
// password is reset.
#include "support/test_registry.h"
#include "demo/demo_data.h"
#include "demo/demo_routes.h"

#include "common/actions/onboarding/registration_draft.h"
#include "common/services/api_service.h"
#include "pages/onboarding/account_type_selection_screen/account_type_selection_screen_model.h"
#include "pages/onboarding/email_verification_screen/email_verification_screen_model.h"
#include "pages/onboarding/forgot_password_screen/forgot_password_screen_model.h"
#include "pages/onboarding/sign_in_screen/sign_in_screen_model.h"
#include "pages/onboarding/sign_up_screen/sign_up_screen_model.h"
#include "pages/onboarding/specialization_selection_screen/specialization_selection_screen_model.h"
#include "pages/onboarding/tag_selection_screen_model.h"
#include "pages/onboarding/two_factor_authentication_code_screen/two_factor_authentication_code_screen_model.h"

#include "support/onboarding_test_support.h"

#include <QtTest>

using namespace ApiTestSupport;
using namespace OnboardingTestSupport;

// Each case drives real screen models against one fake platform and judges them by what they leave
// behind: the router's location, the last toast, the stored keys and the recorded request. Qt Test
// calls init() before every case, so a case can rely on starting at the sign-in screen.
class TestDemoOnboarding : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void demoAccountSignsIn();
    void twoFactorAccount();
    void unverifiedAccountVerifiesThenSignsIn();
    void newAccountThroughTheWholeChain();
    void passwordReset();
    void locationSuggestions();

private:
    // The draft has to be set before init(), so that a registration step already has it when it
    // initialises. The constexpr test drops that call for models not derived from
    // RegistrationStepModel, which is what lets SignInScreenModel go through the same helper. The
    // caller owns the model, which lives until the end of the case unless released earlier.
    template <class M>
    std::unique_ptr<M> screen(const QString &draft = {})
    {
        auto model = std::make_unique<M>();
        if constexpr (std::is_base_of_v<RegistrationStepModel, M>)
            model->setRegistrationDraft(draft);
        model->init(nullptr);
        return model;
    }
    // True means only that the router ended on /HomeScreen. False covers a refusal as well as a
    // detour to the two-factor or verification screen, so callers check the toast or route to tell
    // them apart. The router must not be on /HomeScreen beforehand, or a refused attempt would
    // read as a success; cases that have already reached it go back to SignInScreen first.
    bool signIn(const QString &email, const QString &password)
    {
        auto model = screen<SignInScreenModel>();
        model->emailTextController()->setText(email);
        model->passwordTextController()->setText(password);
        await(model->runSubmit());
        return m_routes.router()->location() == QStringLiteral("/HomeScreen");
    }
    // Reads the handle from the route on top, so it has to be called after the previous step has
    // navigated and before the next one does.
    QString draftHandle() const { return m_routes.topQuery(RegistrationDrafts::routeParameter()); }

    DemoData m_data;
    FakePlatform m_platform;
    RouterFixture m_routes;
    ToastRecorder m_toasts;
};

// A failed check here makes Qt Test skip all the cases. The load error is passed to QVERIFY2 so
// that the log names the cause.
void TestDemoOnboarding::initTestCase()
{
    QVERIFY(startPlatform(m_platform));
    QString error;
    QVERIFY2(m_data.load(qEnvironmentVariable("ONDRIX_SOURCE_DIR") + "/demo/data", &error), qPrintable(error));
    APIService::setupDioForCookies();
}

// The order matters: the case is reset first, then the demo routes are registered, and
// SignInScreen is pushed last as the common starting point.
void TestDemoOnboarding::init()
{
    resetCase(m_platform, m_routes, QStringLiteral("WelcomeScreen"), m_toasts);
    registerAllDemoRoutes(m_platform, m_data);
    m_routes.router()->pushNamed(QStringLiteral("SignInScreen"));
}

void TestDemoOnboarding::demoAccountSignsIn()
{
    QVERIFY(!signIn("nova@ondrix.test", "wrong password"));
    QCOMPARE(m_toasts.last().message, QStringLiteral("Invalid email or password."));
    QVERIFY(signIn("nova@ondrix.test", "LumenDemo#1"));
    QCOMPARE(stored("userProfileKeyword").value_or(QString()), QStringLiteral("nova-lumen"));
    QCOMPARE(stored("userProfileId").value_or(QString()), QStringLiteral("101"));
}

void TestDemoOnboarding::twoFactorAccount()
{
    // The password is right, yet signIn() is false because the account stops at the code screen.
    // No access token may be stored until the second factor is accepted.
    QVERIFY(!signIn("ivy@ondrix.test", "IvyDemo#2fa1"));
    QCOMPARE(m_routes.topRoute(), QStringLiteral("TwoFactorAuthenticationCodeScreen"));
    QVERIFY(!stored("jwtAccessToken"));

    auto code = screen<TwoFactorAuthenticationCodeScreenModel>();
    code->codeTextController()->setText("000000");
    await(code->runSubmit());
    QCOMPARE(m_toasts.last().message, QStringLiteral("Invalid authentication code."));
    // The same model is submitted again after the refusal, so a wrong code must leave it usable.
    // The spaces around the code check that surrounding whitespace does not spoil a correct one.
    code->codeTextController()->setText(" 112233 ");
    await(code->runSubmit());
    QCOMPARE(m_routes.router()->location(), QStringLiteral("/HomeScreen"));
    QCOMPARE(stored("userProfileKeyword").value_or(QString()), QStringLiteral("ivy-marsh"));
}

void TestDemoOnboarding::unverifiedAccountVerifiesThenSignsIn()
{
    QVERIFY(!signIn("lee@ondrix.test", "LeeDemo#mail1"));
    QCOMPARE(m_routes.topRoute(), QStringLiteral("EmailVerificationScreen"));
    QCOMPARE(m_routes.topQuery("userEmail"), QStringLiteral("lee@ondrix.test"));

    auto verify = screen<EmailVerificationScreenModel>();
    verify->setUserEmail(m_routes.topQuery("userEmail"));
    // resendCode() is not awaited, so the toast is polled for. The later check expects the title
    // "Success", which the "Sent!" toast from this step cannot satisfy.
    verify->resendCode();
    QTRY_COMPARE(m_toasts.last().title, QStringLiteral("Sent!"));
    verify->codeTextController()->setText("246810");
    await(verify->runSubmit());
    QCOMPARE(m_toasts.last().title, QStringLiteral("Success"));
    // Verifying does not sign the user in: the flow returns to SignInScreen, and the credentials
    // that were held up at the start now pass.
    QCOMPARE(m_routes.topRoute(), QStringLiteral("SignInScreen"));
    QVERIFY(signIn("lee@ondrix.test", "LeeDemo#mail1"));
}

// Every step after sign-up gets a fresh model that is tied to the earlier ones by the draft handle
// in its route. The lists are polled for because they are filled some time after init().
void TestDemoOnboarding::newAccountThroughTheWholeChain()
{
    m_routes.router()->replaceNamed("SignUpScreen");
    auto signUp = screen<SignUpScreenModel>();
    signUp->nameTextController()->setText("Rosa Vale");
    signUp->emailTextController()->setText("rosa@ondrix.test");
    await(signUp->requestRegistrationVerificationCode());
    QCOMPARE(m_toasts.last().message, QStringLiteral("A verification code was sent to rosa@ondrix.test."));
    signUp->cityTextController()->setText("Lisbon, Portugal");
    signUp->passwordTextController()->setText("RosaDemo#1");
    signUp->confirmPasswordTextController()->setText("RosaDemo#1");
    signUp->codeTextController()->setText("135790");
    signUp->setTermsAccepted(true);
    await(signUp->runSubmit());
    QCOMPARE(m_routes.topRoute(), QStringLiteral("AccountTypeSelectionScreen"));

    auto accountType = screen<AccountTypeSelectionScreenModel>(draftHandle());
    QTRY_COMPARE(accountType->accountTypes().size(), 5);
    accountType->selectAccountType(1); // artist: specialization, genre, instrument
    await(accountType->runSubmit());
    QCOMPARE(m_routes.topRoute(), QStringLiteral("SpecializationSelectionScreen"));

    auto specialization = screen<SpecializationSelectionScreenModel>(draftHandle());
    QTRY_COMPARE(specialization->specializations().size(), 7);
    // Two of the seven entries are chosen. They must arrive in the register request as is_vocalist
    // and is_producer set to "t", while an entry left alone, such as is_dj, is absent rather than
    // sent as false.
    specialization->toggleSpecializationSelection(0);
    specialization->toggleSpecializationSelection(4);
    await(specialization->runSubmit());
    QCOMPARE(m_routes.topRoute(), QStringLiteral("GenreSelectionScreen"));

    auto genres = screen<GenreSelectionScreenModel>(draftHandle());
    QTRY_VERIFY(!genres->suggestions().isEmpty());
    // Matching ignores case and looks inside the word: "OU" is found in Country, House and Soul,
    // though none of them begins with it.
    QCOMPARE(genres->matchingSuggestions("OU"), (QStringList{"Country", "House", "Soul"}));
    // Soul is picked before Jazz on purpose of order: the request must carry "Soul, Jazz", the
    // order of picking and not the alphabetical one.
    genres->pickSuggestion("Soul");
    genres->pickSuggestion("Jazz");
    await(genres->runSubmit());
    QCOMPARE(m_routes.topRoute(), QStringLiteral("InstrumentSelectionScreen"));

    auto instruments = screen<InstrumentSelectionScreenModel>(draftHandle());
    QTRY_VERIFY(!instruments->suggestions().isEmpty());
    instruments->pickSuggestion("Piano");
    // The instrument step is the last one for this account type, so its submit ends on /HomeScreen
    // with the registration done.
    await(instruments->runSubmit());

    QCOMPARE(m_routes.router()->location(), QStringLiteral("/HomeScreen"));
    const QList<Toast> shown = m_toasts.toasts();
    QCOMPARE(shown.last().message, QStringLiteral("Welcome to Ondrix"));
    const RecordedRequest r = m_platform.lastRequest("/api/v1/auth/register");
    QCOMPARE(r.field("genre"), QStringLiteral("Soul, Jazz"));
    QCOMPARE(r.field("is_vocalist"), QStringLiteral("t"));
    QCOMPARE(r.field("is_producer"), QStringLiteral("t"));
    QVERIFY(!r.hasField("is_dj"));
    QCOMPARE(stored("userProfileKeyword").value_or(QString()), QStringLiteral("rosa-vale"));

    // The new account signs in with what it registered.
    m_routes.router()->goNamed("SignInScreen");
    QVERIFY(signIn("rosa@ondrix.test", "RosaDemo#1"));
}

// One model is submitted twice. The first submit asks for a code and turns codeSent() true; the
// second sends the code with the new password and lands on /HomeScreen with the profile already
// stored.
void TestDemoOnboarding::passwordReset()
{
    m_routes.router()->pushNamed("ForgotPasswordScreen");
    auto reset = screen<ForgotPasswordScreenModel>();
    reset->emailTextController()->setText(" sam@ondrix.test ");
    await(reset->runSubmit());
    QVERIFY(reset->codeSent());
    reset->codeTextController()->setText("975310");
    reset->newPasswordTextController()->setText("RiversNew#2");
    reset->confirmNewPasswordTextController()->setText("RiversNew#2");
    await(reset->runSubmit());
    QCOMPARE(m_routes.router()->location(), QStringLiteral("/HomeScreen"));
    QCOMPARE(m_toasts.last().message, QStringLiteral("Password reset successfully"));
    QCOMPARE(stored("userProfileKeyword").value_or(QString()), QStringLiteral("sam-rivers"));

    m_routes.router()->goNamed("SignInScreen");
    // The old password is tried first, while the router is off /HomeScreen, so the success that
    // follows can only come from the new one.
    QVERIFY(!signIn("sam@ondrix.test", "RiversDemo#1"));
    QVERIFY(signIn("sam@ondrix.test", "RiversNew#2"));
}

void TestDemoOnboarding::locationSuggestions()
{
    auto signUp = screen<SignUpScreenModel>();
    // Setting the text is enough to start the lookup; nothing is submitted, and the result is
    // polled for.
    signUp->cityTextController()->setText("ber");
    QTRY_COMPARE(signUp->locationSuggestions(), (QStringList{"Berlin, Germany", "Bern, Switzerland"}));
}

// The moc include below is needed because the Q_OBJECT class is defined in this .cpp; without it
// the class would have no meta-object code to link.
ONDRIX_TEST_GUILESS_MAIN(TestDemoOnboarding)
#include "tst_demo_onboarding.moc"
