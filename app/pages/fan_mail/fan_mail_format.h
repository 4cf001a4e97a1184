#pragma once
// What the fan-mail views need beside their models: a route's profile map
// as a typed profile, and the linked message text.

#include "common/models/fan_mail_values.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

class FanMailFormat : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The names of the two fan-mail routes, from the router's requests.
    Q_PROPERTY(QString historyRoute READ historyRoute CONSTANT)
    Q_PROPERTY(QString chatRoute READ chatRoute CONSTANT)

public:
    static QString historyRoute();
    static QString chatRoute();
    static FanMailFormat *create(QQmlEngine *, QJSEngine *);

    // A profile handed over as the platform sent it (a route's parameter);
    // empty for none.
    Q_INVOKABLE static FanMailProfile profile(const QVariant &json);
    Q_INVOKABLE static QString linkedText(const QString &body, const QString &linkColor);

private:
    explicit FanMailFormat(QObject *parent = nullptr) : QObject(parent) {}
};
