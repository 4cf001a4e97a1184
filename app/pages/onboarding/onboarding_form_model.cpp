/*
 * Lets one submission run at a time and lets later awaiting callers wait for the one in progress.
 */
#include "pages/onboarding/onboarding_form_model.h"

#include <QCoroQml>
#include <QCoroSignal>
#include <QPointer>

OnboardingFormModel::OnboardingFormModel(QObject *parent) : FFModel(parent)
{
    // The static initializer runs once per process, however many models are made.
    static const bool registered = [] {
        QCoro::Qml::registerTypes();
        return true;
    }();
    Q_UNUSED(registered);
}

void OnboardingFormModel::submit()
{
    if (!m_submitting)
        runSubmit();
}

QCoro::QmlTask OnboardingFormModel::submitTask() { return runSubmit(); }

QCoro::Task<void> OnboardingFormModel::runSubmit()
{
    if (isDisposed())
        co_return;
    if (m_submitting) {
        QPointer<OnboardingFormModel> self(this);
        // submittingChanged also fires when a submission starts, so the flag is tested again after
        // every wake-up.
        while (self && self->m_submitting)
            co_await qCoro(self.data(), &OnboardingFormModel::submittingChanged);
        co_return;
    }
    m_submitting = true;
    Q_EMIT submittingChanged();
    QPointer<OnboardingFormModel> self(this);
    co_await submitAction();
    if (!self)
        co_return;
    m_submitting = false;
    Q_EMIT submittingChanged();
}
