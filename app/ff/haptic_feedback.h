#pragma once
// Light haptic impact requested before a tap acts (navigation entries, buttons,
// chips, toggles). Desktop machines have no actuator, so a request is only
// counted and announced; a host with one can act on impactRequested.

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

class HapticFeedback : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int lightImpactCount READ lightImpactCount NOTIFY impactRequested)

public:
    static HapticFeedback &instance();
    static HapticFeedback *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE void lightImpact();
    int lightImpactCount() const { return m_lightImpacts; }

Q_SIGNALS:
    void impactRequested();

private:
    HapticFeedback() = default;
    int m_lightImpacts = 0;
};
