/*
 * Declares the state that QML needs for the reset form: four text controllers, two visibility
 * switches and three progress flags. The controllers stay the same for the model's whole life, so
 * their properties are constant. The switches notify through visibilityChanged and the flags
 * through stateChanged, so a change of one flag makes bindings on the other two read again.
 */
#pragma once
// Password reset in two steps on one screen: the recovery code for the
// registered address, then the code with the new password, which signs in.

#include "ff/text_editing_controller.h"
#include "pages/onboarding/onboarding_form_model.h"

#include <QtQml/qqmlregistration.h>

class ForgotPasswordScreenModel : public OnboardingFormModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TextEditingController *emailTextController READ emailTextController CONSTANT)
    Q_PROPERTY(TextEditingController *codeTextController READ codeTextController CONSTANT)
    Q_PROPERTY(TextEditingController *newPasswordTextController READ newPasswordTextController CONSTANT)
    Q_PROPERTY(TextEditingController *confirmNewPasswordTextController READ confirmNewPasswordTextController CONSTANT)
    Q_PROPERTY(bool newPasswordFieldVisibility READ newPasswordFieldVisibility NOTIFY visibilityChanged)
    Q_PROPERTY(bool confirmNewPasswordFieldVisibility READ confirmNewPasswordFieldVisibility NOTIFY visibilityChanged)
    Q_PROPERTY(bool codeSent READ codeSent NOTIFY stateChanged)
    Q_PROPERTY(bool isSendingCode READ isSendingCode NOTIFY stateChanged)
    Q_PROPERTY(bool isResettingPassword READ isResettingPassword NOTIFY stateChanged)

public:
    explicit ForgotPasswordScreenModel(QObject *parent = nullptr);

    TextEditingController *emailTextController() const { return m_email; }
    TextEditingController *codeTextController() const { return m_code; }
    TextEditingController *newPasswordTextController() const { return m_newPassword; }
    TextEditingController *confirmNewPasswordTextController() const { return m_confirmNewPassword; }
    bool newPasswordFieldVisibility() const { return m_newVisible; }
    bool confirmNewPasswordFieldVisibility() const { return m_confirmVisible; }
    bool codeSent() const { return m_codeSent; }
    bool isSendingCode() const { return m_isSendingCode; }
    bool isResettingPassword() const { return m_isResettingPassword; }

    Q_INVOKABLE void toggleNewPasswordVisibility();
    Q_INVOKABLE void toggleConfirmNewPasswordVisibility();
    // The resend link of the second step.
    Q_INVOKABLE void resendCode();
    Q_INVOKABLE void openSignIn();

    // Public, but a direct call skips the one-at-a-time check of submit(); a caller has to make
    // sure no other request is running.
    QCoro::Task<void> sendPasswordRecoveryCode();
    // Checks its own fields before sending anything, and does not look at m_codeSent.
    QCoro::Task<void> resetPasswordAndLogin();

Q_SIGNALS:
    void visibilityChanged();
    void stateChanged();

protected:
    void initState(QObject *context) override;
    QCoro::Task<void> submitAction() override;

private:
    void setFlag(bool &flag, bool value);

    TextEditingController *m_email;
    TextEditingController *m_code;
    TextEditingController *m_newPassword;
    TextEditingController *m_confirmNewPassword;
    // Both passwords start hidden, and each field is switched on its own.
    bool m_newVisible = false;
    bool m_confirmVisible = false;
    // Selects the step that submitAction runs, and resendCode needs it to be true.
    bool m_codeSent = false;
    // True from the start of a code request, first or repeated, until its outcome is handled.
    bool m_isSendingCode = false;
    bool m_isResettingPassword = false;
};
