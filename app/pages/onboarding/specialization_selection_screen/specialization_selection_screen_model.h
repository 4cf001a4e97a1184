#pragma once
// The specializations of a new account, any number of them.

#include "common/models/profile_values.h"
#include "pages/onboarding/registration_step_model.h"

#include <QStringList>
#include <QtQml/qqmlregistration.h>

class SpecializationSelectionScreenModel : public RegistrationStepModel {
    Q_OBJECT
    QML_ELEMENT
    // The titles of the reply's specializations, in order.
    Q_PROPERTY(QStringList specializationTitles READ specializationTitles NOTIFY specializationsChanged)
    // The selected values, in the order they were picked.
    Q_PROPERTY(QStringList selectedValues READ selectedValues NOTIFY selectionChanged)

public:
    explicit SpecializationSelectionScreenModel(QObject *parent = nullptr);

    const QList<SpecializationOption> &specializations() const { return m_specializations; }
    QStringList specializationTitles() const;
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

    QList<SpecializationOption> m_specializations;
    QStringList m_selected;
};
