/*
 * Writes the text, or a null value when there is none, to the same box and key either way. An
 * empty string counts as text, and both paths swallow their exceptions.
 */
#include "common/services/isolates_data_sync_service.h"

#include "common/services/object_database_service.h"

QCoro::Task<void> IsolatesDataSyncService::sendDataToMainIsolate(std::optional<QString> text)
{
    if (text) {
        co_await HiveStorageUtils::instance().storeJSONDataInHive(*text);
        co_return;
    }
    try {
        co_await HiveStorageService::setSimpleData(QString::fromLatin1(HiveStorageUtils::hiveStorageBoxName),
                                                   objectdb::Value(),
                                                   QString::fromLatin1(HiveStorageUtils::nativeHomeWidgetDataKey));
    } catch (...) {
    }
}
