/*
 * Looks up the answers for the route's handle and passes them to the subclass's submitStep.
 */
#include "pages/onboarding/registration_step_model.h"

#include "common/actions/onboarding/registration_draft.h"
#include "common/utils/session_utils.h"
#include "common/utils/snack_bar_helper.h"

RegistrationStepModel::RegistrationStepModel(QObject *parent) : OnboardingFormModel(parent) {}

void RegistrationStepModel::setRegistrationDraft(const QString &handle)
{
    // An unchanged handle is skipped only while answers are held; otherwise the lookup runs again.
    if (m_handle == handle && m_answers)
        return;
    m_handle = handle;
    m_answers = RegistrationDrafts::find(handle);
    Q_EMIT registrationDraftChanged();
}

void RegistrationStepModel::setAnswers(const ApiMap &answers)
{
    m_answers = answers;
    Q_EMIT registrationDraftChanged();
}

QCoro::Task<void> RegistrationStepModel::submitAction()
{
    if (!m_answers) {
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeError(), QStringLiteral("Oops"),
                                              Utils::getDefaultDioExceptionErrorMessage(), 5000);
        co_return;
    }
    // Passed by value, so a step can add to its copy and a retry starts from the same answers.
    co_await submitStep(*m_answers);
}
