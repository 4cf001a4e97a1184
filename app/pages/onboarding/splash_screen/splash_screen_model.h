#pragma once
// The first screen of every run: turns the cookie jar on, loads the
// platform's application settings, checks the stored login and, a moment
// later, goes to home or to the welcome screen.

#include "ff/ff_model.h"

#include <QCoroTask>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class SplashScreenModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString versionText READ versionText NOTIFY versionTextChanged)

public:
    // How long the logo stays after the login check (scaled by UiTiming).
    static constexpr int kHoldMs = 1800;

    explicit SplashScreenModel(QObject *parent = nullptr);

    QString versionText() const { return m_versionText; }

Q_SIGNALS:
    void versionTextChanged();

protected:
    void initState(QObject *context) override;
    void disposeState() override;

private:
    QCoro::Task<void> loadVersion();
    QCoro::Task<void> decide();
    void finish();

    QString m_versionText;
    QTimer m_holdTimer;
    bool m_loggedIn = false;
};
