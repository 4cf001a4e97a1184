// The storage service of the minting drafts: its folder, opening once, the
// list of draft box names, draft collections and the home-screen text.

#include "support/test_registry.h"
#include "common/services/object_database_service.h"
#include "common/services/object_db/errors.h"
#include "common/services/object_db/frame.h"
#include "support/object_db_sample_records.h"
#include "support/temporary_documents.h"

#include <QCoroTask>
#include <QtTest>

using namespace objectdb;
using namespace sample_records;

namespace {

// Stand-ins for the record types the samples do not cover.
template <int N>
struct Marker : StoredObject {};

// The body is a single zero byte. Reading runs RecordFields::read() but ignores its result,
// because a Marker has no fields to fill.
template <int N>
class MarkerAdapter : public RecordAdapter<Marker<N>> {
public:
    using RecordAdapter<Marker<N>>::RecordAdapter;
    void writeRecord(BinaryWriter &w, const Marker<N> &) const override { w.writeByte(0); }
    std::shared_ptr<Marker<N>> readRecord(BinaryReader &r) const override
    {
        RecordFields::read(r, QStringLiteral("Marker"));
        return std::make_shared<Marker<N>>();
    }
};

// The template argument must be a constant, so each marker id needs its own case, and each yields
// a distinct C++ type. Of the ids 1 to 9 registered below, 2, 4, 6 and 7 get markers, while 1, 3,
// 5, 8 and 9 go to makeAdapter().
std::shared_ptr<TypeAdapter> adapterFor(int typeId)
{
    switch (typeId) {
    case 2: return std::make_shared<MarkerAdapter<2>>(typeId);
    case 4: return std::make_shared<MarkerAdapter<4>>(typeId);
    case 6: return std::make_shared<MarkerAdapter<6>>(typeId);
    case 7: return std::make_shared<MarkerAdapter<7>>(typeId);
    default: return makeAdapter(typeId);
    }
}

// QCoro::waitFor() does not hand an exception on (it waits forever), so the
// task is awaited inside a coroutine that catches it.
template <typename T>
QCoro::Task<> awaitCatching(QCoro::Task<T> task, std::optional<Error::Kind> *kind)
{
    // Only objectdb errors are turned into a kind. Any other exception leaves this coroutine and
    // runs into the endless wait described above.
    try {
        co_await task;
    } catch (const Error &e) {
        *kind = e.kind();
    }
}

// Gives the kind of the error the task ended with, or nullopt if it succeeded, so !failureOf(...)
// asserts success. The pointer to the local kind stays valid because waitFor() returns only after
// the task is done.
template <typename T>
std::optional<Error::Kind> failureOf(QCoro::Task<T> task)
{
    std::optional<Error::Kind> kind;
    QCoro::waitFor(awaitCatching(std::move(task), &kind));
    return kind;
}

// A file that cannot be opened reads as empty, which makes a comparison with expected bytes fail
// instead of passing unnoticed.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Suits only reads expected to succeed, since a thrown error would never come back from waitFor().
// Expected failures go through failureOf() instead.
std::optional<QStringList> names()
{
    return QCoro::waitFor(HiveStorageService::getAllMintDropBoxNames());
}

const QString namesBox = QString::fromLatin1(HiveStorageService::mintNFTDropBoxNamesListAutoSaveBox);
const QString namesKey = QString::fromLatin1(HiveStorageService::mintNFTDropBoxNamesListAutoSaveKey);

} // namespace

// The slots run in the order declared and share the static state of HiveStorageService, so that
// order matters. The folder test needs a database nobody has opened, listOfDraftBoxNames() is the
// first to open it, and the next slot counts on it being open.
class TestObjectDatabaseService : public QObject {
    Q_OBJECT

private:
    QString m_documents;
    // Counts the factory calls for each type id, filled by the lambdas set in initTestCase().
    QHash<int, int> m_adapterMade;

private Q_SLOTS:
    void initTestCase();
    void dataFolderLiesUnderTheDocuments();
    void listOfDraftBoxNames();
    void initializeOpensOnceAndRegistersEachTypeOnce();
    void draftCollections();
    void failuresReachTheCaller();
    void homeScreenTextIgnoresFailures();
};

