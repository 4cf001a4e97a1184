#pragma once
// The object database of the minting drafts, opened once per process in
// "<documents>/ondrix_documents/collectibles".
//
// Two kinds of storage: small key-value boxes (the list of draft box names,
// the text handed over by the home-screen data path) and box collections
// holding one draft record per box under "dropAutoSaveKey". Everything runs
// on the UI thread: the boxes are small, every write is one appended frame,
// and the operations stay asynchronous for their callers. Failures (a folder
// that cannot be made, a box that cannot be opened, a record that does not
// decode) reach the caller as objectdb::Error through the awaited task.

#include "common/services/object_db/database.h"

#include <QCoroTask>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class HiveStorageService {
public:
    static constexpr char mintNFTDropBoxNamesListAutoSaveBox[] = "mintNFTDropBoxNamesListAutoSaveBox";
    static constexpr char mintNFTDropBoxNamesListAutoSaveKey[] = "mintNFTDropBoxNamesListAutoSaveKey";
    static constexpr char dropAutoSaveKey[] = "dropAutoSaveKey";
    // Followed directly by the profile keyword.
    static constexpr char mintNFTDropAutoSaveCollectionName[] = "mintNFTDropAutoSaveCollectionName";

    // The record types of a draft use the type ids 1 to 9.
    static constexpr int firstRecordTypeId = 1;
    static constexpr int lastRecordTypeId = 9;
    // Makes the adapter of one record type, created with that type id.
    using AdapterFactory = std::function<std::shared_ptr<objectdb::TypeAdapter>(int typeId)>;
    // Sets where initialize() gets the adapter of `typeId` (1..9). Every
    // initialize() registers, in type-id order, the adapters not registered yet.
    static void setRecordAdapterFactory(int typeId, AdapterFactory factory);

    // "<documents>/ondrix_documents/collectibles", computed on the first call
    // and kept for the process.
    static QString dataFolder();
    static bool isOpened();
    // The open database; a usage error before initialize() has succeeded.
    static objectdb::Database &database();

    // Opens the database (once per process) and registers the record
    // adapters (each once). Every operation below starts with it.
    static QCoro::Task<void> initialize();

    static QCoro::Task<void> setSimpleData(QString boxName, objectdb::Value value, QString key);
    // The value under "mintNFTDropBoxNamesListAutoSaveKey", null when absent.
    static QCoro::Task<objectdb::Value> getSimpleData();

    // The draft box names in the order they were added; none when no list
    // was ever stored. A stored value that is no list of texts is a type error.
    static QCoro::Task<std::optional<QStringList>> getAllMintDropBoxNames();
    // Appends the name (duplicates are the caller's to avoid).
    static QCoro::Task<void> addMintDropBoxName(QString boxName);
    // Removes the first occurrence of the name, if any, and writes the list back.
    static QCoro::Task<void> deleteMintDropBoxName(QString boxName);
    static QCoro::Task<void> updateAllMintDropBoxNames(QStringList boxNames);

    static QCoro::Task<std::shared_ptr<objectdb::BoxCollection>> openCollection(
        QString collectionName, QSet<QString> boxNames);
    // The record under "dropAutoSaveKey" of that box, null when there is none.
    // A value that does not decode, or is no record, fails the task.
    static QCoro::Task<objectdb::ObjectPtr> getBoxDataByKey(
        std::shared_ptr<objectdb::BoxCollection> collection, QString boxName);
    // Stores the record under "dropAutoSaveKey"; a null record deletes it.
    static QCoro::Task<void> writeDataToBoxByKey(std::shared_ptr<objectdb::BoxCollection> collection,
                                                 QString boxName, objectdb::ObjectPtr record);
    static QCoro::Task<void> deleteBoxDataByKey(std::shared_ptr<objectdb::BoxCollection> collection,
                                                QString boxName);

private:
    static void openNow();
    static std::shared_ptr<objectdb::Box> collectionBox(
        const std::shared_ptr<objectdb::BoxCollection> &collection, const QString &boxName);
};

// Stores the text that the home-screen data path hands over.
class HiveStorageUtils {
public:
    static constexpr char hiveStorageBoxName[] = "globalKeyValueStoreHiveBoxName";
    static constexpr char nativeHomeWidgetDataKey[] = "DATA_FROM_NATIVE_HOME_WIDGET";

    static HiveStorageUtils &instance();
    // Any failure is ignored.
    QCoro::Task<void> storeJSONDataInHive(QString text);

private:
    HiveStorageUtils() = default;
};
