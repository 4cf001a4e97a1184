/*
 * Holds the sign-in form's input and hands it on: submitAction() gives both texts, exactly as
 * typed, to OnboardingActions, and the two links go through NavRequest.
 */
#include "pages/onboarding/sign_in_screen/sign_in_screen_model.h"

#include "common/actions/onboarding/onboarding_actions.h"
#include "common/actions/onboarding/onboarding_support.h"
#include "ff/nav/app_router.h"

SignInScreenModel::SignInScreenModel(QObject *parent)
    : OnboardingFormModel(parent), m_email(new TextEditingController(this)), m_password(new TextEditingController(this))
{
}

void SignInScreenModel::togglePasswordVisibility()
{
    m_passwordVisible = !m_passwordVisible;
    Q_EMIT passwordFieldVisibilityChanged();
}

void SignInScreenModel::openForgotPassword()
{
    NavRequest::forgotPassword().push();
}

void SignInScreenModel::openSignUp()
{
    // Takes this screen's place instead of stacking on it, so switching between the two forms adds
    // no screens.
    NavRequest::signUp().replace();
}

QCoro::Task<void> SignInScreenModel::submitAction()
{
    co_await OnboardingActions::verifyLoginDetails(this, m_email->text(), m_password->text());
}