void TestObjectDatabaseService::initTestCase()
{
    m_documents = testsupport::useTemporaryDocumentsFolder();
    // A failure in initTestCase() makes Qt Test skip the remaining slots, so nothing is written if
    // the documents folder is not a temporary one.
    QVERIFY(m_documents.startsWith(QDir::tempPath()));
    // The factories have to be in place before the first opening, which is when the adapters are
    // made. Setting them opens nothing, as the check after the loop confirms.
    for (int id = 1; id <= 9; ++id) {
        HiveStorageService::setRecordAdapterFactory(id, [this](int typeId) {
            ++m_adapterMade[typeId];
            return adapterFor(typeId);
        });
    }
    QVERIFY(!HiveStorageService::isOpened());
}

void TestObjectDatabaseService::dataFolderLiesUnderTheDocuments()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QCOMPARE(documents, m_documents);
    QCOMPARE(HiveStorageService::dataFolder(), documents + "/ondrix_documents/collectibles");
    // Asking for the path must not create the folder. This holds only until the next slot touches
    // the storage.
    QVERIFY(!QFileInfo::exists(HiveStorageService::dataFolder()));
}

void TestObjectDatabaseService::listOfDraftBoxNames()
{
    // A fresh installation has no list at all.
    QCOMPARE(names(), std::nullopt);
    // No initialize() was called here: the names() call above opened the database by itself and
    // created the folder.
    QVERIFY(QFileInfo(HiveStorageService::dataFolder()).isDir());
    // Without arguments getSimpleData() looks at the list of names, as the same call further down
    // shows when it returns a and b.
    QVERIFY(QCoro::waitFor(HiveStorageService::getSimpleData()).isNull());

    QCoro::waitFor(HiveStorageService::addMintDropBoxName("a"));
    QCOMPARE(names(), QStringList{"a"});
    QCoro::waitFor(HiveStorageService::addMintDropBoxName("b"));
    QCoro::waitFor(HiveStorageService::addMintDropBoxName("a"));
    // The list is not a set: adding a twice keeps both entries, in the order they were added.
    QCOMPARE(names(), (QStringList{"a", "b", "a"}));

    // Only the first occurrence goes; an absent name leaves the list as it is.
    QCoro::waitFor(HiveStorageService::deleteMintDropBoxName("a"));
    QCOMPARE(names(), (QStringList{"b", "a"}));
    QCoro::waitFor(HiveStorageService::deleteMintDropBoxName("z"));
    QCOMPARE(names(), (QStringList{"b", "a"}));

    // Replaces the whole list and takes the given order, so b, a becomes a, b.
    QCoro::waitFor(HiveStorageService::updateAllMintDropBoxNames({"a", "b"}));
    QCOMPARE(names(), (QStringList{"a", "b"}));
    QCOMPARE(QCoro::waitFor(HiveStorageService::getSimpleData()), Value(QStringList{"a", "b"}));

    // On disk: the box file's last frame holds the list as a list of texts.
    const QString path = HiveStorageService::dataFolder() + "/mintnftdropboxnameslistautosavebox.box";
    // fromHex() skips the spaces, which only group the bytes for the reader.
    const QByteArray lastFrame = QByteArray::fromHex(
        "3B000000 0122 6D696E744E465444726F70426F784E616D65734C6973744175746F536176654B6579"
        " 09 02000000 01000000 61 01000000 62 DCF71BAA");
    // Only the end of the file is compared, so whatever the earlier changes left in front of this
    // frame does not matter.
    QVERIFY(readAll(path).endsWith(lastFrame));
    // A second database on the same folder has to get the list from disk, which shows that the
    // value is not merely held in the service's memory.
    Database other(HiveStorageService::dataFolder());
    other.open();
    QCOMPARE(other.openBox(namesBox)->get(namesKey), Value(QStringList{"a", "b"}));

    // An empty list is a list, not a missing one.
    QCoro::waitFor(HiveStorageService::updateAllMintDropBoxNames({}));
    QCOMPARE(names(), QStringList());
}

