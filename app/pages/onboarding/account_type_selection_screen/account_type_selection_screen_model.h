#pragma once
// The account type of a new account; the chosen type decides which of the
// further registration screens follow.

#include "common/models/profile_values.h"
#include "pages/onboarding/registration_step_model.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AccountTypeSelectionScreenModel : public RegistrationStepModel {
    Q_OBJECT
    QML_ELEMENT
    // The titles of the reply's types, in order.
    Q_PROPERTY(QStringList accountTypeTitles READ accountTypeTitles NOTIFY accountTypesChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectionChanged)

public:
    explicit AccountTypeSelectionScreenModel(QObject *parent = nullptr);

    // The reply's entries as they came: the chosen one goes back with the answers.
    QJsonArray accountTypes() const { return m_accountTypes; }
    QStringList accountTypeTitles() const;
    std::optional<QJsonObject> selectedAccountType() const { return m_selected; }
    // The first tile whose entry has the selected entry's value; -1 without one.
    int selectedIndex() const;

    Q_INVOKABLE void selectAccountType(int index);
    QCoro::Task<void> getAccountTypes();

Q_SIGNALS:
    void accountTypesChanged();
    void selectionChanged();

protected:
    void initState(QObject *context) override;
    QCoro::Task<void> submitStep(ApiMap answers) override;

private:
    QJsonArray m_accountTypes;
    // The entries read once, in the same order.
    QList<AccountTypeOption> m_options;
    std::optional<QJsonObject> m_selected;
};
