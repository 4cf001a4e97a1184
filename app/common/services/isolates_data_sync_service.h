#pragma once
// Text handed from outside the application's screens (the home-screen
// widget's data path) to the application, through the object database.

#include <QCoroTask>
#include <QString>

#include <optional>

class IsolatesDataSyncService {
public:
    // Stores the text (null for none) in the box "globalKeyValueStoreHiveBoxName"
    // under "DATA_FROM_NATIVE_HOME_WIDGET". Failures are ignored.
    static QCoro::Task<void> sendDataToMainIsolate(std::optional<QString> text);
};
