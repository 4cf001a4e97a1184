#include "pages/onboarding/onboarding_pages.h"

#include "ff/nav/view_registry.h"

namespace OnboardingPages {

void install()
{
    ViewRegistry &views = ViewRegistry::instance();
    // "/" and unknown locations show the splash screen too.
    views.registerView(QStringLiteral("_initialize"), QStringLiteral("SplashScreenWidget"));
    views.registerView(QStringLiteral("SplashScreen"), QStringLiteral("SplashScreenWidget"));
    views.registerView(QStringLiteral("WelcomeScreen"), QStringLiteral("WelcomeScreenWidget"));
    views.registerView(QStringLiteral("SignInScreen"), QStringLiteral("SignInScreenWidget"));
    views.registerView(QStringLiteral("TwoFactorAuthenticationCodeScreen"),
                       QStringLiteral("TwoFactorAuthenticationCodeScreenWidget"));
    views.registerView(QStringLiteral("EmailVerificationScreen"), QStringLiteral("EmailVerificationScreenWidget"));
    views.registerView(QStringLiteral("SignUpScreen"), QStringLiteral("SignUpScreenWidget"));
    views.registerView(QStringLiteral("ForgotPasswordScreen"), QStringLiteral("ForgotPasswordScreenWidget"));
    views.registerView(QStringLiteral("AccountTypeSelectionScreen"),
                       QStringLiteral("AccountTypeSelectionScreenWidget"));
    views.registerView(QStringLiteral("SpecializationSelectionScreen"),
                       QStringLiteral("SpecializationSelectionScreenWidget"));
    views.registerView(QStringLiteral("GenreSelectionScreen"), QStringLiteral("GenreSelectionScreenWidget"));
    views.registerView(QStringLiteral("InstrumentSelectionScreen"), QStringLiteral("InstrumentSelectionScreenWidget"));
}

} // namespace OnboardingPages
