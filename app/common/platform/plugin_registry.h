#pragma once
// Native services the host registers for the application, by name and in a
// fixed order. The application reaches the platform only through these, so a
// test can register its own doubles.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

class PluginRegistry : public QObject {
    Q_OBJECT
public:
    explicit PluginRegistry(QObject *parent = nullptr);
    ~PluginRegistry() override;

    // The registry of the running engine (or the one a test installed).
    static PluginRegistry *instance();
    static void setInstance(PluginRegistry *registry);

    // Registers `plugin` under `name`; the registry takes ownership when the
    // plugin has no parent. A second registration under one name replaces the first.
    void registerPlugin(const QString &name, QObject *plugin);
    QObject *plugin(const QString &name) const;
    template<typename T> T *get(const QString &name) const { return qobject_cast<T *>(plugin(name)); }
    QStringList registrationOrder() const { return m_order; }

private:
    QStringList m_order;
    QHash<QString, QPointer<QObject>> m_plugins;
};
