#pragma once
// The account forms of the settings: changing the password with an e-mailed
// code, and deactivating or deleting the account with the password after a
// confirmation. The passwords and codes live only in these models' fields.

#include "ff/ff_model.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroQmlTask>
#include <QCoroTask>

#include <functional>
#include <optional>

class ChangePasswordScreenContentModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool isSendingCode READ isSendingCode NOTIFY changed)
    Q_PROPERTY(bool isChanging READ isChanging NOTIFY changed)
    Q_PROPERTY(bool hasSettings READ hasSettings NOTIFY changed)
    Q_PROPERTY(QString currentPassword MEMBER m_current NOTIFY fieldsChanged)
    Q_PROPERTY(QString newPassword MEMBER m_new NOTIFY fieldsChanged)
    Q_PROPERTY(QString confirmNewPassword MEMBER m_confirm NOTIFY fieldsChanged)
    Q_PROPERTY(QString verificationCode MEMBER m_code NOTIFY fieldsChanged)

public:
    explicit ChangePasswordScreenContentModel(QObject *parent = nullptr);

    bool isLoading() const { return m_loading; }
    bool isSendingCode() const { return m_sendingCode; }
    bool isChanging() const { return m_changing; }
    bool hasSettings() const;

    void setFields(const QString &current, const QString &next, const QString &confirm, const QString &code);
    QString currentPassword() const { return m_current; }
    QString verificationCode() const { return m_code; }

    // The first failing check's message, in the order the form is read; none
    // when every check passes.
    static std::optional<QString> check(const QString &current, const QString &next, const QString &confirm,
                                        const QString &code);

    Q_INVOKABLE QCoro::QmlTask sendCode();
    Q_INVOKABLE QCoro::QmlTask changePassword();
    QCoro::Task<void> sendVerificationCode();
    QCoro::Task<void> submit();

Q_SIGNALS:
    void changed();
    void fieldsChanged();

protected:
    void initState(QObject *) override;

private:
    bool m_loading = false;
    bool m_sendingCode = false;
    bool m_changing = false;
    QString m_current;
    QString m_new;
    QString m_confirm;
    QString m_code;
};

class DeactivateAccountScreenContentModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString password MEMBER m_password NOTIFY fieldsChanged)
    Q_PROPERTY(bool passwordVisible MEMBER m_visible NOTIFY fieldsChanged)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY changed)

public:
    enum class Action { Deactivate, Delete };
    // Opens the confirmation and awaits it; the confirm action is handed in
    // so a test can press it.
    using Confirm = std::function<QCoro::Task<void>(QString title, QString confirmLabel,
                                                    std::function<QCoro::Task<void>()> onConfirm)>;
    // What runs the logout; the session's own by default.
    using Logout = std::function<QCoro::Task<void>()>;

    explicit DeactivateAccountScreenContentModel(QObject *parent = nullptr);

    bool isBusy() const { return m_busy; }
    void setPassword(const QString &password) { m_password = password; }
    QString password() const { return m_password; }
    void setConfirm(Confirm confirm) { m_confirm = std::move(confirm); }
    void setLogout(Logout logout) { m_logout = std::move(logout); }

    Q_INVOKABLE QCoro::QmlTask deactivateAccount(QObject *context);
    Q_INVOKABLE QCoro::QmlTask deleteAccount(QObject *context);
    // The form is on screen or not: a form left (another branch, a page
    // over it) forgets the password, once no confirmation of it is open.
    Q_INVOKABLE void setShown(bool shown);
    QCoro::Task<void> run(Action action, QObject *context);
    // The request behind the confirmation.
    QCoro::Task<void> send(Action action);

Q_SIGNALS:
    void changed();
    void fieldsChanged();

protected:
    void initState(QObject *) override {}

private:
    QString m_password;
    void forgetWhenLeft();

    bool m_visible = false;
    bool m_busy = false;
    bool m_shown = true;
    Confirm m_confirm;
    Logout m_logout;
};
