#pragma once
// The collectible constants the minting views show (explanations and the
// disclaimer); every text empty until they are loaded.

#include "common/models/collectible_constants.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

class MintingConstants : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(CollectibleConstants values READ values NOTIFY valuesChanged)

public:
    static MintingConstants *create(QQmlEngine *, QJSEngine *);
    CollectibleConstants values() const;

Q_SIGNALS:
    void valuesChanged();

private:
    explicit MintingConstants(QObject *parent = nullptr);
};
