/*
 * Runs the authenticator page as a set of coroutines that send a request, wait, and then write the
 * answer into the fields the view reads. Setup goes in order: initiating stores the secret, key
 * URI and device id and marks a setup as under way, and only then does confirming send a code. A
 * successful confirmation or deletion fetches the device list again instead of editing it locally.
 * Two signals split the updates: fieldsChanged for the two typed texts, changed for the rest. Code
 * that resumes after a request first checks that the model still exists and is not disposed.
 */
#include "pages/settings/two_factor_setup_model.h"

#include "common/services/api_payload.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/snack_bar_helper.h"
#include "common/utils/ui_timing.h"
#include "components/shared/dropups/confirmation_dropup_model.h"
#include "components/shared/dropups/dropup_actions.h"
#include "ff/frame_scheduler.h"
#include "ff/haptic_feedback.h"
#include "ff/window_metrics.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QUrl>

TwoFactorAuthenticationSetupScreenModel::TwoFactorAuthenticationSetupScreenModel(QObject *parent) : FFModel(parent)
{
    // Single shot, so one copy leads to one clearing; the next copy starts the timer again.
    m_clipboardTimer.setSingleShot(true);
    connect(&m_clipboardTimer, &QTimer::timeout, this, &TwoFactorAuthenticationSetupScreenModel::clearCopiedSecret);
}

// Covers a model destroyed without disposeState. After disposeState this finds m_copied empty and
// does nothing.
TwoFactorAuthenticationSetupScreenModel::~TwoFactorAuthenticationSetupScreenModel()
{
    clearCopiedSecret();
}

// The first fetch waits for a frame, and the model can be closed or destroyed before then, hence
// the guarded pointer in the callback.
void TwoFactorAuthenticationSetupScreenModel::initState(QObject *)
{
    QPointer<TwoFactorAuthenticationSetupScreenModel> self(this);
    FrameScheduler::afterFrame([self] {
        if (self && !self->isDisposed())
            self->fetchTOTPDevices();
    }, this);
}

void TwoFactorAuthenticationSetupScreenModel::disposeState()
{
    // A copied secret does not outlive the page on the clipboard.
    clearCopiedSecret();
    m_secret.clear();
    m_otpauthUrl.clear();
}

void TwoFactorAuthenticationSetupScreenModel::setDeviceName(const QString &text)
{
    // An unchanged text emits nothing, which keeps a two-way binding from the input field from
    // echoing back and forth.
    if (text == m_deviceName)
        return;
    m_deviceName = text;
    Q_EMIT fieldsChanged();
}

void TwoFactorAuthenticationSetupScreenModel::setTotpCode(const QString &text)
{
    if (text == m_totpCode)
        return;
    m_totpCode = text;
    Q_EMIT fieldsChanged();
}

QCoro::QmlTask TwoFactorAuthenticationSetupScreenModel::fetchDevices() { return fetchTOTPDevices(); }
QCoro::QmlTask TwoFactorAuthenticationSetupScreenModel::initiateSetup() { return initiateTOTPSetup(); }
QCoro::QmlTask TwoFactorAuthenticationSetupScreenModel::confirmSetup() { return confirmTOTPSetup(); }

QCoro::Task<void> TwoFactorAuthenticationSetupScreenModel::fetchTOTPDevices()
{
    QPointer<TwoFactorAuthenticationSetupScreenModel> self(this);
    m_loadingDevices = true;
    Q_EMIT changed();
    const ApiReply reply(co_await APIService::getRequest(SettingsEndpoints::twoFactor_Devices()));
    // The test for null must come before any member is touched: the model may have been destroyed
    // while the request was out.
    if (!self || self->isDisposed())
        co_return;
    if (reply.success()) {
        // A success without a list holds no devices.
        m_devices = AuthenticatorDevice::listOfReply(reply.map());
    } else {
        // A failed fetch leaves the list as it was, so devices already shown stay visible.
        reply.showErrorToast(5000);
    }
    m_loadingDevices = false;
    Q_EMIT changed();
}

QCoro::Task<void> TwoFactorAuthenticationSetupScreenModel::initiateTOTPSetup()
{
    // Set before the request and reset after it, the flag turns a second call away before it can
    // ask for another secret.
    if (m_initiating)
        co_return;
    QPointer<TwoFactorAuthenticationSetupScreenModel> self(this);
    m_initiating = true;
    Q_EMIT changed();
    ApiMap body;
    const QString name = m_deviceName.trimmed();
    // The name is optional and is left out when blank: "  Phone " is sent as "Phone", while three
    // spaces send no name field at all.
    if (!name.isEmpty())
        body.set(QStringLiteral("name"), name);
    const ApiReply reply(co_await APIService::postRequest(SettingsEndpoints::twoFactor_InitiateSetup(), true, body));
    if (!self || self->isDisposed())
        co_return;
    m_initiating = false;
    if (reply.success()) {
        const AuthenticatorSetup setup = AuthenticatorSetup::fromJson(reply.map());
        m_secret = setup.secret;
        m_otpauthUrl = setup.otpauthUrl;
        m_deviceId = setup.deviceId;
        m_setupInProgress = true;
    } else {
        reply.showErrorToast(5000);
    }
    Q_EMIT changed();
}

