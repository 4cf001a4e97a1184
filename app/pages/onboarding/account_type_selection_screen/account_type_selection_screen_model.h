#pragma once
// The account type of a new account; the chosen type decides which of the
// further registration screens follow.

#include "pages/onboarding/registration_step_model.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AccountTypeSelectionScreenModel : public RegistrationStepModel {
    Q_OBJECT
    QML_ELEMENT
    // The entries of the reply, in order, as maps with "value" and "title".
    Q_PROPERTY(QVariantList accountTypes READ accountTypesForView NOTIFY accountTypesChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectionChanged)

public:
    explicit AccountTypeSelectionScreenModel(QObject *parent = nullptr);

    QJsonArray accountTypes() const { return m_accountTypes; }
    QVariantList accountTypesForView() const { return m_accountTypes.toVariantList(); }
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
    std::optional<QJsonObject> m_selected;
};
