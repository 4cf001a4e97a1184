#pragma once
// When a paged list asks for its next page: its scroll offset has reached the
// end of its content, within one pixel.

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

class ScrollUtils : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    // One instance for every engine of the process.
    static ScrollUtils &instance();
    static ScrollUtils *create(QQmlEngine *, QJSEngine *);

    static bool isReadyForInfiniteScroll(double offset, double maxScrollExtent);
    // A Flickable (ListView, GridView, ...) along the axis it scrolls; false without one.
    Q_INVOKABLE bool isReadyForInfiniteScroll(QObject *flickable) const;

private:
    ScrollUtils() = default;
};
