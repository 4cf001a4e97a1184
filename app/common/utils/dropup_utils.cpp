/*
 * Turns a request for a panel into a route opened by SheetPresenter and gives the opener a task
 * that completes with that route's result. The QML singleton first converts its script values into
 * a DropupWidget and DropupOptions, then takes the same path as C++ callers. Content inside a
 * panel reaches its own route by walking up its ancestors, and closing that route is what supplies
 * the awaited result.
 */
#include "common/utils/dropup_utils.h"
#include "ff/script_value.h"

#include <QCoroFuture>
#include <QCoroQml>
#include <QJSEngine>
#include <QJSValue>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>

namespace {

// Takes the future by value, so the coroutine frame holds its own copy while suspended.
QCoro::Task<QVariant> awaitResult(QFuture<QVariant> future)
{
    co_return co_await future;
}


} // namespace

QCoro::Task<QVariant> DropupUtils::showDropup(const DropupWidget &widget, QObject *context, double height,
                                              DropupOptions options)
{
    DropupWidget resolved = widget;
    // A relative source is resolved here against the opener's QML context, since it is meant
    // relative to the caller's file; a component or a registered view takes precedence and leaves
    // the source untouched.
    if (!resolved.component && resolved.view.isEmpty() && resolved.source.isRelative() && context) {
        if (QQmlContext *qml = qmlContext(context))
            resolved.source = qml->resolvedUrl(resolved.source);
    }
    // Opened here, before anything is awaited, so a caller that keeps no task still gets its sheet.
    DropupRoute *route = SheetPresenter::instance().open(resolved, height, options);
    return awaitResult(route->result());
}

DropupUtilsQml::DropupUtilsQml(QObject *parent) : QObject(parent)
{
    // The static initializer runs the registration once per process, before the first QmlTask can
    // be returned to a script.
    static const bool registered = [] {
        QCoro::Qml::registerTypes();
        return true;
    }();
    Q_UNUSED(registered);
}

QCoro::QmlTask DropupUtilsQml::showDropup(const QVariant &widget, QObject *context, double height,
                                          const QVariantMap &options)
{
    const QVariant w = ScriptValue::plain(widget);
    DropupWidget content;
    if (auto *component = qobject_cast<QQmlComponent *>(w.value<QObject *>()))
        content.component = component;
    else if (w.metaType() == QMetaType::fromType<QUrl>())
        content.source = w.toUrl();
    else
        content.source = QUrl(w.toString());
    content.properties = ScriptValue::plain(options.value(QStringLiteral("properties"))).toMap();

    DropupOptions opts;
    const QVariant manipulate = options.value(QStringLiteral("manipulateMobileBottomPlayerDisplay"));
    // An absent option leaves the default of DropupOptions in place; toBool on an invalid value
    // would turn it into false.
    if (manipulate.isValid())
        opts.manipulateMobileBottomPlayerDisplay = manipulate.toBool();
    opts.unfocusNode = qobject_cast<QQuickItem *>(options.value(QStringLiteral("unfocusNode")).value<QObject *>());
    return DropupUtils::showDropup(content, context, height, opts);
}

DropupRoute *DropupAttached::route() const
{
    // The panel is the nearest ancestor the sheet host marked with its route.
    QObject *node = parent();
    while (node) {
        const QVariant marked = node->property("dropupRoute");
        if (auto *route = qobject_cast<DropupRoute *>(marked.value<QObject *>()))
            return route;
        auto *item = qobject_cast<QQuickItem *>(node);
        // The visual parent goes first because a QML item's QObject parent can differ from the
        // item it is shown in; the QObject parent serves non-visual objects and items without a
        // visual parent.
        node = item && item->parentItem() ? item->parentItem() : node->parent();
    }
    return nullptr;
}

void DropupAttached::close(const QVariant &result) const
{
    // Outside a panel there is no route and the call does nothing.
    if (DropupRoute *r = route())
        r->close(ScriptValue::plain(result));
}

DropupUtilsQml &DropupUtilsQml::instance()
{
    static DropupUtilsQml *s = new DropupUtilsQml;
    return *s;
}

DropupUtilsQml *DropupUtilsQml::create(QQmlEngine *, QJSEngine *)
{
    DropupUtilsQml *s = &instance();
    // The instance is shared by all engines, so no engine's garbage collector may delete it.
    QJSEngine::setObjectOwnership(s, QJSEngine::CppOwnership);
    return s;
}