void TestObjectDatabaseService::initializeOpensOnceAndRegistersEachTypeOnce()
{
    // Still open from the previous slot, so the three calls below all meet a database that is
    // already there.
    QVERIFY(HiveStorageService::isOpened());
    Database *first = &HiveStorageService::database();
    for (int i = 0; i < 3; ++i)
        QCoro::waitFor(HiveStorageService::initialize());
    QCOMPARE(&HiveStorageService::database(), first);
    QCOMPARE(first->folder(), HiveStorageService::dataFolder());
    QCOMPARE(first->registry().count(), 9);
    for (int id = 1; id <= 9; ++id) {
        // value() gives 0 for an id whose factory never ran, so 1 rules out both a missing and a
        // repeated registration.
        QCOMPARE(m_adapterMade.value(id), 1);
        QCOMPARE(first->registry().adapter(id)->typeId(), id);
    }
}

void TestObjectDatabaseService::draftCollections()
{
    const QString collectionName =
        QString::fromLatin1(HiveStorageService::mintNFTDropAutoSaveCollectionName) + "alice";
    const QString boxName = "8a7b6c5d-1e2f-11ef-8000-0242ac120002";
    auto collection = QCoro::waitFor(HiveStorageService::openCollection(collectionName, {boxName}));
    QCOMPARE(collection->name(), collectionName);
    // A box in the collection without a record gives a null pointer, not an error.
    QVERIFY(!QCoro::waitFor(HiveStorageService::getBoxDataByKey(collection, boxName)));

    auto draft = makeDraft("Spring", 1);
    QCoro::waitFor(HiveStorageService::writeDataToBoxByKey(collection, boxName, draft));
    auto read = std::dynamic_pointer_cast<Draft>(
        QCoro::waitFor(HiveStorageService::getBoxDataByKey(collection, boxName)));
    // The pointers must differ, otherwise sameFields() would compare the draft with itself and
    // prove nothing about storing it.
    QVERIFY(read && read != draft);
    QVERIFY(sameFields(*read, *draft));
    // The box name selects the draft, while inside its box the record lies under one fixed key.
    // The record learns that key when it is read.
    QCOMPARE(read->key()->toText(), QStringLiteral("dropAutoSaveKey"));
    QVERIFY(QFileInfo::exists(HiveStorageService::dataFolder()
                              + "/mintnftdropautosavecollectionnamealice/" + boxName + ".box"));

    // A record read from its box saves itself in place.
    read->title = "Spring, edited";
    // save() needs no arguments because the record knows its place from being read. The fresh read
    // that follows shows that the edit reached the box.
    read->save();
    auto again = std::dynamic_pointer_cast<Draft>(
        QCoro::waitFor(HiveStorageService::getBoxDataByKey(collection, boxName)));
    QCOMPARE(again->title, QStringLiteral("Spring, edited"));

    // Writing no record deletes it; so does deleteBoxDataByKey.
    QCoro::waitFor(HiveStorageService::writeDataToBoxByKey(collection, boxName, nullptr));
    QVERIFY(!QCoro::waitFor(HiveStorageService::getBoxDataByKey(collection, boxName)));
    // The draft is written once more so that deleteBoxDataByKey() has something to remove.
    QCoro::waitFor(HiveStorageService::writeDataToBoxByKey(collection, boxName, draft));
    QCoro::waitFor(HiveStorageService::deleteBoxDataByKey(collection, boxName));
    QVERIFY(!QCoro::waitFor(HiveStorageService::getBoxDataByKey(collection, boxName)));
}

