/*
 * Keeps a table of view names and turns a name into a QML component or a finished object. A
 * request looks up the type, builds its component once per engine from a small generated QML text,
 * and reuses it until the name is replaced or removed or the engine goes. Failures on the way pass
 * through refuse(), which logs and signals, and the caller gets null.
 */
#include "ff/nav/view_registry.h"

#include <QJSEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>

Q_LOGGING_CATEGORY(lcViews, "ondrix.nav.views")

ViewRegistry &ViewRegistry::instance()
{
    static ViewRegistry *registry = new ViewRegistry;
    return *registry;
}

ViewRegistry *ViewRegistry::create(QQmlEngine *, QJSEngine *)
{
    ViewRegistry *registry = &instance();
    QJSEngine::setObjectOwnership(registry, QJSEngine::CppOwnership);
    return registry;
}

void ViewRegistry::registerView(const QString &name, const QString &typeName, const QString &module)
{
    const ViewType type{module, typeName};
    // Registering the same type again is a no-op: its components stay and nobody is signalled. A
    // different type drops the old components first, so a handler of viewsChanged that asks for
    // the view gets the new type.
    const auto it = m_views.constFind(name);
    if (it != m_views.constEnd() && *it == type)
        return;
    forget(name);
    m_views.insert(name, type);
    Q_EMIT viewsChanged(name);
}

void ViewRegistry::unregisterView(const QString &name)
{
    if (!m_views.remove(name))
        return;
    forget(name);
    Q_EMIT viewsChanged(name);
}

void ViewRegistry::prepareModuleWith(const QString &module, std::function<void()> prepare)
{
    // A second call for a module replaces a preparation that has not run yet.
    m_preparations.insert(module, std::move(prepare));
}

std::optional<ViewType> ViewRegistry::find(const QString &name) const
{
    const auto it = m_views.constFind(name);
    if (it == m_views.constEnd())
        return std::nullopt;
    return *it;
}

void ViewRegistry::forget(const QString &name)
{
    // Each engine may hold its own component for the name. deleteLater() puts the deletion off to
    // the event loop, so code still using a component in this call is not cut short.
    for (auto &made : m_components) {
        if (QQmlComponent *component = made.take(name))
            component->deleteLater();
    }
}

void ViewRegistry::refuse(const QString &name, const QString &reason)
{
    qCWarning(lcViews).noquote() << "View" << name << "refused:" << reason;
    Q_EMIT viewRefused(name, reason);
}

QQmlComponent *ViewRegistry::component(QQmlEngine *engine, const QString &name)
{
    const auto type = m_views.constFind(name);
    if (type == m_views.constEnd()) {
        refuse(name, QStringLiteral("no view of this name is registered"));
        return nullptr;
    }
    if (!engine) {
        refuse(name, QStringLiteral("no QML engine to make it in"));
        return nullptr;
    }
    if (!m_components.contains(engine)) {
        // Connected only while the engine has no entry; the lookup below creates one, so this test
        // must come before it. The engine pointer serves purely as a key here, since the engine is
        // already being destroyed.
        connect(engine, &QObject::destroyed, this, [this, engine] { m_components.remove(engine); });
    }
    QPointer<QQmlComponent> &slot = m_components[engine][name];
    if (!slot) {
        if (const std::function<void()> prepare = m_preparations.take(type->module))
            prepare();
        // The type made by name from its module: no file address is needed.
        slot = new QQmlComponent(engine, engine);
        // For module "Ondrix.Pages.Home" and a type "Foo" the text is "import Ondrix.Pages.Home",
        // a line break, then "Foo {}".
        slot->setData(QStringLiteral("import %1\n%2 {}\n").arg(type->module, type->typeName).toUtf8(), QUrl());
    }
    QQmlComponent *made = slot;
    // A component that failed stays in its slot, so asking again reports the same error until the
    // name is registered with another type.
    if (!made->isReady()) {
        refuse(name, made->errorString().trimmed());
        return nullptr;
    }
    return made;
}

QQmlComponent *ViewRegistry::componentFor(const QString &name, QObject *requester)
{
    QQmlComponent *made = component(requester ? qmlEngine(requester) : nullptr, name);
    // The component is shared by later callers, so the script engine's garbage collector must not
    // delete it.
    if (made)
        QJSEngine::setObjectOwnership(made, QJSEngine::CppOwnership);
    return made;
}

QObject *ViewRegistry::createView(QQmlEngine *engine, const QString &name, const QVariantMap &properties,
                                  QObject *parentItem)
{
    QQmlComponent *made = component(engine, name);
    if (!made)
        return nullptr;
    QObject *object = made->beginCreate(engine->rootContext());
    if (!object) {
        refuse(name, made->errorString().trimmed());
        return nullptr;
    }
    // Properties and visual parent are set between beginCreate() and completeCreate(), so bindings
    // and completion handlers already see them.
    made->setInitialProperties(object, properties);
    if (auto *item = qobject_cast<QQuickItem *>(object)) {
        if (auto *parent = qobject_cast<QQuickItem *>(parentItem))
            item->setParentItem(parent);
    }
    made->completeCreate();
    if (!made->errors().isEmpty()) {
        refuse(name, made->errorString().trimmed());
        delete object;
        return nullptr;
    }
    return object;
}
