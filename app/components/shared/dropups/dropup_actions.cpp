#include "components/shared/dropups/dropup_actions.h"

#include "common/utils/dropup_utils.h"

#include <QCoroFuture>
#include <QJSValue>
#include <QPromise>
#include <QQmlEngine>

QVariant DropupCallback::wrap(Function function, QObject *owner)
{
    return QVariant::fromValue<QObject *>(new DropupCallback(std::move(function), owner));
}

QCoro::Task<void> DropupCallback::run() const
{
    if (m_function)
        co_await m_function();
}

namespace {

// Settles one pending promise of a view's function.
class PromiseRelay : public QObject {
    Q_OBJECT
public:
    explicit PromiseRelay(std::function<void(bool)> settled) : m_settled(std::move(settled)) {}
    Q_INVOKABLE void resolve(const QJSValue &) { finish(true); }
    Q_INVOKABLE void reject(const QJSValue &) { finish(false); }
    void finish(bool ok)
    {
        if (!m_settled)
            return;
        auto settled = std::move(m_settled);
        m_settled = nullptr;
        settled(ok);
        deleteLater();
    }

private:
    std::function<void(bool)> m_settled;
};

QCoro::Task<bool> awaitViewFunction(QObject *context, QJSValue function)
{
    QJSValue value = function.call();
    if (value.isError())
        co_return false;
    QJSEngine *engine = context ? qjsEngine(context) : nullptr;
    const QJSValue then = value.isObject() ? value.property(QStringLiteral("then")) : QJSValue();
    if (!engine || !then.isCallable())
        co_return true;

    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    QFuture<bool> future = promise->future();
    auto *relay = new PromiseRelay([promise](bool ok) {
        promise->addResult(ok);
        promise->finish();
    });
    QJSEngine::setObjectOwnership(relay, QJSEngine::CppOwnership);
    QJSValue handle = engine->newQObject(relay);
    // A model's task takes one continuation; a promise takes both.
    const QJSValue result = QJSValue(then).callWithInstance(
        value, {handle.property(QStringLiteral("resolve")), handle.property(QStringLiteral("reject"))});
    if (result.isError())
        relay->finish(false);
    co_return co_await future;
}

} // namespace

namespace DropupActions {

DropupRoute *routeOf(QObject *content)
{
    if (!content)
        return nullptr;
    auto *attached = qobject_cast<DropupAttached *>(qmlAttachedPropertiesObject<Dropup>(content, true));
    return attached ? attached->route() : nullptr;
}

bool isOpen(const QPointer<DropupRoute> &sheet)
{
    return sheet && sheet->isOpen();
}

void close(const QPointer<DropupRoute> &sheet, const QVariant &result)
{
    if (isOpen(sheet))
        sheet->close(result);
}

QCoro::Task<bool> awaitCallback(QObject *context, QVariant callback)
{
    if (callback.metaType() == QMetaType::fromType<QJSValue>()) {
        const QJSValue function = callback.value<QJSValue>();
        if (!function.isCallable())
            co_return true;
        co_return co_await awaitViewFunction(context, function);
    }
    if (auto *native = qobject_cast<DropupCallback *>(callback.value<QObject *>())) {
        QPointer<DropupCallback> guard(native);
        try {
            co_await native->run();
        } catch (...) {
            co_return false;
        }
        co_return true;
    }
    co_return true;
}

QCoro::Task<bool> runThenClose(QPointer<DropupRoute> sheet, QObject *context, QVariant callback)
{
    const bool ok = co_await awaitCallback(context, std::move(callback));
    if (!ok)
        co_return false;
    close(sheet);
    co_return true;
}

} // namespace DropupActions

#include "dropup_actions.moc"
