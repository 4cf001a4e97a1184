#pragma once
// The collectible constants the minting views show (explanations and the
// disclaimer), as a map the views can read; empty until they are loaded.

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

class MintingConstants : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantMap values READ values NOTIFY valuesChanged)

public:
    static MintingConstants *create(QQmlEngine *, QJSEngine *);
    QVariantMap values() const;
    // One text of the constants; empty when absent.
    Q_INVOKABLE QString text(const QString &key) const;

Q_SIGNALS:
    void valuesChanged();

private:
    explicit MintingConstants(QObject *parent = nullptr);
};