QCoro::Task<void> TwoFactorAuthenticationSetupScreenModel::confirmTOTPSetup()
{
    // A code can only be confirmed against a device that initiating has issued, so without a setup
    // under way the call ends silently.
    if (m_confirming || !m_setupInProgress)
        co_return;
    const QString code = m_totpCode.trimmed();
    if (code.isEmpty()) {
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeError(), QStringLiteral("Oops"),
                                              QStringLiteral("Please enter code from your authenticator app"), 3000);
        co_return;
    }
    QPointer<TwoFactorAuthenticationSetupScreenModel> self(this);
    m_confirming = true;
    Q_EMIT changed();
    // The id from the initiating reply ties the code to its device; if that reply held none, an
    // empty string is sent.
    ApiMap body{{QStringLiteral("device_id"), m_deviceId.value_or(QString())}, {QStringLiteral("token"), code}};
    const ApiReply reply(co_await APIService::postRequest(SettingsEndpoints::twoFactor_ConfirmSetup(), true, body));
    if (!self || self->isDisposed()) {
        if (reply.success() && self)
            self->fetchTOTPDevices();
        co_return;
    }
    m_confirming = false;
    // A refused code keeps the secret, the device id and the typed text, so the user can correct
    // the code and confirm again within the same setup.
    if (!reply.success()) {
        reply.showErrorToast(5000);
        Q_EMIT changed();
        co_return;
    }
    // Ends the setup and empties both inputs for the next device. A secret still on the clipboard
    // is not affected: m_copied holds its own text, so the timer can still recognise and remove
    // it.
    m_setupInProgress = false;
    m_secret.clear();
    m_otpauthUrl.clear();
    m_deviceId.reset();
    m_deviceName.clear();
    m_totpCode.clear();
    Q_EMIT fieldsChanged();
    Q_EMIT changed();
    // Not awaited: the task runs on by itself, and the success message appears without waiting for
    // the new list.
    fetchTOTPDevices();
    SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"), reply.message(), 3000);
}

void TwoFactorAuthenticationSetupScreenModel::copySecret()
{
    HapticFeedback::instance().lightImpact();
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard || m_secret.isEmpty())
        return;
    clipboard->setText(m_secret);
    // Remembered separately from m_secret, because the later clearing compares the clipboard with
    // what was really put there.
    m_copied = m_secret;
    // Starting a running timer restarts it, so a second copy gets the full time again, counted
    // from that copy.
    m_clipboardTimer.start(UiTiming::ms(kClipboardClearMs));
    SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"),
                                          QStringLiteral("2FA secret copied to clipboard"), 3000);
}

// Reached from the timer, from disposeState and from the destructor. Emptying m_copied at the end
// makes repeated calls harmless.
void TwoFactorAuthenticationSetupScreenModel::clearCopiedSecret()
{
    m_clipboardTimer.stop();
    if (m_copied.isEmpty())
        return;
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Cleared only while it still holds the copied secret, so a text the user copied since then
    // survives.
    if (clipboard && clipboard->text() == m_copied)
        clipboard->clear();
    m_copied.clear();
}

QString TwoFactorAuthenticationSetupScreenModel::deleteMessage(const QString &name)
{
    return QStringLiteral("Are you sure you want to delete the device ") + name
           + QStringLiteral("?\nThis action cannot be undone");
}

QCoro::QmlTask TwoFactorAuthenticationSetupScreenModel::askDeleteDevice(int index, QObject *context)
{
    // The values are passed as parameters, not captured: a coroutine keeps its parameters in its
    // own frame, whereas the captures would vanish with this temporary lambda at the first
    // suspension.
    return [](QPointer<TwoFactorAuthenticationSetupScreenModel> self, int index, QObject *context) -> QCoro::Task<void> {
        if (!self || index < 0 || index >= self->m_devices.size())
            co_return;
        HapticFeedback::instance().lightImpact();
        // Copied out of the list, since a fetch may replace m_devices while the sheet is open. The
        // confirmation then deletes by id, not by a row number that may have shifted.
        const AuthenticatorDevice device = self->m_devices.at(index);
        const QString id = device.id;
        const QString message = deleteMessage(device.name);
        auto onConfirm = [self, id]() -> QCoro::Task<void> {
            HapticFeedback::instance().lightImpact();
            if (self)
                co_await self->deleteTOTPDevice(id);
        };
        const DropupWidget sheet = ConfirmationDropupModel::widget(
            QStringLiteral("Delete device?"), message, QStringLiteral("Delete device"),
            DropupCallback::wrap(onConfirm, self.data()));
        co_await DropupUtils::showDropup(sheet, context, 0.5 * WindowMetrics::instance().windowSize().height());
    }(QPointer<TwoFactorAuthenticationSetupScreenModel>(this), index, context);
}

// The id is taken by value so that it lives in the coroutine's frame across the request.
QCoro::Task<void> TwoFactorAuthenticationSetupScreenModel::deleteTOTPDevice(QString id)
{
    QPointer<TwoFactorAuthenticationSetupScreenModel> self(this);
    // Encoding keeps the id within one path segment: "a/b" becomes "a%2Fb" and cannot add a level
    // to the path.
    const QString path = SettingsEndpoints::twoFactor_DeleteDevice() + QLatin1Char('/')
                         + QString::fromLatin1(QUrl::toPercentEncoding(id)) + QLatin1Char('/');
    const ApiReply reply(co_await APIService::deleteRequest(path));
    if (!self || self->isDisposed()) {
        if (reply.success() && self)
            self->fetchTOTPDevices();
        co_return;
    }
    if (!reply.success()) {
        reply.showErrorToast(5000);
        co_return;
    }
    fetchTOTPDevices();
    SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"), reply.message(), 3000);
}
