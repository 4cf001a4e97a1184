/*
 * Runs two settings forms that post account passwords: one changes the password with a code
 * requested beforehand, the other deactivates or deletes the account once the user confirms. Each
 * action sets a busy flag before it awaits, which turns away a second press, and clears it
 * afterwards. Because a page can close while a request runs, the coroutines hold their model
 * through a QPointer and test it before touching members again. For deactivation the path goes
 * from run through the confirmation to send, and the typed password has to stay in its field until
 * send reads it.
 */
#include "pages/settings/account_forms_models.h"

#include "common/actions/settings/settings_actions.h"
#include "common/notifiers/user_session.h"
#include "common/services/api_payload.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/session_utils.h"
#include "common/utils/snack_bar_helper.h"
#include "components/shared/dropups/confirmation_dropup_model.h"
#include "components/shared/dropups/dropup_actions.h"
#include "ff/haptic_feedback.h"
#include "ff/window_metrics.h"

#include <QPointer>

namespace {

void infoToast(const QString &title, const QString &message)
{
    SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeInfo(), title, message, 3000);
}

} // namespace

// ---- change password

ChangePasswordScreenContentModel::ChangePasswordScreenContentModel(QObject *parent) : FFModel(parent)
{
    // hasSettings reads the session, not a field of this model, so the session's signal is passed
    // on as changed to have its bindings read it again.
    connect(&UserSession::instance(), &UserSession::userSettingsChanged, this,
            &ChangePasswordScreenContentModel::changed);
}

bool ChangePasswordScreenContentModel::hasSettings() const
{
    return UserSession::instance().settings().loaded;
}

void ChangePasswordScreenContentModel::initState(QObject *)
{
    // The model goes in as a parameter, not a capture: the lambda object is gone after this
    // statement, while parameters live in the coroutine's frame until it ends.
    [](QPointer<ChangePasswordScreenContentModel> self) -> QCoro::Task<void> {
        // Only a first load shows the spinner; with settings already there the reload runs quietly
        // and leaves no flag to reset.
        const bool spinner = !self->hasSettings();
        if (spinner) {
            self->m_loading = true;
            Q_EMIT self->changed();
        }
        co_await SettingsActions::reloadUserSettings();
        if (!self || self->isDisposed() || !spinner)
            co_return;
        self->m_loading = false;
        Q_EMIT self->changed();
    }(this);
}

void ChangePasswordScreenContentModel::setFields(const QString &current, const QString &next, const QString &confirm,
                                                 const QString &code)
{
    m_current = current;
    m_new = next;
    m_confirm = confirm;
    m_code = code;
    // Emitted once after all four are set, so that listeners do not see a mix of old and new
    // values.
    Q_EMIT fieldsChanged();
}

// Passwords are taken as typed, without trimming, but a code of blanks counts as empty. The length
// is in UTF-16 units: "abcdefg" has 7 and fails, "abcdefgh" has 8 and goes on to the comparison.
std::optional<QString> ChangePasswordScreenContentModel::check(const QString &current, const QString &next,
                                                               const QString &confirm, const QString &code)
{
    if (current.isEmpty())
        return QStringLiteral("Please enter current password");
    if (next.isEmpty())
        return QStringLiteral("Please enter new password");
    if (confirm.isEmpty())
        return QStringLiteral("Please confirm new password");
    if (next.size() < 8)
        return QStringLiteral("New password should be at least 8 characters");
    if (next != confirm)
        return QStringLiteral("Passwords do not match");
    if (code.trimmed().isEmpty())
        return QStringLiteral("Please enter email verification code");
    return std::nullopt;
}

QCoro::QmlTask ChangePasswordScreenContentModel::sendCode() { return sendVerificationCode(); }
QCoro::QmlTask ChangePasswordScreenContentModel::changePassword() { return submit(); }

QCoro::Task<void> ChangePasswordScreenContentModel::sendVerificationCode()
{
    if (m_sendingCode)
        co_return;
    const QString email = SettingsActions::profileText(QStringLiteral("email"));
    if (email.isEmpty()) {
        infoToast(QStringLiteral("Oops"), QStringLiteral("Account email not found. Please reload page"));
        co_return;
    }
    QPointer<ChangePasswordScreenContentModel> self(this);
    m_sendingCode = true;
    Q_EMIT changed();
    ApiMap body{{QStringLiteral("email"), email}};
    const ApiReply reply(
        co_await APIService::postRequest(AuthEndpoints::sendPasswordRecoveryEmailVerificationCode(), false, body));
    // The model may have been deleted or disposed during the await, so this test must come before
    // any member is used.
    if (!self || self->isDisposed())
        co_return;
    m_sendingCode = false;
    Q_EMIT changed();
    const QString message = reply.message().toString();
    if (reply.success())
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"), message, 3000);
    else
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeError(), QStringLiteral("Error"), message, 3000);
}

