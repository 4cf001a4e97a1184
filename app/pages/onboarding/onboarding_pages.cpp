/*
 * Fills the view registry with the onboarding pages, tying each view name to the QML type that
 * draws it. The calls all name the same QML module and hold no state of their own, so a new screen
 * needs one more call here.
 */
#include "pages/onboarding/onboarding_pages.h"

#include "ff/nav/view_registry.h"

namespace OnboardingPages {

void install()
{
    // Held by reference, so the entries go into the shared registry and not into a copy.
    ViewRegistry &views = ViewRegistry::instance();
    // "/" and unknown locations show the splash screen too.
    views.registerView(QStringLiteral("_initialize"), QStringLiteral("SplashScreenWidget"),
                       QmlModule::kPagesOnboarding);
    // The same widget as the entry above under a second name, so both names lead to the splash
    // screen.
    views.registerView(QStringLiteral("SplashScreen"), QStringLiteral("SplashScreenWidget"),
                       QmlModule::kPagesOnboarding);
    views.registerView(QStringLiteral("WelcomeScreen"), QStringLiteral("WelcomeScreenWidget"),
                       QmlModule::kPagesOnboarding);
    // The names are plain strings that the compiler cannot check: "SignInScreen" is the view,
    // "SignInScreenWidget" the QML type, and a typo in either still builds.
    views.registerView(QStringLiteral("SignInScreen"), QStringLiteral("SignInScreenWidget"),
                       QmlModule::kPagesOnboarding);
    views.registerView(QStringLiteral("TwoFactorAuthenticationCodeScreen"),
                       QStringLiteral("TwoFactorAuthenticationCodeScreenWidget"), QmlModule::kPagesOnboarding);
    views.registerView(QStringLiteral("EmailVerificationScreen"), QStringLiteral("EmailVerificationScreenWidget"),
                       QmlModule::kPagesOnboarding);
    views.registerView(QStringLiteral("SignUpScreen"), QStringLiteral("SignUpScreenWidget"),
                       QmlModule::kPagesOnboarding);
    views.registerView(QStringLiteral("ForgotPasswordScreen"), QStringLiteral("ForgotPasswordScreenWidget"),
                       QmlModule::kPagesOnboarding);
    // The last four entries are the steps that collect answers after sign-up.
    views.registerView(QStringLiteral("AccountTypeSelectionScreen"),
                       QStringLiteral("AccountTypeSelectionScreenWidget"), QmlModule::kPagesOnboarding);
    views.registerView(QStringLiteral("SpecializationSelectionScreen"),
                       QStringLiteral("SpecializationSelectionScreenWidget"), QmlModule::kPagesOnboarding);
    views.registerView(QStringLiteral("GenreSelectionScreen"), QStringLiteral("GenreSelectionScreenWidget"),
                       QmlModule::kPagesOnboarding);
    views.registerView(QStringLiteral("InstrumentSelectionScreen"), QStringLiteral("InstrumentSelectionScreenWidget"),
                       QmlModule::kPagesOnboarding);
}

} // namespace OnboardingPages
