#pragma once
// Views by name: route pages, sheets and window frames. The view layers
// register, at start, the QML type that shows each name; C++ asks for a view
// by its name and never knows where the view's file lives. A view is made from
// its module and type name, once per engine.

#include "ff/nav/ff_page.h"
#include "ff/qml_module.h"

#include <QHash>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class QJSEngine;
class QQmlComponent;
class QQmlEngine;

Q_DECLARE_LOGGING_CATEGORY(lcViews)

struct ViewType {
    QString module;
    QString typeName;

    friend bool operator==(const ViewType &a, const ViewType &b)
    {
        return a.module == b.module && a.typeName == b.typeName;
    }
};

class ViewRegistry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static ViewRegistry &instance();
    static ViewRegistry *create(QQmlEngine *, QJSEngine *);

    // `name` is shown by the QML type `typeName` of `module` (one of
    // QmlModule's); a later registration of the same name replaces the
    // earlier one.
    void registerView(const QString &name, const QString &typeName, const QString &module);
    void unregisterView(const QString &name);
    // `prepare` runs once, before the first view of `module` is made: a
    // module loaded on demand whose library needs the process set up first.
    void prepareModuleWith(const QString &module, std::function<void()> prepare);
    Q_INVOKABLE bool contains(const QString &name) const { return m_views.contains(name); }
    std::optional<ViewType> find(const QString &name) const;

    // The component of view `name` for `engine`. Null for a name nobody
    // registered or a type that does not load: the view is refused, with a
    // warning and viewRefused.
    QQmlComponent *component(QQmlEngine *engine, const QString &name);
    // As component(), for the engine of `requester` (a QML object).
    Q_INVOKABLE QQmlComponent *componentFor(const QString &name, QObject *requester);
    // What a page made from a view tells its stack (FFPage), none for no page.
    Q_INVOKABLE FFPageTraits *pageTraits(QObject *page) const { return FFPage::traitsOf(page); }
    // Makes view `name` with `properties` as its initial values and, for an
    // item, `parentItem` as its visual parent before its bindings run. Null,
    // reported as well, when the view is refused or cannot be made.
    QObject *createView(QQmlEngine *engine, const QString &name, const QVariantMap &properties = {},
                        QObject *parentItem = nullptr);

Q_SIGNALS:
    // A name was registered, replaced or removed.
    void viewsChanged(const QString &name);
    void viewRefused(const QString &name, const QString &reason);

private:
    ViewRegistry() = default;
    void refuse(const QString &name, const QString &reason);
    void forget(const QString &name);

    QHash<QString, ViewType> m_views;
    QHash<QString, std::function<void()>> m_preparations;
    // Made components by engine, then by view name; parented to their engine.
    QHash<QQmlEngine *, QHash<QString, QPointer<QQmlComponent>>> m_components;
};
