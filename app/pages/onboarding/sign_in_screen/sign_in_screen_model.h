/*
 * Exposes a login form to QML: two text controllers and a flag for showing the password. The
 * controllers are CONSTANT properties without a change signal, while the flag announces each
 * toggle. On sending, submitAction() reads whatever text the controllers hold at that moment.
 */
#pragma once
// Sign in with e-mail and password.

#include "ff/text_editing_controller.h"
#include "pages/onboarding/onboarding_form_model.h"

#include <QtQml/qqmlregistration.h>

class SignInScreenModel : public OnboardingFormModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TextEditingController *emailTextController READ emailTextController CONSTANT)
    Q_PROPERTY(TextEditingController *passwordTextController READ passwordTextController CONSTANT)
    Q_PROPERTY(bool passwordFieldVisibility READ passwordFieldVisibility NOTIFY passwordFieldVisibilityChanged)

public:
    explicit SignInScreenModel(QObject *parent = nullptr);

    TextEditingController *emailTextController() const { return m_email; }
    TextEditingController *passwordTextController() const { return m_password; }
    bool passwordFieldVisibility() const { return m_passwordVisible; }

    Q_INVOKABLE void togglePasswordVisibility();
    Q_INVOKABLE void openForgotPassword();
    Q_INVOKABLE void openSignUp();

Q_SIGNALS:
    void passwordFieldVisibilityChanged();

protected:
    QCoro::Task<void> submitAction() override;

private:
    // Both controllers are children of this model and are set once; QML would not notice a later
    // reassignment.
    TextEditingController *m_email;
    TextEditingController *m_password;
    bool m_passwordVisible = false;
};
