#pragma once
// What the kit's sheets share: finding the panel a sheet's content sits in,
// closing exactly that panel, and awaiting a callback the opener passed in.
//
// A callback is a function of a view (it may return a promise or a model's
// task) or, from C++ openers, a DropupCallback.

#include "common/services/api_payload.h"
#include "common/utils/sheet_presenter.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>

class DropupCallback : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by C++ openers")

public:
    using Function = std::function<QCoro::Task<void>()>;

    explicit DropupCallback(Function function, QObject *parent = nullptr)
        : QObject(parent), m_function(std::move(function)) {}

    // The value to pass as a sheet's callback property; `owner` keeps it alive.
    static QVariant wrap(Function function, QObject *owner);

    QCoro::Task<void> run() const;

private:
    Function m_function;
};

namespace DropupActions {

// The open or closed panel `content` sits in; null outside any panel.
DropupRoute *routeOf(QObject *content);
// The panel is there and has not been closed.
bool isOpen(const QPointer<DropupRoute> &sheet);
// Closes `sheet` with `result` unless it is already closed.
void close(const QPointer<DropupRoute> &sheet, const QVariant &result = QVariant());

// Runs `callback` and completes once it has settled: false when it threw or
// its promise was rejected. No callback counts as done. `context` is an object
// of the engine that made a view's function.
QCoro::Task<bool> awaitCallback(QObject *context, QVariant callback);

// A sheet's action button: awaits `callback`, then closes `sheet` without a
// value unless it was closed meanwhile. False when the callback failed (the
// sheet stays open).
QCoro::Task<bool> runThenClose(QPointer<DropupRoute> sheet, QObject *context, QVariant callback);

// An edit sheet's save: posts `form` to `url`; on success the platform's
// message as a success toast and the sheet closes (true); a refusal's toast
// (false). Toasts show only while the sheet is open. A given `savedCallback`
// is started, not awaited, before the toast.
QCoro::Task<bool> postEditThenClose(QPointer<DropupRoute> sheet, QString url, ApiMap form,
                                    QVariant savedCallback = QVariant(), QPointer<QObject> context = nullptr);
// An edit sheet's refusal of its input, shown while the sheet is open.
void showInputError(const QPointer<DropupRoute> &sheet, const QString &message);

} // namespace DropupActions
