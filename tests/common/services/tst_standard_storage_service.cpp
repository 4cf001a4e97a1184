/*
 * Exercises the key-value store kept in preferences.json, both through its own calls and by
 * looking at the file behind its back. Tests typically write through the service or plant files by
 * hand, call reloadForTesting() to forget the in-memory state, and then read, which makes the
 * store open the file again. They cover lasting values, write order, whole-file replacement,
 * cleanup of leftovers, damaged files, clearing, threads and failed saves. The order matters:
 * files planted by hand must be in place before the first read after a reload, because that read
 * opens the store.
 */
#include "support/test_registry.h"
#include "common/services/standard_storage_service.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTest>
#include <QThread>

#include <atomic>

namespace {

// Looked up on each call and not cached, because the answer changes once initTestCase() has turned
// on test mode.
QString dataDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString prefsFile()
{
    return QDir(dataDir()).filePath(QStringLiteral("preferences.json"));
}

// Reads the file without going through the service, so it shows what is really on disk. A file
// that is missing, or does not hold a JSON object, gives an empty object.
QJsonObject fileContent(const QString &path = prefsFile())
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

// Creates the parent folders and replaces any earlier content. QVERIFY returns from the enclosing
// function with no value, so this helper must stay void, and a failed check ends only the helper
// and not the test that called it.
void writeRaw(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

class TestStandardStorageService : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        StandardStorageService::waitForSaves();
        // failedSaveIsReported() puts a regular file at the folder's path. If that test stops
        // early the file is still there, and removing a directory tree would not clear it. On a
        // real folder this call simply fails.
        QFile::remove(dataDir());
        QDir(dataDir()).removeRecursively();
        QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).removeRecursively();
        StandardStorageService::reloadForTesting();
    }

    void valuesSurviveANewProcess()
    {
        QVERIFY(QCoro::waitFor(StandardStorageService::tryWriteData("userProfileId", "42")));
        QVERIFY(QCoro::waitFor(StandardStorageService::tryWriteData("listingMode", "gridView")));
        QVERIFY(QCoro::waitFor(StandardStorageService::tryWriteData("listingMode", "listView")));
        QVERIFY(QCoro::waitFor(StandardStorageService::tryWriteData("empty", "")));
        QCOMPARE(StandardStorageService::filePath(), prefsFile());
        QCOMPARE(fileContent().value("listingMode").toString(), QString("listView"));

        StandardStorageService::reloadForTesting();
        QCOMPARE(QCoro::waitFor(StandardStorageService::readData("userProfileId")), QString("42"));
        QCOMPARE(StandardStorageService::readDataNow("listingMode"), QString("listView"));
        // A stored empty string must stay distinct from a missing key, which reads as nullopt.
        QCOMPARE(StandardStorageService::readDataNow("empty"), QString(""));
        QCOMPARE(StandardStorageService::readDataNow("missing"), std::nullopt);
    }

    // Writes that nobody awaits are visible at once and the last one wins,
    // on disk too.
    void burstOfWritesKeepsTheLastValue()
    {
        // The last pass has i = 299, and 299 % 7 is 5, so "key-5" ends at "299" as "counter" does.
        // The keys are counter, done and key-0 to key-6, nine in total.
        for (int i = 0; i < 300; ++i) {
            StandardStorageService::writeData("counter", QString::number(i));
            StandardStorageService::writeData(QStringLiteral("key-%1").arg(i % 7), QString::number(i));
            QCOMPARE(StandardStorageService::readDataNow("counter"), QString::number(i));
        }
        // The only awaited write of this test. Its completion is taken to mean that the unawaited
        // ones before it have reached the disk too, which the reload then puts to the test.
        QVERIFY(QCoro::waitFor(StandardStorageService::tryWriteData("done", "1")));
        StandardStorageService::reloadForTesting();
        QCOMPARE(StandardStorageService::readDataNow("counter"), QString("299"));
        QCOMPARE(StandardStorageService::readDataNow("key-5"), QString("299"));
        QCOMPARE(StandardStorageService::keys().size(), 9);
    }

    // Someone reading the file while it is being rewritten never sees half
    // of it, and no temporary files are left behind.
    void fileIsReplacedAtomically()
    {
        // A large value makes each rewrite take longer, giving the reader a better chance of
        // catching a half-written file.
        const QString big(200000, QLatin1Char('x'));
        QVERIFY(QCoro::waitFor(StandardStorageService::tryWriteData("big", big)));
        std::atomic<bool> stop = false;
        std::atomic<int> reads = 0, torn = 0;
        QThread *reader = QThread::create([&] {
            // A failed open is just tried again; only content that was read and is not a complete
            // JSON object counts as torn.
            while (!stop) {
                QFile f(prefsFile());
                if (!f.open(QIODevice::ReadOnly))
                    continue;
                const QByteArray bytes = f.readAll();
                ++reads;
                if (!QJsonDocument::fromJson(bytes).isObject())
                    ++torn;
            }
        });
        reader->start();
        for (int i = 0; i < 40; ++i)
            QVERIFY(QCoro::waitFor(StandardStorageService::tryWriteData("big", big + QString::number(i))));
        // The thread uses stop, reads and torn by reference, so it has to be told to stop and
        // waited for before it is deleted and the counters are judged.
        stop = true;
        reader->wait();
        delete reader;
        // Without at least one successful read, a torn count of zero would prove nothing.
        QVERIFY(reads > 0);
        QCOMPARE(torn.load(), 0);
        QCOMPARE(QDir(dataDir()).entryList(QDir::Files), QStringList{"preferences.json"});
    }

    // A save killed between writing its temporary and renaming it leaves the
    // temporary behind; the next start removes it, and nothing else.
    void leftoverTemporariesGoWhenTheStoreOpens()
    {
        QVERIFY(QCoro::waitFor(StandardStorageService::tryWriteData("userProfileId", "42")));
        // The store is closed again before the leftovers are created, so the cleanup happens at
        // the read further down.
        StandardStorageService::reloadForTesting();

        // Named by Qt itself, as QSaveFile names its temporary.
        QStringList leftovers;
        for (int i = 0; i < 3; ++i) {
            // The template has no placeholder, so Qt appends a dot and six random characters.
            // Auto-removal is switched off because the object goes out of scope at the end of each
            // pass and would take its file with it.
            QTemporaryFile partial(prefsFile());
            partial.setAutoRemove(false);
            QVERIFY(partial.open());
            partial.write("{\"userProfileId\":\"4");
            leftovers << partial.fileName();
        }
        const QDir dir(dataDir());
        for (const QString &path : leftovers)
            QVERIFY2(QFileInfo(path).dir() == dir && QFileInfo(path).fileName().startsWith("preferences.json."),
                     qPrintable(path));

        // Near misses that must survive: a suffix of three or seven letters instead of six, a
        // character that is not a letter, a missing dot, extra text before or after, another base
        // name, and different letter case. Each file holds its own name, so altered content shows
        // up as well.
        const QStringList neighbours = {"preferences.json.corrupt", "preferences.json.corrupt.1",
                                        "preferences.json.abc", "preferences.json.AbCdEfG",
                                        "preferences.json.AbC-Ef", "preferences.jsonAbCdEf",
                                        "preferences.json.AbCdEf.bak", "xpreferences.json.AbCdEf",
                                        "other.json.AbCdEf", "preferences.JSON.AbCdEf"};
        for (const QString &name : neighbours)
            writeRaw(dir.filePath(name), name.toUtf8());
        // Only files directly beside the store.
        writeRaw(dir.filePath("sub/preferences.json.AbCdEf"), "sub");
        // "Folder" and "LinkTo" both have six letters, so these names fit the temporary pattern,
        // yet a directory and a symbolic link must be left alone, along with the link's target.
        QVERIFY(dir.mkpath("preferences.json.Folder/inside"));
        writeRaw(dir.filePath("elsewhere.txt"), "target");
        QVERIFY(QFile::link(dir.filePath("elsewhere.txt"), dir.filePath("preferences.json.LinkTo")));

        // This first read after the reload opens the store and so triggers the cleanup checked
        // below.
        QCOMPARE(StandardStorageService::readDataNow("userProfileId"), QString("42"));
        for (const QString &path : leftovers)
            QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
        for (const QString &name : neighbours) {
            QFile f(dir.filePath(name));
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(name));
            QCOMPARE(f.readAll(), name.toUtf8());
        }
        QVERIFY(QFileInfo::exists(dir.filePath("sub/preferences.json.AbCdEf")));
        QVERIFY(QFileInfo(dir.filePath("preferences.json.Folder/inside")).isDir());
        QVERIFY(QFileInfo(dir.filePath("preferences.json.LinkTo")).isSymLink());
        QVERIFY(QFileInfo::exists(dir.filePath("elsewhere.txt")));
        QCOMPARE(fileContent(), QJsonObject({{"userProfileId", "42"}}));
    }

    void unreadableFileIsMovedAsideNotOverwritten_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("asDirectory");
        // The explicit length is needed because the data starts with a zero byte, which would
        // otherwise end the string at once.
        QTest::newRow("garbage") << QByteArray("\x00\xff not json", 12) << false;
        QTest::newRow("truncated") << QByteArray("{\"userProfileId\":\"4") << false;
        // Valid JSON, but the store needs an object at the top level, so it is treated like
        // damaged content.
        QTest::newRow("array") << QByteArray("[\"a\",\"b\"]") << false;
        QTest::newRow("directory") << QByteArray() << true;
    }

    void unreadableFileIsMovedAsideNotOverwritten()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, asDirectory);
        if (asDirectory)
            QVERIFY(QDir().mkpath(prefsFile() + "/inside"));
        else
            writeRaw(prefsFile(), content);

        // Reading is enough to move the bad file aside; no write is needed. The store then behaves
        // as if it were empty.
        QCOMPARE(StandardStorageService::readDataNow("userProfileId"), std::nullopt);
        QVERIFY(StandardStorageService::keys().isEmpty());
        const QString aside = prefsFile() + ".corrupt";
        if (asDirectory) {
            QVERIFY(QFileInfo(aside + "/inside").isDir());
        } else {
            QFile f(aside);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), content);
        }

        // A later save starts a fresh file holding only the new value, and must leave the copy
        // that was set aside in place.
        QVERIFY(QCoro::waitFor(StandardStorageService::tryWriteData("userProfileId", "7")));
        QCOMPARE(fileContent(), QJsonObject({{"userProfileId", "7"}}));
        QVERIFY(QFileInfo::exists(aside));
    }

    // With ".corrupt" already taken, the next damaged file goes to ".corrupt.1", so neither copy
    // is lost.
    void earlierCorruptCopyIsKept()
    {
        writeRaw(prefsFile() + ".corrupt", "first");
        writeRaw(prefsFile(), "second");
        QVERIFY(StandardStorageService::keys().isEmpty());
        QFile first(prefsFile() + ".corrupt"), second(prefsFile() + ".corrupt.1");
        QVERIFY(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
        QCOMPARE(first.readAll(), QByteArray("first"));
        QCOMPARE(second.readAll(), QByteArray("second"));
    }

    // Blank content counts as an empty store and not as damage, so nothing is set aside.
    void emptyFileStartsEmpty()
    {
        writeRaw(prefsFile(), "  \n");
        QVERIFY(StandardStorageService::keys().isEmpty());
        QVERIFY(!QFileInfo::exists(prefsFile() + ".corrupt"));
    }

    // Strings come back without quotes, while other types come back as compact JSON text, so the
    // number 12 reads as "12".
    void nonTextValuesReadAsTheirJson()
    {
        writeRaw(prefsFile(), R"({"a":"text","n":12,"b":true,"o":{"k":[1,null]}})");
        QCOMPARE(StandardStorageService::readDataNow("a"), QString("text"));
        QCOMPARE(StandardStorageService::readDataNow("n"), QString("12"));
        QCOMPARE(StandardStorageService::readDataNow("b"), QString("true"));
        QCOMPARE(StandardStorageService::readDataNow("o"), QString(R"({"k":[1,null]})"));
    }

    // Only keys with a suffix after "offlineListensData-" survive, even when that suffix is
    // "null"; the bare "offlineListensData" is cleared with the rest. The second check, after the
    // reload, shows that the file was cleared in the same way.
    void clearKeepsUnsentListens()
    {
        for (const char *key : {"userProfileId", "userProfileKeyword", "listingMode", "plimRateData",
                                "offlineListensData", "offlineListensData-abc", "offlineListensData-null"})
            QVERIFY(QCoro::waitFor(StandardStorageService::tryWriteData(key, "[1]")));
        QVERIFY(QCoro::waitFor(StandardStorageService::clearAllData()));
        const QStringList kept{"offlineListensData-abc", "offlineListensData-null"};
        QStringList keys = StandardStorageService::keys();
        keys.sort();
        QCOMPARE(keys, kept);
        StandardStorageService::reloadForTesting();
        keys = StandardStorageService::keys();
        keys.sort();
        QCOMPARE(keys, kept);
        QCOMPARE(StandardStorageService::readDataNow("offlineListensData-abc"), QString("[1]"));
    }

    // The offline worker and the UI thread write at the same time.
    void writersOnSeveralThreads()
    {
        QList<QThread *> threads;
        std::atomic<int> failures = 0;
        for (int t = 0; t < 4; ++t) {
            // t is captured by value because the loop goes on changing it while the thread runs.
            // Failures are counted and compared once on the test's own thread. Four threads with
            // 50 distinct keys each must leave 200 keys, so a save that overwrote another thread's
            // value would show.
            threads << QThread::create([t, &failures] {
                for (int i = 0; i < 50; ++i) {
                    const QString key = QStringLiteral("t%1-%2").arg(t).arg(i);
                    if (!QCoro::waitFor(StandardStorageService::tryWriteData(key, key)))
                        ++failures;
                    if (StandardStorageService::readDataNow(key) != key)
                        ++failures;
                }
            });
            threads.last()->start();
        }
        for (QThread *t : threads) {
            t->wait();
            delete t;
        }
        QCOMPARE(failures.load(), 0);
        StandardStorageService::reloadForTesting();
        QCOMPARE(StandardStorageService::keys().size(), 200);
        QCOMPARE(StandardStorageService::readDataNow("t3-49"), QString("t3-49"));
    }

    // A save that cannot happen is reported; the value still holds for the run.
    void failedSaveIsReported()
    {
        // init() has removed the folder, so only its parent is created here. A regular file then
        // takes the folder's path, which makes creating preferences.json impossible.
        QDir().mkpath(QFileInfo(dataDir()).absolutePath());
        writeRaw(dataDir(), "a file where the folder should be");
        StandardStorageService::reloadForTesting();
        QVERIFY(!QCoro::waitFor(StandardStorageService::tryWriteData("listingMode", "listView")));
        QCOMPARE(StandardStorageService::readDataNow("listingMode"), QString("listView"));
        QVERIFY(!QCoro::waitFor(StandardStorageService::clearAllData()));
        // With the obstacle gone, the next write must succeed without a reload, so an earlier
        // failure does not stop later saves.
        QFile::remove(dataDir());
        QVERIFY(QCoro::waitFor(StandardStorageService::tryWriteData("listingMode", "gridView")));
        QCOMPARE(fileContent().value("listingMode").toString(), QString("gridView"));
    }
};

ONDRIX_TEST_GUILESS_MAIN(TestStandardStorageService)
#include "tst_standard_storage_service.moc"
