/*
 * One mutex guards a map from names to QPointers, so a destroyed endpoint reads as null and its
 * name can be registered again without being removed first.
 */
#include "common/platform/isolate_name_registry.h"

#include <QHash>
#include <QMutex>
#include <QPointer>

namespace {
struct Registry {
    QMutex mutex;
    QHash<QString, QPointer<QObject>> ports;
};
Registry &registry()
{
    // Never deleted, so it outlives static destruction at exit.
    static Registry *r = new Registry;
    return *r;
}
} // namespace

namespace IsolateNameRegistry {

QObject *lookupPortByName(const QString &name)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    return r.ports.value(name).data();
}

bool registerPortWithName(QObject *port, const QString &name)
{
    if (!port)
        return false;
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    const auto it = r.ports.constFind(name);
    if (it != r.ports.constEnd() && !it->isNull())
        return false;
    r.ports.insert(name, port);
    return true;
}

bool removePortNameMapping(const QString &name)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    // Also true for an entry whose endpoint is already destroyed.
    return r.ports.remove(name) > 0;
}

} // namespace IsolateNameRegistry
