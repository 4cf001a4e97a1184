/*
 * Loads the specializations on start and keeps the user's picks until the registration step is
 * submitted. QML addresses entries by index, but the picks are stored as values, with valueAt()
 * translating between them. A reply that is an array replaces the options, and submitStep() passes
 * the picked values on with the answers it was given.
 */
#include "pages/onboarding/specialization_selection_screen/specialization_selection_screen_model.h"

#include "common/actions/onboarding/onboarding_actions.h"
#include "common/actions/onboarding/onboarding_support.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "ff/haptic_feedback.h"

#include <QPointer>

using namespace OnboardingSupport;

SpecializationSelectionScreenModel::SpecializationSelectionScreenModel(QObject *parent)
    : RegistrationStepModel(parent)
{
}

void SpecializationSelectionScreenModel::initState(QObject *) { getSpecializations(); }

QString SpecializationSelectionScreenModel::valueAt(int index) const
{
    // An index outside the list yields an empty value, which the callers treat as no entry.
    if (index < 0 || index >= m_specializations.size())
        return {};
    return m_specializations.at(index).value;
}

QStringList SpecializationSelectionScreenModel::specializationTitles() const
{
    QStringList titles;
    for (const SpecializationOption &option : m_specializations)
        titles.append(option.title);
    return titles;
}

bool SpecializationSelectionScreenModel::isSelected(int index) const
{
    const QString value = valueAt(index);
    // Options that share a value are selected together, since the value is what is compared.
    return !value.isEmpty() && m_selected.contains(value);
}

void SpecializationSelectionScreenModel::toggleSpecializationSelection(int index)
{
    const QString value = valueAt(index);
    if (value.isEmpty())
        return;
    HapticFeedback::instance().lightImpact();
    // Picking a, b and then a again leaves only b; a further pick of a puts it last, giving b, a.
    if (m_selected.contains(value))
        m_selected.removeAll(value);
    else
        m_selected.append(value);
    Q_EMIT selectionChanged();
}

QCoro::Task<void> SpecializationSelectionScreenModel::getSpecializations()
{
    QPointer<SpecializationSelectionScreenModel> self(this);
    const ApiReply reply(co_await APIService::getRequest(ProfileEndpoints::getSpecializations(), false));
    if (!self || self->isDisposed())
        co_return;
    // An array is the list itself; another kind of reply leaves the present options alone.
    if (reply.raw().isArray()) {
        m_specializations.clear();
        for (const QJsonValue &entry : reply.raw().toArray()) {
            SpecializationOption option = SpecializationOption::fromJson(entry.toObject());
            // A value sent as a number or a flag is picked as its text.
            option.value = scalarText(entry.toObject().value(QLatin1String("value"))).value_or(QString());
            // An entry without a usable value is still listed, so indexes keep matching the
            // titles, but its empty value makes it impossible to select.
            m_specializations.append(option);
        }
        Q_EMIT specializationsChanged();
        // isSelected() depends on the options as well as on the picks, so it has to be read again
        // although the picks did not change.
        Q_EMIT selectionChanged();
        co_return;
    }
    if (reply.map().contains(QStringLiteral("message")))
        reply.showErrorToast(5000, QStringLiteral("An error occurred"));
}

QCoro::Task<void> SpecializationSelectionScreenModel::submitStep(ApiMap answers)
{
    co_await OnboardingActions::validateSpecializationsSelection(this, m_selected, answers);
}
