/*
 * Runs the password reset as two steps behind one submit button. While m_codeSent is false, a
 * submit checks the email and requests a recovery code; a successful reply sets the flag, and the
 * next submits send the code with the new password. A successful reset stores the session, then
 * leads home if the screen is still there. The fields are read from the controllers at the start
 * of each request, so the email can still be edited in the second step.
 */
#include "pages/onboarding/forgot_password_screen/forgot_password_screen_model.h"

#include "common/actions/onboarding/onboarding_actions.h"
#include "common/actions/onboarding/onboarding_support.h"
#include "common/firebase/firebase_analytics_utils.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/email_validator.h"
#include "common/utils/session_utils.h"
#include "common/utils/snack_bar_helper.h"
#include "ff/haptic_feedback.h"
#include "ff/nav/app_router.h"
#include "ff/nav/route_names.h"

#include <QPointer>

using namespace OnboardingSupport;

// The controllers are children of the model and are freed with it.
ForgotPasswordScreenModel::ForgotPasswordScreenModel(QObject *parent)
    : OnboardingFormModel(parent),
      m_email(new TextEditingController(this)),
      m_code(new TextEditingController(this)),
      m_newPassword(new TextEditingController(this)),
      m_confirmNewPassword(new TextEditingController(this))
{
}

void ForgotPasswordScreenModel::initState(QObject *)
{
    FirebaseAnalyticsUtils::instance().logScreenView({{QStringLiteral("screen_name"), RouteNames::forgotPassword()}});
}

// Takes the member by reference and emits stateChanged only on a real change, so callers can set a
// flag again without waking the bindings. It fits flags whose property notifies through
// stateChanged.
void ForgotPasswordScreenModel::setFlag(bool &flag, bool value)
{
    if (flag == value)
        return;
    flag = value;
    Q_EMIT stateChanged();
}

void ForgotPasswordScreenModel::toggleNewPasswordVisibility()
{
    m_newVisible = !m_newVisible;
    Q_EMIT visibilityChanged();
}

void ForgotPasswordScreenModel::toggleConfirmNewPasswordVisibility()
{
    m_confirmVisible = !m_confirmVisible;
    Q_EMIT visibilityChanged();
}

void ForgotPasswordScreenModel::resendCode()
{
    // The resend does not go through submit(), so the base's check for a running submission does
    // not cover it; these flags hold it back while a code request or a reset is under way.
    if (m_codeSent && !m_isSendingCode && !m_isResettingPassword)
        sendPasswordRecoveryCode();
}

void ForgotPasswordScreenModel::openSignIn()
{
    HapticFeedback::instance().lightImpact();
    NavRequest::signIn().replace();
}

QCoro::Task<void> ForgotPasswordScreenModel::submitAction()
{
    // Nothing in this class sets m_codeSent back to false, so after the first successful code
    // request a submit means the reset.
    if (m_codeSent)
        co_await resetPasswordAndLogin();
    else
        co_await sendPasswordRecoveryCode();
}

QCoro::Task<void> ForgotPasswordScreenModel::sendPasswordRecoveryCode()
{
    HapticFeedback::instance().lightImpact();
    QPointer<ForgotPasswordScreenModel> self(this);
    // Raised before the checks as well, so a bad email switches it on and off again within the
    // same call.
    setFlag(m_isSendingCode, true);
    const QString email = m_email->text().trimmed();
    if (email.isEmpty()) {
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeInfo(), QStringLiteral("Error"),
                                              QStringLiteral("Please enter your email"), 3000);
    } else if (!EmailValidator::validate(email)) {
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeError(), QStringLiteral("Error"),
                                              QStringLiteral("Invalid email"), 3000);
    } else {
        ApiMap body;
        body.set(QStringLiteral("email"), email);
        const ApiReply reply(
            co_await APIService::postRequest(AuthEndpoints::sendPasswordRecoveryEmailVerificationCode(), false, body));
        // A screen that has gone gets neither a toast nor a flag change.
        if (!self || self->isDisposed())
            co_return;
        if (reply.success()) {
            SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"),
                                                  reply.message(), 5000);
            // On a resend the flag is already true and this does nothing. A failed request leaves
            // the screen in the step it was in.
            setFlag(m_codeSent, true);
        } else {
            reply.showErrorToast(5000);
        }
    }
    // Reached after a rejected email, a success and a failure alike; without it resendCode would
    // stay blocked.
    setFlag(m_isSendingCode, false);
}

