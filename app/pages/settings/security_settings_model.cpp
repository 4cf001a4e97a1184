/*
 * Drives a two-step change of the two-factor setting: one request has a code sent, a second one
 * submits the code typed by the user, and a status read then brings in the result. The model does
 * not work out the new status itself; m_status is written in get2FAStatus() alone. Sending and
 * verifying have separate busy flags, which drop a repeated press and feed the page's bindings.
 * The flags are cleared on both success and failure, unless the page has closed in the meantime.
 */
#include "pages/settings/security_settings_model.h"

#include "common/models/security_values.h"
#include "common/services/api_payload.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/snack_bar_helper.h"
#include "ff/haptic_feedback.h"
#include "ff/nav/nav_request.h"

#include <QPointer>

SecuritySettingsScreenContentModel::SecuritySettingsScreenContentModel(QObject *parent) : FFModel(parent) {}

void SecuritySettingsScreenContentModel::initState(QObject *) { get2FAStatus(); }

QString SecuritySettingsScreenContentModel::verifyButtonText() const
{
    return m_status == QLatin1String("Disabled") ? QStringLiteral("Enable 2FA") : QStringLiteral("Disable 2FA");
}

QCoro::QmlTask SecuritySettingsScreenContentModel::optionPicked(const QString &value)
{
    HapticFeedback::instance().lightImpact();
    // The picked value matters only as empty or not: "Enabled" and "Disabled" both ask for a code.
    // The lambda takes parameters instead of captures, as a coroutine keeps its parameters while
    // captures would die with the temporary lambda.
    return [](QPointer<SecuritySettingsScreenContentModel> self, QString picked) -> QCoro::Task<void> {
        if (self && !picked.isEmpty())
            co_await self->send2FACode();
    }(this, value);
}

QCoro::QmlTask SecuritySettingsScreenContentModel::resendCode()
{
    HapticFeedback::instance().lightImpact();
    return send2FACode();
}

QCoro::QmlTask SecuritySettingsScreenContentModel::verifyCode()
{
    HapticFeedback::instance().lightImpact();
    return verify2FACode();
}

QCoro::Task<void> SecuritySettingsScreenContentModel::get2FAStatus()
{
    QPointer<SecuritySettingsScreenContentModel> self(this);
    m_loading = true;
    Q_EMIT changed();
    const ApiReply reply(co_await APIService::getRequest(SettingsEndpoints::get2FAStatus()));
    if (!self || self->isDisposed())
        co_return;
    // A good reply without a boolean status is read as a failed one.
    const std::optional<bool> enabled = reply.success() ? SecurityValues::twoFactorEnabled(reply.map()) : std::nullopt;
    // A failed read leaves the last known status in place, so the page does not fall back to an
    // empty one.
    if (enabled)
        m_status = *enabled ? QStringLiteral("Enabled") : QStringLiteral("Disabled");
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<void> SecuritySettingsScreenContentModel::send2FACode()
{
    if (m_sendingCode)
        co_return;
    QPointer<SecuritySettingsScreenContentModel> self(this);
    m_sendingCode = true;
    Q_EMIT changed();
    const ApiReply reply(co_await APIService::postRequest(SettingsEndpoints::send2FACode()));
    if (!self || self->isDisposed())
        co_return;
    if (reply.success()) {
        m_showCodeInput = true;
        // A newly sent code starts with an empty box, so a code typed for an earlier message is
        // not submitted again. The box's property has its own signal, which is why codeChanged()
        // goes out beside changed().
        m_code.clear();
        Q_EMIT codeChanged();
        Q_EMIT changed();
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"), reply.message(),
                                              5000);
    } else {
        reply.showErrorToast(5000);
    }
    m_sendingCode = false;
    Q_EMIT changed();
}

QCoro::Task<void> SecuritySettingsScreenContentModel::verify2FACode()
{
    if (m_verifying)
        co_return;
    // Spaces around a pasted code are dropped, " 1234 " being sent as "1234", and a text of spaces
    // alone counts as empty. This check comes before m_verifying is set, so the early return
    // leaves no busy flag behind.
    const QString code = m_code.trimmed();
    if (code.isEmpty()) {
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeError(), QStringLiteral("Oops"),
                                              QStringLiteral("Please enter email code"), 5000);
        co_return;
    }
    QPointer<SecuritySettingsScreenContentModel> self(this);
    m_verifying = true;
    Q_EMIT changed();
    ApiMap body{{QStringLiteral("code"), code}};
    const ApiReply reply(co_await APIService::postRequest(SettingsEndpoints::verify2FACode(), true, body));
    if (!self || self->isDisposed())
        co_return;
    if (reply.success()) {
        m_showCodeInput = false;
        // Started without waiting: it turns the loader on at once, and the message and the end of
        // m_verifying do not depend on how long the status read takes.
        get2FAStatus();
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"), reply.message(),
                                              5000);
    } else {
        reply.showErrorToast(5000);
    }
    m_verifying = false;
    Q_EMIT changed();
}

QString SecuritySettingsScreenContentModel::routeName() { return NavRequest::securitySettings().routeName; }

void SecuritySettingsScreenContentModel::openAuthenticatorSetup() { NavRequest::twoFactorSetup().push(); }
