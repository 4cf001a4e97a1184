/*
 * Gives the sheets their common button behaviour: find the panel from a content item, await a
 * callback, then close that panel. Panels are held in a QPointer across each await and tested
 * again through isOpen afterwards, because the user may have closed one or it may have been
 * destroyed meanwhile. A callback travels as a QVariant holding a view's function or a
 * DropupCallback, and awaitCallback reduces both to one bool.
 */
#include "components/shared/dropups/dropup_actions.h"

#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/snack_bar_helper.h"
#include "ff/async_action.h"

#include <QCoroFuture>
#include <QJSValue>
#include <QPromise>
#include <QQmlEngine>

QVariant DropupCallback::wrap(Function function, QObject *owner)
{
    // The variant carries only the bare pointer, so the parent decides the lifetime: `owner` has
    // to outlive the sheet's use of the callback.
    return QVariant::fromValue<QObject *>(new DropupCallback(std::move(function), owner));
}

QCoro::Task<void> DropupCallback::run() const
{
    // Calling an empty std::function would throw, so an empty one simply completes.
    if (m_function)
        co_await m_function();
}

namespace {

QCoro::Task<bool> awaitViewFunction(QObject *context, QJSValue function)
{
    // QPromise can be moved but not copied; the shared pointer lets a copyable lambda hold it and
    // keeps it alive until the callback has run.
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    QFuture<bool> future = promise->future();
    AsyncAction::run(context, function, [promise](bool ok) {
        promise->addResult(ok);
        promise->finish();
    });
    co_return co_await future;
}

} // namespace

namespace DropupActions {

DropupRoute *routeOf(QObject *content)
{
    if (!content)
        return nullptr;
    // The `true` creates the attached object when the item has none yet, so a non-null result does
    // not prove there is a panel; route() answers that.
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
    // The exact type is compared because an undefined or null script value also arrives wrapped in
    // a QJSValue. It is not callable and counts as done.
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
            // An exception stops here and becomes false, so callers have one kind of failure to
            // test.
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

QCoro::Task<bool> postEditThenClose(QPointer<DropupRoute> sheet, QString url, ApiMap form, QVariant savedCallback,
                                    QPointer<QObject> context)
{
    const ApiReply reply(co_await APIService::postRequest(url, true, std::move(form)));
    if (!reply.success()) {
        // If the sheet was closed during the request, the refusal shows no toast, yet the caller
        // still gets false.
        if (isOpen(sheet))
            reply.showErrorToast(5000);
        co_return false;
    }
    // A QCoro task starts at once and runs on after its Task object is dropped. Its result is
    // ignored, so a failing callback does not change the true returned below.
    if (savedCallback.isValid() && !savedCallback.isNull())
        awaitCallback(context, std::move(savedCallback));
    // This has to come before close(), after which isOpen would be false and the success toast
    // would be skipped.
    if (isOpen(sheet))
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"), reply.message(), 3000);
    close(sheet);
    co_return true;
}

void showInputError(const QPointer<DropupRoute> &sheet, const QString &message)
{
    if (isOpen(sheet))
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeInfo(), QStringLiteral("Error"), message, 3000);
}

} // namespace DropupActions
