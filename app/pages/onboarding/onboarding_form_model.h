#pragma once
// Base of the onboarding form screens' models. The primary button and the
// Enter key both call submit(); one submission runs at a time, so a press
// or a key while one is waiting for its reply is ignored.

#include "ff/ff_model.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QtQml/qqmlregistration.h>

class OnboardingFormModel : public FFModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool submitting READ submitting NOTIFY submittingChanged)

public:
    explicit OnboardingFormModel(QObject *parent = nullptr);

    bool submitting() const { return m_submitting; }

    // Starts the screen's action unless one is running.
    Q_INVOKABLE void submit();
    // The same, awaitable: completes when the submission ends (the one already
    // running, if any).
    QCoro::Task<void> runSubmit();
    // For the primary button, whose spinner shows until the task completes.
    Q_INVOKABLE QCoro::QmlTask submitTask();

Q_SIGNALS:
    void submittingChanged();

protected:
    // What the screen's submit does: read the fields, await the action.
    virtual QCoro::Task<void> submitAction() = 0;
    void initState(QObject *) override {}

private:
    bool m_submitting = false;
};
