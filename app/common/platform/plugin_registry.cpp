/*
 * Keeps the current registry and the plugins behind guarded pointers, so one that has been
 * destroyed reads as null instead of dangling.
 */
#include "common/platform/plugin_registry.h"

namespace {
QPointer<PluginRegistry> g_instance;
}

PluginRegistry::PluginRegistry(QObject *parent) : QObject(parent) {}

PluginRegistry::~PluginRegistry()
{
    if (g_instance == this)
        g_instance = nullptr;
}

PluginRegistry *PluginRegistry::instance()
{
    return g_instance;
}

void PluginRegistry::setInstance(PluginRegistry *registry)
{
    g_instance = registry;
}

void PluginRegistry::registerPlugin(const QString &name, QObject *plugin)
{
    if (!plugin)
        return;
    if (!plugin->parent())
        plugin->setParent(this);
    // A repeated name moves to the end: registering a, b, a leaves the order b, a.
    m_order.removeAll(name);
    m_order.append(name);
    m_plugins.insert(name, plugin);
}

QObject *PluginRegistry::plugin(const QString &name) const
{
    return m_plugins.value(name).data();
}
