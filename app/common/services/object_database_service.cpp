/*
 * Opens one process-wide object database on demand and stores draft records, the list of draft box
 * names and single values in it. The shared state holds the folder, the database and the adapter
 * factories; openNow() fills it in and is reached through initialize(). The name-list methods
 * build on getSimpleData() and setSimpleData(), which initialize first. The record methods work on
 * a collection the caller got earlier from openCollection().
 */
#include "common/services/object_database_service.h"

#include "common/services/object_db/errors.h"

#include <QHash>
#include <QLoggingCategory>
#include <QStandardPaths>

using objectdb::Error;
using objectdb::Value;

namespace {

struct ServiceState {
    QString folder;
    bool opened = false;
    // Null until openNow() has succeeded in opening it; database() tests the opened flag before
    // dereferencing it.
    std::unique_ptr<objectdb::Database> database;
    QHash<int, HiveStorageService::AdapterFactory> factories;
};

// Lives for the whole process, like the boxes it keeps open.
ServiceState &state()
{
    static auto *s = new ServiceState;
    return *s;
}

std::optional<QStringList> namesFrom(const Value &value)
{
    switch (value.kind()) {
    // Null means that no list was stored, which callers can tell apart from a stored empty list.
    case Value::Kind::Null: return std::nullopt;
    case Value::Kind::TextList: return value.toTextList();
    case Value::Kind::List: {
        QStringList names;
        for (const Value &v : value.toList())
            names.append(v.toText());
        return names;
    }
    default:
        throw Error::type(QStringLiteral("The list of draft box names holds %1").arg(value.describe()));
    }
}

} // namespace

void HiveStorageService::setRecordAdapterFactory(int typeId, AdapterFactory factory)
{
    // Ids 0 and 10 are refused, for example. A factory set after opening is used at the next
    // initialize(); one set for an id that already has an adapter changes nothing, since openNow()
    // skips that id.
    if (typeId < firstRecordTypeId || typeId > lastRecordTypeId)
        throw Error::usage(QStringLiteral("Draft record type ids are 1 to 9, not %1").arg(typeId));
    state().factories.insert(typeId, std::move(factory));
}

QString HiveStorageService::dataFolder()
{
    ServiceState &s = state();
    if (s.folder.isEmpty()) {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // The folder stays empty when this throws, so a later call looks it up again.
        if (documents.isEmpty())
            throw Error::io(QStringLiteral("There is no documents folder"));
        s.folder = documents + QStringLiteral("/ondrix_documents/collectibles");
    }
    return s.folder;
}

bool HiveStorageService::isOpened()
{
    return state().opened;
}

objectdb::Database &HiveStorageService::database()
{
    ServiceState &s = state();
    if (!s.opened)
        throw Error::usage(QStringLiteral("The object database is not open"));
    return *s.database;
}

void HiveStorageService::openNow()
{
    ServiceState &s = state();
    const QString folder = dataFolder();
    if (!s.opened) {
        // Held locally until open() returns: if it throws, the state is untouched and the next
        // call starts afresh.
        auto database = std::make_unique<objectdb::Database>(folder);
        database->open();
        s.database = std::move(database);
        s.opened = true;
    }
    objectdb::AdapterRegistry &registry = s.database->registry();
    // Runs on every call, not just the first, so that factories added since then get their
    // adapters registered.
    for (int id = firstRecordTypeId; id <= lastRecordTypeId; ++id) {
        if (registry.isAdapterRegistered(id))
            continue;
        const AdapterFactory factory = s.factories.value(id);
        // An id without a factory yields an empty function and is passed over without an error.
        if (!factory)
            continue;
        std::shared_ptr<objectdb::TypeAdapter> adapter = factory(id);
        // A factory called for id 3 that returns an adapter with id 4 ends here. The database
        // stays open and lower ids stay registered, so the next call resumes at 3.
        if (!adapter || adapter->typeId() != id)
            throw Error::usage(QStringLiteral("The adapter made for type id %1 has another type id").arg(id));
        registry.registerAdapter(std::move(adapter));
    }
}

QCoro::Task<void> HiveStorageService::initialize()
{
    // An exception from here is kept in the task and thrown again where the caller awaits it.
    openNow();
    co_return;
}

