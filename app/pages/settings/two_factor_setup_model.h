#pragma once
// The authenticator devices of the login: the list, a new device in two
// steps (the platform issues the secret, drawn as a QR code of its key URI
// and shown as text; a code from the app confirms it) and deletion after a
// confirmation. A second tap while a step's request runs does nothing. A
// copied secret is taken off the clipboard again after a short time, unless
// something else was copied meanwhile. The secret lives only here and is
// dropped when the setup is confirmed or the page closes.

#include "common/models/security_values.h"
#include "ff/ff_model.h"

#include <QString>
#include <QTimer>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <QCoroQmlTask>
#include <QCoroTask>

#include <optional>

class TwoFactorAuthenticationSetupScreenModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isLoadingDevices READ isLoadingDevices NOTIFY changed)
    Q_PROPERTY(QList<AuthenticatorDevice> devices READ devices NOTIFY changed)
    Q_PROPERTY(bool isSetupInProgress READ isSetupInProgress NOTIFY changed)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY changed)
    Q_PROPERTY(QString totpSecret READ totpSecret NOTIFY changed)
    Q_PROPERTY(QString otpauthUrl READ otpauthUrl NOTIFY changed)
    Q_PROPERTY(QString deviceName READ deviceName WRITE setDeviceName NOTIFY fieldsChanged)
    Q_PROPERTY(QString totpCode READ totpCode WRITE setTotpCode NOTIFY fieldsChanged)

public:
    static constexpr int kClipboardClearMs = 60000;

    explicit TwoFactorAuthenticationSetupScreenModel(QObject *parent = nullptr);
    ~TwoFactorAuthenticationSetupScreenModel() override;

    bool isLoadingDevices() const { return m_loadingDevices; }
    QList<AuthenticatorDevice> devices() const { return m_devices; }
    bool isSetupInProgress() const { return m_setupInProgress; }
    bool isBusy() const { return m_initiating || m_confirming; }
    QString totpSecret() const { return m_secret; }
    QString otpauthUrl() const { return m_otpauthUrl; }
    QString deviceName() const { return m_deviceName; }
    void setDeviceName(const QString &text);
    QString totpCode() const { return m_totpCode; }
    void setTotpCode(const QString &text);

    Q_INVOKABLE QCoro::QmlTask fetchDevices();
    Q_INVOKABLE QCoro::QmlTask initiateSetup();
    Q_INVOKABLE QCoro::QmlTask confirmSetup();
    Q_INVOKABLE void copySecret();
    // The device's "Delete device": the confirmation sheet, then the request.
    Q_INVOKABLE QCoro::QmlTask askDeleteDevice(int index, QObject *context);

    QCoro::Task<void> fetchTOTPDevices();
    QCoro::Task<void> initiateTOTPSetup();
    QCoro::Task<void> confirmTOTPSetup();
    QCoro::Task<void> deleteTOTPDevice(QString id);
    // The confirmation sheet's title and message for a device.
    static QString deleteMessage(const QString &name);

Q_SIGNALS:
    void changed();
    void fieldsChanged();

protected:
    void initState(QObject *) override;
    void disposeState() override;

private:
    void clearCopiedSecret();

    bool m_loadingDevices = false;
    QList<AuthenticatorDevice> m_devices;
    bool m_setupInProgress = false;
    bool m_initiating = false;
    bool m_confirming = false;
    QString m_secret;
    QString m_otpauthUrl;
    std::optional<QString> m_deviceId;
    QString m_deviceName;
    QString m_totpCode;
    QString m_copied;
    QTimer m_clipboardTimer;
};
