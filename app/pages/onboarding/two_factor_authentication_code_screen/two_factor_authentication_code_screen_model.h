/*
 * Declares a form with a single field: QML edits the text through the controller, and
 * submitAction() reads it when the form is sent.
 */
#pragma once
// The authenticator code that completes a login which asked for it.

#include "ff/text_editing_controller.h"
#include "pages/onboarding/onboarding_form_model.h"

#include <QtQml/qqmlregistration.h>

class TwoFactorAuthenticationCodeScreenModel : public OnboardingFormModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TextEditingController *codeTextController READ codeTextController CONSTANT)

public:
    explicit TwoFactorAuthenticationCodeScreenModel(QObject *parent = nullptr);
    TextEditingController *codeTextController() const { return m_code; }

protected:
    QCoro::Task<void> submitAction() override;

private:
    // A child of this model, created in the constructor and not replaced, as its CONSTANT property
    // requires.
    TextEditingController *m_code;
};
