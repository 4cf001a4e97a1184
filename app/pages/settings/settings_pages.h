#pragma once
// The settings pages and sheets, known to the router by name, and the names
// of their routes for the views (a page frame carries its route's name).

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace SettingsPages {
void install();
} // namespace SettingsPages

class SettingsPageRoutes : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString settings READ settings CONSTANT)
    Q_PROPERTY(QString notifications READ notifications CONSTANT)
    Q_PROPERTY(QString privacy READ privacy CONSTANT)
    Q_PROPERTY(QString legal READ legal CONSTANT)
    Q_PROPERTY(QString twoFactorSetup READ twoFactorSetup CONSTANT)
    Q_PROPERTY(QString changePassword READ changePassword CONSTANT)
    Q_PROPERTY(QString deactivateAccount READ deactivateAccount CONSTANT)
    Q_PROPERTY(QString settingsLocation READ settingsLocation CONSTANT)

public:
    static SettingsPageRoutes &instance();
    static SettingsPageRoutes *create(QQmlEngine *, QJSEngine *);

    static QString settings();
    static QString notifications();
    static QString privacy();
    static QString legal();
    static QString twoFactorSetup();
    static QString changePassword();
    static QString deactivateAccount();
    // The router location of the hub, where the floating player stays hidden.
    static QString settingsLocation() { return QStringLiteral("/") + settings(); }

private:
    SettingsPageRoutes() = default;
};
