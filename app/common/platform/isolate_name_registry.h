#pragma once
// The process-wide registry of worker endpoints by name: a worker registers
// the object it receives messages on, and later openings find it again
// instead of starting a second worker. Safe to use from any thread.

#include <QObject>
#include <QString>

namespace IsolateNameRegistry {
// The endpoint registered under `name`, or null (also once it is gone).
QObject *lookupPortByName(const QString &name);
// False when the name is taken by a live endpoint.
bool registerPortWithName(QObject *port, const QString &name);
// False when nothing was registered under the name.
bool removePortNameMapping(const QString &name);
} // namespace IsolateNameRegistry
