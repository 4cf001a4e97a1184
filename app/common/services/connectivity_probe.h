#pragma once
// The application's reachability check as everything below the root object
// sees it: the root object makes the checker and hands it to AppState, and
// Utils::isDeviceConnectedToInternet asks it from there.

#include <QObject>

#include <QCoroTask>

class ConnectivityProbe : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // One probe now. A failed, refused or timed-out probe is false.
    virtual QCoro::Task<bool> hasInternetAccess() = 0;
};
