#pragma once
// The home page's header on narrow windows (greeting, acting profile with
// the switch-profile control, fan mail, settings and the own profile), and
// the start of the signed-in session: initCoreAppData verifies the tokens and
// only then, unless that ended the session, opens the player socket, loads
// the profile, applies the cached replies and preloads what the other screens
// read from the notifiers. It runs once per bar, whatever the window size.

#include "ff/ff_model.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QJsonValue>
#include <QString>
#include <QtQml/qqmlregistration.h>

class TopProfileBarModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString greeting READ greeting NOTIFY greetingChanged)
    Q_PROPERTY(QString profileName READ profileName NOTIFY profileChanged)
    Q_PROPERTY(bool hasMultipleAccounts READ hasMultipleAccounts NOTIFY profileChanged)
    Q_PROPERTY(bool showUnreadDot READ showUnreadDot NOTIFY profileChanged)
    Q_PROPERTY(QString photoUrl READ photoUrl NOTIFY profileChanged)
    Q_PROPERTY(bool showPhoto READ showPhoto NOTIFY profileChanged)
    Q_PROPERTY(bool bootstrapStopped READ bootstrapStopped NOTIFY bootstrapChanged)

public:
    explicit TopProfileBarModel(QObject *parent = nullptr);

    static inline const QString kSwitchProfileDropup = QStringLiteral("SwitchProfileDropupWidget");

    // "Good Morning" (0-11), "Good Afternoon" (12-16), "Good Evening" (17-23).
    static QString greetingForHour(int hour);

    QString greeting() const { return m_greeting; }
    QString profileName() const;
    bool hasMultipleAccounts() const;
    bool showUnreadDot() const;
    QString photoUrl() const;
    bool showPhoto() const;
    // The token check ended the session: nothing after it was started.
    bool bootstrapStopped() const { return m_stopped; }

    // The bootstrap; a second call does nothing.
    Q_INVOKABLE QCoro::QmlTask initCoreAppData();

    Q_INVOKABLE void tapSwitchProfile();
    Q_INVOKABLE void openFanmail();
    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void openOwnProfile();

Q_SIGNALS:
    void greetingChanged();
    void profileChanged();
    void bootstrapChanged();

protected:
    void initState(QObject *) override {}

private:
    QCoro::Task<void> runBootstrap();
    QCoro::Task<void> getUserDetails();
    void loadCachedAppData();
    QCoro::Task<void> preloadAppData();
    void deferredDefaultsTask(bool online);
    void deferredWalletTask();

    QString m_greeting;
    bool m_started = false;
    bool m_stopped = false;
};
