#include "pages/onboarding/onboarding_form_model.h"

#include <QPointer>

OnboardingFormModel::OnboardingFormModel(QObject *parent) : FFModel(parent) {}

void OnboardingFormModel::submit() { runSubmit(); }

QCoro::Task<void> OnboardingFormModel::runSubmit()
{
    if (m_submitting || isDisposed())
        co_return;
    m_submitting = true;
    Q_EMIT submittingChanged();
    QPointer<OnboardingFormModel> self(this);
    co_await submitAction();
    if (!self)
        co_return;
    m_submitting = false;
    Q_EMIT submittingChanged();
}
