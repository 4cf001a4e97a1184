#include "pages/onboarding/account_type_selection_screen/account_type_selection_screen_model.h"

#include "common/actions/onboarding/onboarding_actions.h"
#include "common/actions/onboarding/onboarding_support.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"

#include <QPointer>

using namespace OnboardingSupport;

AccountTypeSelectionScreenModel::AccountTypeSelectionScreenModel(QObject *parent) : RegistrationStepModel(parent) {}

void AccountTypeSelectionScreenModel::initState(QObject *) { getAccountTypes(); }

int AccountTypeSelectionScreenModel::selectedIndex() const
{
    if (!m_selected)
        return -1;
    const QJsonValue value = m_selected->value(QStringLiteral("value"));
    for (qsizetype i = 0; i < m_accountTypes.size(); ++i) {
        if (m_accountTypes.at(i).toObject().value(QStringLiteral("value")) == value)
            return int(i);
    }
    return -1;
}

void AccountTypeSelectionScreenModel::selectAccountType(int index)
{
    if (index < 0 || index >= m_accountTypes.size())
        return;
    lightHaptic();
    m_selected = m_accountTypes.at(index).toObject();
    Q_EMIT selectionChanged();
}

QCoro::Task<void> AccountTypeSelectionScreenModel::getAccountTypes()
{
    QPointer<AccountTypeSelectionScreenModel> self(this);
    const QJsonValue reply = co_await APIService::getRequest(ProfileEndpoints::getAccountTypes(), false);
    if (!isMounted(self))
        co_return;
    if (reply.isArray()) {
        m_accountTypes = reply.toArray();
        Q_EMIT accountTypesChanged();
        Q_EMIT selectionChanged();
        co_return;
    }
    const QVariant message = messageOf(reply);
    oops(message.isValid() ? message : QVariant(QStringLiteral("An error occurred")), 5000);
}

QCoro::Task<void> AccountTypeSelectionScreenModel::submitStep(ApiMap answers)
{
    co_await OnboardingActions::validateAccountTypeSelection(this, m_selected, answers);
}
