#pragma once
// The security settings: the transfer two-factor switch, changed by a code
// the platform e-mails; a pick on the switch asks for the code, and the
// switch keeps showing the platform's status until it is read again.

#include "ff/ff_model.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroQmlTask>
#include <QCoroTask>

class SecuritySettingsScreenContentModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(QString twoFactorStatus READ twoFactorStatus NOTIFY changed)
    Q_PROPERTY(bool isSendingCode READ isSendingCode NOTIFY changed)
    Q_PROPERTY(bool showCodeInput READ showCodeInput NOTIFY changed)
    Q_PROPERTY(bool isVerifyingCode READ isVerifyingCode NOTIFY changed)
    Q_PROPERTY(QString verifyButtonText READ verifyButtonText NOTIFY changed)
    Q_PROPERTY(QString emailCode MEMBER m_code NOTIFY codeChanged)
    Q_PROPERTY(QString routeName READ routeName CONSTANT)

public:
    explicit SecuritySettingsScreenContentModel(QObject *parent = nullptr);

    bool isLoading() const { return m_loading; }
    // "Enabled", "Disabled", or empty until the first good read.
    QString twoFactorStatus() const { return m_status; }
    bool isSendingCode() const { return m_sendingCode; }
    bool showCodeInput() const { return m_showCodeInput; }
    bool isVerifyingCode() const { return m_verifying; }
    QString verifyButtonText() const;
    void setEmailCode(const QString &code) { m_code = code; }

    static QString routeName();
    // The login's authenticator devices, on a page of their own on every layout.
    Q_INVOKABLE void openAuthenticatorSetup();
    Q_INVOKABLE QCoro::QmlTask optionPicked(const QString &value);
    Q_INVOKABLE QCoro::QmlTask resendCode();
    Q_INVOKABLE QCoro::QmlTask verifyCode();
    QCoro::Task<void> get2FAStatus();
    QCoro::Task<void> send2FACode();
    QCoro::Task<void> verify2FACode();

Q_SIGNALS:
    void changed();
    void codeChanged();

protected:
    void initState(QObject *) override;

private:
    bool m_loading = false;
    QString m_status;
    bool m_sendingCode = false;
    bool m_showCodeInput = false;
    bool m_verifying = false;
    QString m_code;
};
