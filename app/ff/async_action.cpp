/*
 * Calls a script function and reports its end through one callback, whether that comes at once,
 * with a promise or with a C++ task. For pending work a relay object is handed to script, and its
 * two methods serve as the continuations. The runner adds a running flag and numbers its runs, so
 * a late outcome of an older run is ignored.
 */
#include "ff/async_action.h"

#include <QCoroQmlTask>
#include <QJSEngine>
#include <QQmlEngine>

void AsyncActionRelay::resolve(const QJSValue &) { finish(true); }

void AsyncActionRelay::reject(const QJSValue &) { finish(false); }

void AsyncActionRelay::finish(bool ok)
{
    if (m_done)
        return;
    m_done = true;
    // Moved out first, so the relay no longer holds the callback; deletion is deferred because
    // script may still be inside a call on this object.
    AsyncAction::Settled settled = std::move(m_settled);
    deleteLater();
    if (settled)
        settled(ok);
}

void AsyncAction::run(QObject *context, const QJSValue &action, Settled settled)
{
    if (!action.isCallable()) {
        if (settled)
            settled(true);
        return;
    }
    const QJSValue result = action.call();
    if (result.isError()) {
        if (settled)
            settled(false);
        return;
    }

    QJSEngine *engine = context ? qjsEngine(context) : nullptr;
    if (!engine && context)
        engine = qmlEngine(context);
    // A C++ task reaches script as a value-type object, not as a variant:
    // read it as a task before taking its `then` (which takes one callback
    // only) for a promise's.
    const QVariant asVariant = result.isVariant() || (result.isObject() && !result.isCallable())
                                   ? result.toVariant() : QVariant();
    const bool isTask = asVariant.metaType() == QMetaType::fromType<QCoro::QmlTask>();
    const QJSValue then = result.isObject() ? result.property(QStringLiteral("then")) : QJSValue();
    if (!engine || (!isTask && !then.isCallable())) {
        if (settled)
            settled(true);
        return;
    }

    auto *relay = new AsyncActionRelay(std::move(settled));
    // The parentless relay would otherwise belong to the script engine, which could collect it
    // while the action is pending; finish() deletes it instead.
    QJSEngine::setObjectOwnership(relay, QJSEngine::CppOwnership);
    const QJSValue wrapper = engine->newQObject(relay);
    const QJSValue onResolved = wrapper.property(QStringLiteral("resolve"));
    const QJSValue onRejected = wrapper.property(QStringLiteral("reject"));
    if (isTask) {
        QCoro::QmlTask task = asVariant.value<QCoro::QmlTask>();
        task.then(onResolved);
        return;
    }
    const QJSValue chained = then.callWithInstance(result, {onResolved, onRejected});
    if (chained.isError())
        relay->finish(false);
}

void AsyncActionRunner::run(const QJSValue &action)
{
    const quint64 run = ++m_run;
    if (!m_running) {
        // Set before the call below, since a plain function settles inside it and must find the
        // flag to clear.
        m_running = true;
        Q_EMIT runningChanged();
    }
    QPointer<AsyncActionRunner> self(this);
    AsyncAction::run(this, action, [self, run](bool ok) {
        // Only the latest run ends the running state.
        if (!self || self->m_run != run)
            return;
        self->m_running = false;
        Q_EMIT self->runningChanged();
        Q_EMIT self->finished(ok);
    });
}
