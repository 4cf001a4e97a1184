#pragma once
// The entry for a person without a session: create an account or sign in.

#include "ff/ff_model.h"

#include <QCoroTask>
#include <QString>
#include <QtQml/qqmlregistration.h>

class WelcomeScreenModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString versionText READ versionText NOTIFY versionTextChanged)

public:
    explicit WelcomeScreenModel(QObject *parent = nullptr);

    QString versionText() const { return m_versionText; }

    // Open the sign-up or sign-in screen over this one.
    Q_INVOKABLE void openSignUp();
    Q_INVOKABLE void openSignIn();

Q_SIGNALS:
    void versionTextChanged();

protected:
    void initState(QObject *context) override;

private:
    QCoro::Task<void> loadVersion();
    QString m_versionText;
};
