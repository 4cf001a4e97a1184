/*
 * Fetches the account types, tracks which one the user picked, and hands the pick to the
 * onboarding action on submit. The reply is kept twice, as raw entries and as parsed options at
 * the same positions, so an index from the page fits both.
 */
#include "pages/onboarding/account_type_selection_screen/account_type_selection_screen_model.h"

#include "common/actions/onboarding/onboarding_actions.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "ff/haptic_feedback.h"

#include <QPointer>

AccountTypeSelectionScreenModel::AccountTypeSelectionScreenModel(QObject *parent) : RegistrationStepModel(parent) {}

void AccountTypeSelectionScreenModel::initState(QObject *) { getAccountTypes(); }

int AccountTypeSelectionScreenModel::selectedIndex() const
{
    if (!m_selected)
        return -1;
    // Matching goes by value, not by position: with values a, b, b, picking index 2 reports 1.
    const QString value = AccountTypeOption::fromJson(*m_selected).value;
    for (qsizetype i = 0; i < m_options.size(); ++i) {
        if (m_options.at(i).value == value)
            return int(i);
    }
    return -1;
}

QStringList AccountTypeSelectionScreenModel::accountTypeTitles() const
{
    QStringList titles;
    for (const AccountTypeOption &option : m_options)
        titles.append(option.title);
    return titles;
}

void AccountTypeSelectionScreenModel::selectAccountType(int index)
{
    // With three entries, 0 to 2 are accepted; anything else leaves the selection as it was.
    if (index < 0 || index >= m_accountTypes.size())
        return;
    HapticFeedback::instance().lightImpact();
    m_selected = m_accountTypes.at(index).toObject();
    Q_EMIT selectionChanged();
}

QCoro::Task<void> AccountTypeSelectionScreenModel::getAccountTypes()
{
    QPointer<AccountTypeSelectionScreenModel> self(this);
    const ApiReply reply(co_await APIService::getRequest(ProfileEndpoints::getAccountTypes(), false));
    if (!self || self->isDisposed())
        co_return;
    // A top-level array counts as the answer; any other reply shows the toast and keeps the
    // earlier list.
    if (reply.raw().isArray()) {
        m_accountTypes = reply.raw().toArray();
        m_options.clear();
        for (const QJsonValue &entry : std::as_const(m_accountTypes))
            m_options.append(AccountTypeOption::fromJson(entry.toObject()));
        Q_EMIT accountTypesChanged();
        // The selection is kept, but its index is looked up in the new options and may differ.
        Q_EMIT selectionChanged();
        co_return;
    }
    reply.showErrorToast(5000, QStringLiteral("An error occurred"));
}

QCoro::Task<void> AccountTypeSelectionScreenModel::submitStep(ApiMap answers)
{
    // m_selected may still be empty here; it is passed on as it is, without a check in this
    // method.
    co_await OnboardingActions::validateAccountTypeSelection(this, m_selected, answers);
}
