#pragma once
// The router's requests for QML: each opens its page over the current one.

#include "ff/nav/nav_request.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The destinations for QML: each opens its page over the current one.
class NavIntents : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static NavIntents &instance();
    static NavIntents *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE bool openProfile(const QString &keyword);
    Q_INVOKABLE bool openVisualVideo(const QString &videoUrl);
    // `defaultPlimToBuy`: a number, or null/undefined for none.
    Q_INVOKABLE bool openBuyToken(const QVariant &defaultPlimToBuy = QVariant());
    Q_INVOKABLE bool openPlayQueue();
    Q_INVOKABLE bool openSettings();
    Q_INVOKABLE bool openWallet();

private:
    NavIntents() = default;
};
