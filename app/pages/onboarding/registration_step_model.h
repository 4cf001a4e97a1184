#pragma once
// Base of the registration screens after sign-up (account type,
// specialization, genre, instrument): each holds its own copy of the answers
// given so far, read once from the handle its route carries.

#include "common/services/api_payload.h"
#include "pages/onboarding/onboarding_form_model.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

class RegistrationStepModel : public OnboardingFormModel {
    Q_OBJECT
    QML_ANONYMOUS
    // The route's handle of the answers; set before init.
    Q_PROPERTY(QString registrationDraft READ registrationDraft WRITE setRegistrationDraft NOTIFY registrationDraftChanged)
    Q_PROPERTY(bool hasAnswers READ hasAnswers NOTIFY registrationDraftChanged)

public:
    explicit RegistrationStepModel(QObject *parent = nullptr);

    QString registrationDraft() const { return m_handle; }
    void setRegistrationDraft(const QString &handle);
    bool hasAnswers() const { return m_answers.has_value(); }
    // The answers this screen holds (empty without a usable handle).
    ApiMap answers() const { return m_answers.value_or(ApiMap()); }
    // For tests and callers that hold the answers themselves.
    void setAnswers(const ApiMap &answers);

Q_SIGNALS:
    void registrationDraftChanged();

protected:
    // Without answers (no handle, or one that is no longer kept) a submit only
    // tells the user that something went wrong.
    QCoro::Task<void> submitAction() final;
    virtual QCoro::Task<void> submitStep(ApiMap answers) = 0;

private:
    QString m_handle;
    std::optional<ApiMap> m_answers;
};