QCoro::Task<void> ForgotPasswordScreenModel::resetPasswordAndLogin()
{
    HapticFeedback::instance().lightImpact();
    QPointer<ForgotPasswordScreenModel> self(this);
    setFlag(m_isResettingPassword, true);
    const QString email = m_email->text().trimmed();
    const QString code = m_code->text().trimmed();
    // The email and code are trimmed but the passwords are not, since a space can be part of a
    // password.
    const QString password = m_newPassword->text();
    const QString confirmation = m_confirmNewPassword->text();

    // The first check that fails decides the message. A password of 7 characters with a different
    // confirmation reports the length, not the mismatch. The size counts UTF-16 units, so a
    // character outside the basic plane, such as an emoji, counts as two.
    std::optional<std::pair<bool, QString>> failure; // (error kind, message)
    if (email.isEmpty())
        failure = {false, QStringLiteral("Please enter your email")};
    else if (!EmailValidator::validate(email))
        failure = {true, QStringLiteral("Invalid email")};
    else if (code.isEmpty())
        failure = {false, QStringLiteral("Please enter the email verification code")};
    else if (password.isEmpty())
        failure = {false, QStringLiteral("Please enter new password")};
    else if (confirmation.isEmpty())
        failure = {false, QStringLiteral("Please confirm new password")};
    else if (password.size() < 8)
        failure = {false, QStringLiteral("New password should be at least 8 characters")};
    else if (password != confirmation)
        failure = {false, QStringLiteral("Passwords do not match")};

    if (failure) {
        // The bool picks the style of the snackbar: an invalid email shows as an error, the other
        // cases as info.
        SnackBarHelper::showTemplatedSnackbar(failure->first ? SnackBarType::typeError() : SnackBarType::typeInfo(),
                                              QStringLiteral("Error"), failure->second, 3000);
        setFlag(m_isResettingPassword, false);
        co_return;
    }

    ApiMap body;
    body.set(QStringLiteral("email"), email);
    body.set(QStringLiteral("code"), code);
    body.set(QStringLiteral("password"), password);
    body.set(QStringLiteral("confirm_password"), confirmation);
    const ApiReply reply(co_await APIService::postRequest(AuthEndpoints::resetPasswordAndLogin(), false, body));
    // Good for the failure branch, which has no wait before it. The success branch waits again in
    // storeSession and has to repeat the test.
    const bool mounted = self && !self->isDisposed();
    if (reply.success()) {
        // The session is stored even when the screen has gone meanwhile.
        const bool stored =
            co_await OnboardingActions::storeSession(reply.map(), OnboardingActions::SessionWriteOrder::TokensFirst);
        // Logged before the test for the screen, because the login took place whether or not the
        // screen is still open.
        if (stored)
            FirebaseAnalyticsUtils::instance().logLogin(QStringLiteral("email"));
        if (!self || self->isDisposed())
            co_return;
        if (stored) {
            // Navigation comes first and may dispose this model; the snackbar after it uses no
            // member.
            NavRequest::home().go();
            SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"),
                                                  QStringLiteral("Password reset successfully"), 5000);
            // Leaving for home disposes this screen; nothing more to clear.
            if (!self || self->isDisposed())
                co_return;
        } else {
            SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeError(), QStringLiteral("Oops"),
                                                  Utils::getDefaultDioExceptionErrorMessage(), 5000);
        }
    } else if (mounted) {
        // A map shows its own message (none when it has none); anything else the fixed text.
        const QVariant notAMap = QStringLiteral("An error occurred. Please try again");
        reply.showErrorToast(5000, reply.isMap() ? QVariant() : notAMap);
    }
    // Clears the flag after a failed reply, after a session that could not be stored, and when the
    // screen outlives the navigation.
    if (self && !self->isDisposed())
        setFlag(m_isResettingPassword, false);
}
