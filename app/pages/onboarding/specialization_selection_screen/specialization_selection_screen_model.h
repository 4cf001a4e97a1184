#pragma once
// The specializations of a new account, any number of them.

#include "pages/onboarding/registration_step_model.h"

#include <QJsonArray>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class SpecializationSelectionScreenModel : public RegistrationStepModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList specializations READ specializationsForView NOTIFY specializationsChanged)
    // The selected values, in the order they were picked.
    Q_PROPERTY(QStringList selectedValues READ selectedValues NOTIFY selectionChanged)

public:
    explicit SpecializationSelectionScreenModel(QObject *parent = nullptr);

    QJsonArray specializations() const { return m_specializations; }
    QVariantList specializationsForView() const { return m_specializations.toVariantList(); }
    QStringList selectedValues() const { return m_selected; }

    // Adds the entry's value, or removes it when it is already selected.
    Q_INVOKABLE void toggleSpecializationSelection(int index);
    Q_INVOKABLE bool isSelected(int index) const;
    QCoro::Task<void> getSpecializations();

Q_SIGNALS:
    void specializationsChanged();
    void selectionChanged();

protected:
    void initState(QObject *context) override;
    QCoro::Task<void> submitStep(ApiMap answers) override;

private:
    QString valueAt(int index) const;

    QJsonArray m_specializations;
    QStringList m_selected;
};
