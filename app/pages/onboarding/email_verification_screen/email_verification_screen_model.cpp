/*
 * Sends the typed verification code together with the user's email to the onboarding action, and
 * can ask for a new code or go to sign-in.
 */
#include "pages/onboarding/email_verification_screen/email_verification_screen_model.h"

#include "common/actions/onboarding/onboarding_actions.h"
#include "common/actions/onboarding/onboarding_support.h"
#include "ff/nav/app_router.h"

EmailVerificationScreenModel::EmailVerificationScreenModel(QObject *parent)
    : OnboardingFormModel(parent), m_code(new TextEditingController(this))
{
}

void EmailVerificationScreenModel::setUserEmail(const QString &email)
{
    if (m_userEmail == email)
        return;
    m_userEmail = email;
    Q_EMIT userEmailChanged();
}

void EmailVerificationScreenModel::resendCode() { OnboardingActions::resendEmailVerificationCode(m_userEmail); }

void EmailVerificationScreenModel::openSignIn()
{
    NavRequest::signIn().replace();
}

QCoro::Task<void> EmailVerificationScreenModel::submitAction()
{
    // Both values are read when the submission starts, and the code goes out as typed, without
    // trimming.
    co_await OnboardingActions::verifyEmailVerificationCode(this, m_userEmail, m_code->text());
}
