#pragma once
// The code mailed to the account's address; a link asks for a new one.

#include "ff/text_editing_controller.h"
#include "pages/onboarding/onboarding_form_model.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

class EmailVerificationScreenModel : public OnboardingFormModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString userEmail READ userEmail WRITE setUserEmail NOTIFY userEmailChanged)
    Q_PROPERTY(TextEditingController *codeTextController READ codeTextController CONSTANT)

public:
    explicit EmailVerificationScreenModel(QObject *parent = nullptr);

    QString userEmail() const { return m_userEmail; }
    void setUserEmail(const QString &email);
    TextEditingController *codeTextController() const { return m_code; }

    // Every call sends one request.
    Q_INVOKABLE void resendCode();
    Q_INVOKABLE void openSignIn();

Q_SIGNALS:
    void userEmailChanged();

protected:
    QCoro::Task<void> submitAction() override;

private:
    QString m_userEmail;
    TextEditingController *m_code;
};
