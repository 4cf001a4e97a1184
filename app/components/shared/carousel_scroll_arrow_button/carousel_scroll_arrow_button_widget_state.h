#pragma once
// The state of the round arrow at either end of a carousel: a press is passed
// on at the end of the current frame.

#include <QObject>
#include <QtQml/qqmlregistration.h>

class CarouselScrollArrowButtonWidgetState : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit CarouselScrollArrowButtonWidgetState(QObject *parent = nullptr) : QObject(parent) {}

    // Emits pressed() after the current frame (not when the arrow is gone by then).
    Q_INVOKABLE void press();

Q_SIGNALS:
    void pressed();
};