void TestObjectDatabaseService::failuresReachTheCaller()
{
    const QString collectionName = "mintNFTDropAutoSaveCollectionNamebob";
    const QString stale = "stale-draft";
    // A draft box written by something this build cannot read.
    const QString folder = HiveStorageService::dataFolder() + "/mintnftdropautosavecollectionnamebob";
    // QFile creates the file but not its folder, so the collection's folder has to exist first.
    QVERIFY(QDir().mkpath(folder));
    {
        // The inner block closes the file, and so flushes it, before the collection is opened and
        // the box is read.
        QFile f(folder + "/stale-draft.box");
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The frame uses the key that drafts are stored under, so getBoxDataByKey() finds this
        // entry and fails on its value.
        f.write(frame::encode("dropAutoSaveKey", QByteArray::fromHex("21 01 00 01 000000000000F03F")));
    }
    // Opening the collection succeeds despite the unreadable value; the error comes only when the
    // record is asked for.
    auto collection = QCoro::waitFor(HiveStorageService::openCollection(collectionName, {stale}));
    QCOMPARE(failureOf(HiveStorageService::getBoxDataByKey(collection, stale)), Error::Kind::Type);
    // The mint screen then deletes it.
    QCoro::waitFor(HiveStorageService::deleteBoxDataByKey(collection, stale));
    // The null result shows that deletion worked although the old value could not be read, and
    // that the box is usable again.
    QVERIFY(!QCoro::waitFor(HiveStorageService::getBoxDataByKey(collection, stale)));

    // A box outside the collection, or no collection at all.
    QCOMPARE(failureOf(HiveStorageService::getBoxDataByKey(collection, "another")), Error::Kind::Usage);
    QCOMPARE(failureOf(HiveStorageService::getBoxDataByKey(nullptr, stale)), Error::Kind::Usage);

    // A names list of the wrong kind fails reads and changes alike.
    QCoro::waitFor(HiveStorageService::setSimpleData(namesBox, Value(5), namesKey));
    QCOMPARE(failureOf(HiveStorageService::getAllMintDropBoxNames()), Error::Kind::Type);
    QCOMPARE(failureOf(HiveStorageService::addMintDropBoxName("x")), Error::Kind::Type);
    // Replacing the list does not depend on what was stored before, so it succeeds where adding a
    // name failed and brings back a proper list.
    QCoro::waitFor(HiveStorageService::updateAllMintDropBoxNames({"x"}));
    QCOMPARE(names(), QStringList{"x"});
}

void TestObjectDatabaseService::homeScreenTextIgnoresFailures()
{
    const QString box = QString::fromLatin1(HiveStorageUtils::hiveStorageBoxName);
    const QString key = QString::fromLatin1(HiveStorageUtils::nativeHomeWidgetDataKey);
    // A folder where the box file belongs makes the box impossible to open.
    const QString blocker = HiveStorageService::dataFolder() + "/globalkeyvaluestorehiveboxname.box";
    // This has to happen before the box is first used in this run, because the failure is expected
    // at its opening.
    QVERIFY(QDir().mkpath(blocker));
    // Both calls aim at the same blocked box and key: storeJSONDataInHive() swallows the error,
    // and setSimpleData() reports it as Io. The second check proves that the first one really met
    // a failure.
    QVERIFY(!failureOf(HiveStorageUtils::instance().storeJSONDataInHive("{\"a\":1}")));
    QCOMPARE(failureOf(HiveStorageService::setSimpleData(box, Value("{}"), key)), Error::Kind::Io);

    QVERIFY(QDir(blocker).removeRecursively());
    // With the folder gone the same call stores its text, so the failed opening has left no
    // lasting mark on the box.
    QCoro::waitFor(HiveStorageUtils::instance().storeJSONDataInHive("{\"a\":2}"));
    QCOMPARE(HiveStorageService::database().openBox(box)->get(key), Value("{\"a\":2}"));
    QVERIFY(&HiveStorageUtils::instance() == &HiveStorageUtils::instance());
}

ONDRIX_TEST_GUILESS_MAIN(TestObjectDatabaseService)
#include "tst_object_database_service.moc"
