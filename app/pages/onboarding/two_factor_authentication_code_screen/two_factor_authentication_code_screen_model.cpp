/*
 * Keeps the typed code and, on submit, passes it unchanged to OnboardingActions, which does the
 * verification; nothing is checked or trimmed here.
 */
#include "pages/onboarding/two_factor_authentication_code_screen/two_factor_authentication_code_screen_model.h"

#include "common/actions/onboarding/onboarding_actions.h"

TwoFactorAuthenticationCodeScreenModel::TwoFactorAuthenticationCodeScreenModel(QObject *parent)
    : OnboardingFormModel(parent), m_code(new TextEditingController(this))
{
}

QCoro::Task<void> TwoFactorAuthenticationCodeScreenModel::submitAction()
{
    co_await OnboardingActions::verify2FACodeForLogin(this, m_code->text());
}
