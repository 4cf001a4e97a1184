#pragma once
// Opens every panel a screen shows over itself: a side sheet at the bottom
// right on large windows, a bottom sheet otherwise (SheetPresenter).
//
//   const QVariant picked = co_await DropupUtils::showDropup(
//       DropupWidget::named("SomeDropup", {{"title", title}}),
//       this, 0.6 * WindowMetrics::instance().windowSize().height());
// where "SomeDropup" is the name its view registered in the ViewRegistry.
//
// From views:
//   DropupUtils.showDropup(someDropupComponent, root, 0.6 * WindowMetrics.windowSize.height,
//                          {manipulateMobileBottomPlayerDisplay: true, unfocusNode: field,
//                           properties: {title: "..."}})
//       .then(result => { ... })
// and inside the panel's content: Dropup.close(result), or Dropup.close() for no value.

#include "common/utils/sheet_presenter.h"
#include "ff/window_metrics.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

class DropupUtils {
public:
    DropupUtils() = delete;

    // Opens `widget` at once and completes with the value its panel is closed
    // with, or an invalid QVariant when it is dismissed without one. `context`
    // is the opener (its QML context resolves a relative source); the form and
    // geometry follow WindowMetrics' window and page sizes.
    static QCoro::Task<QVariant> showDropup(const DropupWidget &widget, QObject *context, double height,
                                            DropupOptions options = {});
};

class DropupUtilsQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(DropupUtils)
    QML_SINGLETON
public:
    // One instance for every engine of the process.
    static DropupUtilsQml &instance();
    static DropupUtilsQml *create(QQmlEngine *, QJSEngine *);

    // `widget`: a Component or the address of a QML file (relative to the
    // caller's file). `options`: manipulateMobileBottomPlayerDisplay (bool,
    // default true), unfocusNode (Item), properties (the content's initial values).
    Q_INVOKABLE QCoro::QmlTask showDropup(const QVariant &widget, QObject *context, double height,
                                          const QVariantMap &options = {});
    // Closes the top panel with `result`.
    Q_INVOKABLE void pop(const QVariant &result = QVariant()) { SheetPresenter::instance().pop(result); }

private:
    explicit DropupUtilsQml(QObject *parent = nullptr);
};

// Dropup.close(result) from anywhere inside a panel's content closes that panel.
class DropupAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
public:
    explicit DropupAttached(QObject *attachee) : QObject(attachee) {}

    // The panel the attachee sits in; null outside any panel.
    Q_INVOKABLE DropupRoute *route() const;
    Q_INVOKABLE void close(const QVariant &result = QVariant()) const;
};

class Dropup : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Attached only: Dropup.close(result)")
    QML_ATTACHED(DropupAttached)
public:
    static DropupAttached *qmlAttachedProperties(QObject *object) { return new DropupAttached(object); }
};
