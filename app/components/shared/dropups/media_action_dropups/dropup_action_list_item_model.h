#pragma once
// One row of an action sheet: a tap asks for the light haptic impact, shows
// the busy ring and runs the row's action; the ring goes when the action has
// finished. Taps are never blocked: a second tap while the ring shows runs
// the action again, and each finished run clears the ring.

#include "ff/ff_model.h"

#include <QJSValue>
#include <QtQml/qqmlregistration.h>

class DropupActionListItemModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit DropupActionListItemModel(QObject *parent = nullptr) : FFModel(parent) {}

    bool busy() const { return m_busy; }
    // `action`: a view's function (it may return a promise or a model's task).
    Q_INVOKABLE void tap(const QJSValue &action);

Q_SIGNALS:
    void busyChanged();

protected:
    void initState(QObject *) override {}

private:
    void setBusy(bool busy);

    bool m_busy = false;
};
