/*
 * Declares the sign-up form's state for QML and the coroutines that fill it. The fields are shared
 * as controllers that QML edits in place, while the remaining state is read through properties
 * with change signals. Private setters emit for the busy flag and the suggestions only when the
 * value really changes, so bindings are not woken for nothing. submitAction() collects all the
 * fields at the end.
 */
#pragma once
// Sign up: the new account's details, the e-mail code requested from here,
// location suggestions, and the acceptance of the terms.

#include "ff/text_editing_controller.h"
#include "pages/onboarding/onboarding_form_model.h"

#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class SignUpScreenModel : public OnboardingFormModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TextEditingController *nameTextController READ nameTextController CONSTANT)
    Q_PROPERTY(TextEditingController *emailTextController READ emailTextController CONSTANT)
    Q_PROPERTY(TextEditingController *cityTextController READ cityTextController CONSTANT)
    Q_PROPERTY(TextEditingController *passwordTextController READ passwordTextController CONSTANT)
    Q_PROPERTY(TextEditingController *confirmPasswordTextController READ confirmPasswordTextController CONSTANT)
    Q_PROPERTY(TextEditingController *codeTextController READ codeTextController CONSTANT)
    Q_PROPERTY(TextEditingController *referralCodeTextController READ referralCodeTextController CONSTANT)
    Q_PROPERTY(bool passwordFieldVisibility1 READ passwordFieldVisibility1 NOTIFY visibilityChanged)
    Q_PROPERTY(bool passwordFieldVisibility2 READ passwordFieldVisibility2 NOTIFY visibilityChanged)
    Q_PROPERTY(bool termsAccepted READ termsAccepted WRITE setTermsAccepted NOTIFY termsAcceptedChanged)
    Q_PROPERTY(bool isSendingCode READ isSendingCode NOTIFY isSendingCodeChanged)
    Q_PROPERTY(QStringList locationSuggestions READ locationSuggestions NOTIFY locationSuggestionsChanged)

public:
    explicit SignUpScreenModel(QObject *parent = nullptr);

    TextEditingController *nameTextController() const { return m_name; }
    TextEditingController *emailTextController() const { return m_email; }
    TextEditingController *cityTextController() const { return m_city; }
    TextEditingController *passwordTextController() const { return m_password; }
    TextEditingController *confirmPasswordTextController() const { return m_confirmPassword; }
    TextEditingController *codeTextController() const { return m_code; }
    TextEditingController *referralCodeTextController() const { return m_referralCode; }
    bool passwordFieldVisibility1() const { return m_visible1; }
    bool passwordFieldVisibility2() const { return m_visible2; }
    // Unset and refused both read as false, so callers of this getter cannot tell them apart.
    bool termsAccepted() const { return m_termsAccepted.value_or(false); }
    void setTermsAccepted(bool accepted);
    bool isSendingCode() const { return m_isSendingCode; }
    QStringList locationSuggestions() const { return m_locationSuggestions; }

    Q_INVOKABLE void togglePasswordVisibility1();
    Q_INVOKABLE void togglePasswordVisibility2();
    // The "Get code" pill; ignored while a code request runs.
    Q_INVOKABLE void sendRegistrationVerificationCode();
    // Does the work without looking at the busy flag; that guard is in
    // sendRegistrationVerificationCode(), the entry QML should use.
    QCoro::Task<void> requestRegistrationVerificationCode();
    // A location option was chosen: it becomes the field's text.
    Q_INVOKABLE void chooseLocation(const QString &option);
    Q_INVOKABLE void openTermsOfUse();
    Q_INVOKABLE void openPrivacyPolicy();
    Q_INVOKABLE void openSignIn();

    // Searches the location text; only the reply to the latest search fills the list.
    QCoro::Task<void> getLocationSuggestions(QString text);

Q_SIGNALS:
    // Shared by both password flags, so toggling one makes the bindings of the other read again as
    // well.
    void visibilityChanged();
    void termsAcceptedChanged();
    void isSendingCodeChanged();
    void locationSuggestionsChanged();

protected:
    QCoro::Task<void> submitAction() override;

private:
    // Compares the whole list first: clearing a list that is already empty emits nothing.
    void setLocationSuggestions(const QStringList &list);
    void setSendingCode(bool sending);

    // The seven controllers are created in the constructor as children of this model, which
    // deletes them with itself. Their properties are CONSTANT, so the pointers must stay the same
    // for the model's life.
    TextEditingController *m_name;
    TextEditingController *m_email;
    TextEditingController *m_city;
    TextEditingController *m_password;
    TextEditingController *m_confirmPassword;
    TextEditingController *m_code;
    TextEditingController *m_referralCode;
    bool m_visible1 = false;
    bool m_visible2 = false;
    // Empty until setTermsAccepted() is first called.
    std::optional<bool> m_termsAccepted;
    // True from just before the code request is sent until its reply is handled.
    bool m_isSendingCode = false;
    QStringList m_locationSuggestions;
    // Raised by each search, including one for an empty text, so a reply still on its way cannot
    // refill a list that was cleared since.
    quint64 m_locationGeneration = 0;
};
