#include "pages/onboarding/onboarding_pages.h"

#include "ff/nav/app_router.h"

#include <QUrl>

namespace OnboardingPages {

void install(AppRouter *router)
{
    if (!router)
        return;
    const auto page = [](const char *folder, const char *file) {
        return QUrl(QStringLiteral("qrc:/Ondrix/pages/onboarding/%1/%2.qml")
                        .arg(QLatin1String(folder), QLatin1String(file)));
    };
    const QUrl splash = page("splash_screen", "SplashScreenWidget");
    // "/" and unknown locations show the splash screen too.
    router->setPageUrl(QStringLiteral("_initialize"), splash);
    router->setPageUrl(QStringLiteral("SplashScreen"), splash);
    router->setPageUrl(QStringLiteral("WelcomeScreen"), page("welcome_screen", "WelcomeScreenWidget"));
    router->setPageUrl(QStringLiteral("SignInScreen"), page("sign_in_screen", "SignInScreenWidget"));
    router->setPageUrl(QStringLiteral("TwoFactorAuthenticationCodeScreen"),
                       page("two_factor_authentication_code_screen", "TwoFactorAuthenticationCodeScreenWidget"));
    router->setPageUrl(QStringLiteral("EmailVerificationScreen"),
                       page("email_verification_screen", "EmailVerificationScreenWidget"));
    router->setPageUrl(QStringLiteral("SignUpScreen"), page("sign_up_screen", "SignUpScreenWidget"));
    router->setPageUrl(QStringLiteral("ForgotPasswordScreen"),
                       page("forgot_password_screen", "ForgotPasswordScreenWidget"));
    router->setPageUrl(QStringLiteral("AccountTypeSelectionScreen"),
                       page("account_type_selection_screen", "AccountTypeSelectionScreenWidget"));
    router->setPageUrl(QStringLiteral("SpecializationSelectionScreen"),
                       page("specialization_selection_screen", "SpecializationSelectionScreenWidget"));
    router->setPageUrl(QStringLiteral("GenreSelectionScreen"),
                       page("genre_selection_screen", "GenreSelectionScreenWidget"));
    router->setPageUrl(QStringLiteral("InstrumentSelectionScreen"),
                       page("instrument_selection_screen", "InstrumentSelectionScreenWidget"));

    // The page the router started on was made before the screens were known.
    const RoutePage *top = router->topPage();
    if (top && top->isPlaceholder() && router->pageUrl(top->routeName) != top->pageUrl)
        router->go(router->currentLocation());
}

} // namespace OnboardingPages
