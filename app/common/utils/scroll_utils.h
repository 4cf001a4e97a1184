#pragma once
// When a paged list asks for its next page: its scroll offset has reached the
// end of its content (or, for a list whose older items come at its top, the
// start), within one pixel.

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;
class QQuickItem;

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
    // Scrolled back to the start of the content, within one pixel: where a
    // list laid out bottom to top (a conversation) asks for its older items.
    // A scroll can stop a pixel short of the start while the view counts
    // itself off it (atYBeginning false) and goes no further.
    static bool isAtStartForInfiniteScroll(double offset);
    Q_INVOKABLE bool isAtStartForInfiniteScroll(QObject *flickable) const;

    // The offset that shows the span [top, bottom] of the content with
    // `margin` around it, moving as little as it can (the span's top first
    // when it is taller than the view), within the content's extent.
    static double offsetShowing(double offset, double viewSize, double contentSize, double top, double bottom,
                                double margin);
    // Scrolls a vertical Flickable so that `item`, when inside its content,
    // is in view: keyboard focus moving down a long page brings its target
    // along. Nothing for an item elsewhere.
    Q_INVOKABLE void keepInView(QObject *flickable, QQuickItem *item) const;

private:
    ScrollUtils() = default;
};
