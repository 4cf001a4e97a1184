#pragma once
// What the fan-mail views draw from a profile map or a message: avatar
// addresses and the linked message text.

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

    // The profile map's avatar; empty for the shipped picture.
    Q_INVOKABLE static QString avatar(const QVariant &profile);
    Q_INVOKABLE static QString linkedText(const QString &body, const QString &linkColor);

private:
    explicit FanMailFormat(QObject *parent = nullptr) : QObject(parent) {}
};
