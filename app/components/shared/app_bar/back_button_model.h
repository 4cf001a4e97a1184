#pragma once
// The shared back button of every app bar. A tap acts at the end of the
// current frame: it runs the screen's own handler when one is given (not
// awaited), otherwise it leaves the screen through the router's safe pop
// (the page below, or "/" when none lies below), unless the button is gone.

#include "ff/ff_model.h"

#include <QJSValue>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>

class BackButtonModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit BackButtonModel(QObject *parent = nullptr) : FFModel(parent) {}

    // `button`: the button's element; `onPressed`: the screen's handler or empty.
    static void handleTap(QObject *button, std::function<void()> onPressed = {});
    // `onPressed`: a function, or anything else for none.
    Q_INVOKABLE void tap(QObject *button, const QJSValue &onPressed = QJSValue());

protected:
    void initState(QObject *) override {}
};