QCoro::Task<void> ChangePasswordScreenContentModel::submit()
{
    if (m_changing)
        co_return;
    HapticFeedback::instance().lightImpact();
    if (const std::optional<QString> failure = check(m_current, m_new, m_confirm, m_code)) {
        infoToast(QStringLiteral("Error"), *failure);
        co_return;
    }
    QPointer<ChangePasswordScreenContentModel> self(this);
    m_changing = true;
    Q_EMIT changed();
    ApiMap body{{QStringLiteral("curpass"), m_current},
                {QStringLiteral("pass"), m_new},
                {QStringLiteral("pass2"), m_confirm},
                {QStringLiteral("email"), SettingsActions::profileText(QStringLiteral("email"))},
                {QStringLiteral("code"), m_code.trimmed()}};
    const ApiReply reply(co_await APIService::postRequest(SettingsEndpoints::changePassword(), true, body));
    if (!self || self->isDisposed())
        co_return;
    m_changing = false;
    Q_EMIT changed();
    if (!reply.success()) {
        reply.showErrorToast(5000);
        co_return;
    }
    SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"), reply.message(), 6000);
    // Only a success empties the form; after a failed request the input stays for another try.
    setFields({}, {}, {}, {});
}

// ---- deactivate and delete

DeactivateAccountScreenContentModel::DeactivateAccountScreenContentModel(QObject *parent) : FFModel(parent)
{
    m_logout = [] { return Utils::logoutUser(); };
}

QCoro::QmlTask DeactivateAccountScreenContentModel::deactivateAccount(QObject *context)
{
    return run(Action::Deactivate, context);
}

QCoro::QmlTask DeactivateAccountScreenContentModel::deleteAccount(QObject *context)
{
    return run(Action::Delete, context);
}

void DeactivateAccountScreenContentModel::setShown(bool shown)
{
    m_shown = shown;
    forgetWhenLeft();
}

// Called from setShown and at the end of run, since either the leaving or the end of the
// confirmation can come last. If the page is left with the confirmation open, setShown(false)
// stops at m_busy and the password is cleared when run calls again. With nothing to clear, no
// signal is sent.
void DeactivateAccountScreenContentModel::forgetWhenLeft()
{
    if (m_shown || m_busy || (m_password.isEmpty() && !m_visible))
        return;
    m_password.clear();
    m_visible = false;
    Q_EMIT fieldsChanged();
}

QCoro::Task<void> DeactivateAccountScreenContentModel::run(Action action, QObject *context)
{
    if (m_busy)
        co_return;
    HapticFeedback::instance().lightImpact();
    if (m_password.isEmpty()) {
        infoToast(QStringLiteral("Error"), QStringLiteral("Please enter your password"));
        co_return;
    }
    QPointer<DeactivateAccountScreenContentModel> self(this);
    m_busy = true;
    Q_EMIT changed();
    const bool deleting = action == Action::Delete;
    const QString label = deleting ? QStringLiteral("Delete Account") : QStringLiteral("Deactivate Account");
    const QString title = label + QLatin1Char('?');
    // Holds the model weakly: if it is gone when the user confirms, nothing is sent.
    std::function<QCoro::Task<void>()> onConfirm = [self, action]() -> QCoro::Task<void> {
        HapticFeedback::instance().lightImpact();
        if (self)
            co_await self->send(action);
    };
    if (m_confirm) {
        co_await m_confirm(title, label, onConfirm);
    } else {
        const DropupWidget sheet = ConfirmationDropupModel::widget(title, std::nullopt, label,
                                                                   DropupCallback::wrap(onConfirm, this));
        co_await DropupUtils::showDropup(sheet, context, 0.5 * WindowMetrics::instance().windowSize().height());
    }
    if (!self)
        co_return;
    // Must come before forgetWhenLeft, which returns at once while m_busy is set.
    m_busy = false;
    Q_EMIT changed();
    forgetWhenLeft();
}

QCoro::Task<void> DeactivateAccountScreenContentModel::send(Action action)
{
    QPointer<DeactivateAccountScreenContentModel> self(this);
    const QString url = action == Action::Delete ? SettingsEndpoints::deleteAccount()
                                                 : SettingsEndpoints::deactivateAccount();
    ApiMap body{{QStringLiteral("password"), m_password}};
    // Copied before the await, like the password in the body, because the model can be gone when
    // the reply arrives and the logout must still run.
    Logout logout = m_logout;
    const ApiReply reply(co_await APIService::postRequest(url, true, body));
    if (reply.success()) {
        // The platform says whether the session ends; otherwise the user
        // stays here, the password still in the field.
        const bool endsSession = reply.value(QLatin1String("logoutUser")) == QJsonValue(true);
        // Only a JSON true ends the session; the string "true" or the number 1 leaves the user
        // logged in.
        if (endsSession && logout)
            co_await logout();
        // Without a logout the success message belongs to this form and is dropped with it; when
        // the session ends it is shown even if the model is gone.
        if (!endsSession && (!self || self->isDisposed()))
            co_return;
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"), reply.message(),
                                              3000);
        co_return;
    }
    if (self && !self->isDisposed())
        reply.showErrorToast(5000);
}