QCoro::Task<void> HiveStorageService::setSimpleData(QString boxName, Value value, QString key)
{
    co_await initialize();
    database().openBox(boxName)->put(key, value);
}

QCoro::Task<Value> HiveStorageService::getSimpleData()
{
    co_await initialize();
    co_return database()
        .openBox(QString::fromLatin1(mintNFTDropBoxNamesListAutoSaveBox))
        ->get(QString::fromLatin1(mintNFTDropBoxNamesListAutoSaveKey));
}

QCoro::Task<std::optional<QStringList>> HiveStorageService::getAllMintDropBoxNames()
{
    co_return namesFrom(co_await getSimpleData());
}

QCoro::Task<void> HiveStorageService::addMintDropBoxName(QString boxName)
{
    // Reads the whole list, changes it and writes it back: ["a"] plus "b" is stored as ["a","b"].
    // Nothing in this chain waits for the event loop, so no other change on the UI thread can come
    // between; a real suspension added below would let one update overwrite another.
    QStringList names = (co_await getAllMintDropBoxNames()).value_or(QStringList());
    names.append(boxName);
    co_await updateAllMintDropBoxNames(names);
}

QCoro::Task<void> HiveStorageService::deleteMintDropBoxName(QString boxName)
{
    QStringList names = (co_await getAllMintDropBoxNames()).value_or(QStringList());
    names.removeOne(boxName);
    // Written even if the name was not found. Where no list existed, this stores an empty one, and
    // getAllMintDropBoxNames() then returns an empty list instead of none.
    co_await updateAllMintDropBoxNames(names);
}

QCoro::Task<void> HiveStorageService::updateAllMintDropBoxNames(QStringList boxNames)
{
    co_await setSimpleData(QString::fromLatin1(mintNFTDropBoxNamesListAutoSaveBox), Value(boxNames),
                           QString::fromLatin1(mintNFTDropBoxNamesListAutoSaveKey));
}

QCoro::Task<std::shared_ptr<objectdb::BoxCollection>> HiveStorageService::openCollection(
    QString collectionName, QSet<QString> boxNames)
{
    co_await initialize();
    co_return database().openCollection(collectionName, boxNames);
}

std::shared_ptr<objectdb::Box> HiveStorageService::collectionBox(
    const std::shared_ptr<objectdb::BoxCollection> &collection, const QString &boxName)
{
    if (!collection)
        throw Error::usage(QStringLiteral("No collection given"));
    return collection->openBox(boxName);
}

QCoro::Task<objectdb::ObjectPtr> HiveStorageService::getBoxDataByKey(
    std::shared_ptr<objectdb::BoxCollection> collection, QString boxName)
{
    // initialize() is not awaited here, because openCollection() has done so before handing out a
    // collection.
    const Value value = collectionBox(collection, boxName)->get(QString::fromLatin1(dropAutoSaveKey));
    if (value.isNull())
        co_return objectdb::ObjectPtr();
    co_return value.toRecord();
}

QCoro::Task<void> HiveStorageService::writeDataToBoxByKey(
    std::shared_ptr<objectdb::BoxCollection> collection, QString boxName, objectdb::ObjectPtr record)
{
    const std::shared_ptr<objectdb::Box> box = collectionBox(collection, boxName);
    if (record)
        box->put(QString::fromLatin1(dropAutoSaveKey), Value(record));
    else
        box->remove(QString::fromLatin1(dropAutoSaveKey));
    // Makes the function a coroutine, so an error from the box appears at the caller's co_await,
    // not at the call itself.
    co_return;
}

QCoro::Task<void> HiveStorageService::deleteBoxDataByKey(
    std::shared_ptr<objectdb::BoxCollection> collection, QString boxName)
{
    collectionBox(collection, boxName)->remove(QString::fromLatin1(dropAutoSaveKey));
    co_return;
}

HiveStorageUtils &HiveStorageUtils::instance()
{
    static auto *utils = new HiveStorageUtils;
    return *utils;
}

QCoro::Task<void> HiveStorageUtils::storeJSONDataInHive(QString text)
{
    try {
        // Awaited inside the try block, since the await is what throws the stored error; returning
        // the task would let it escape.
        co_await HiveStorageService::setSimpleData(QString::fromLatin1(hiveStorageBoxName), Value(text),
                                                   QString::fromLatin1(nativeHomeWidgetDataKey));
    } catch (...) {
    }
}
