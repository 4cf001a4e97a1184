/*
 * Forwards its three calls unchanged to the static IsolateNameRegistry and hands back its answers;
 * instances hold no state, so any two are interchangeable to their callers.
 */
#include "common/services/app_isolate_name_server.h"

#include "common/platform/isolate_name_registry.h"

QObject *AppIsolateNameServer::lookupPortByName(const QString &name) const
{
    return IsolateNameRegistry::lookupPortByName(name);
}

bool AppIsolateNameServer::registerPortWithName(QObject *port, const QString &name)
{
    return IsolateNameRegistry::registerPortWithName(port, name);
}

bool AppIsolateNameServer::removePortNameMapping(const QString &name)
{
    return IsolateNameRegistry::removePortNameMapping(name);
}
