#pragma once
// The name registry the object database's worker uses to find itself again;
// every call goes to the process-wide registry.

#include <QObject>
#include <QString>

class AppIsolateNameServer {
public:
    QObject *lookupPortByName(const QString &name) const;
    bool registerPortWithName(QObject *port, const QString &name);
    bool removePortNameMapping(const QString &name);
};
