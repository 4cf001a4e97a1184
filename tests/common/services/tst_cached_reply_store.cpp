// Cached replies live in the cache folder, one file per key, bounded, and the
// preferences file keeps settings only; every caller still reads and writes
// them through the preferences store.

#include "support/test_registry.h"
#include "common/services/cached_reply_store.h"
#include "common/services/standard_storage_service.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTest>

namespace {

// Drives StandardStorageService from outside and checks on disk where each key landed: in the
// preferences JSON or as a file in the reply folder. A typical test stores values, looks at both
// places, calls restart() so that the answers must come from the files, and reads again. The
// service and the folders are shared by all tests, so init() empties them before each one. Reads
// of the files need an awaited store or waitForSaves() first, because a plain writeData() returns
// before its save is done.
QString prefsFile()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("preferences.json"));
}

QJsonObject prefsContent()
{
    // A missing file and one that does not parse both give an empty object, so a check that a key
    // is absent also passes when nothing was written at all.
    QFile f(prefsFile());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

QStringList replyFiles()
{
    // Hidden files count too, so a stray file of any name in the folder upsets the expected
    // numbers.
    return QDir(CachedReplyStore::folder()).entryList(QDir::Files | QDir::Hidden);
}

bool store(const QString &key, const QString &value)
{
    // Blocks until the write has finished and returns its result, which lets the caller inspect
    // the files on the next line.
    return QCoro::waitFor(StandardStorageService::tryWriteData(key, value));
}

// A new process: the files are read again.
void restart()
{
    StandardStorageService::reloadForTesting();
}

// The raw string keeps the backslash and the n as two characters. With its quotes, colons and
// braces, the key is a hard case for anything that derives a file name from it.
const QString kHomeKey = QStringLiteral(R"(homePageSectionListingsData-nova-{"limit":10,"title":"Top\nnew"})");

} // namespace

class TestCachedReplyStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Must come before the first path lookup: in test mode QStandardPaths answers with separate
    // locations, so the recursive deletes in init() do not reach the user's real data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        // A save still pending from the previous test could otherwise write its file again after
        // the folders are deleted. The reload comes last, so that memory matches the empty disk.
        StandardStorageService::waitForSaves();
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
        QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).removeRecursively();
        restart();
    }

    void keysGoWhereTheyBelong_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("cached");
        QTest::newRow("home section") << kHomeKey << true;
        QTest::newRow("own profile") << QStringLiteral("ownProfileData-https://x/api/user-nova") << true;
        QTest::newRow("plim rate") << QStringLiteral("plimRateData") << true;
        QTest::newRow("plim balance") << QStringLiteral("plimBalanceData") << true;
        QTest::newRow("wallet page") << QStringLiteral("walletPageData") << true;
        QTest::newRow("swap tokens") << QStringLiteral("saucerSwapTokensData") << true;
        QTest::newRow("wallet history") << QStringLiteral("walletTransactionsData") << true;
        QTest::newRow("map") << QStringLiteral("discoverMapCoordinatesData") << true;
        QTest::newRow("discover songs") << QStringLiteral("discoverPlayableSongsPreloadData") << true;
        QTest::newRow("discover listings") << QStringLiteral("discoverListingsPreloadData") << true;
        QTest::newRow("library tabs") << QStringLiteral("libraryProfileTabsPreloadData") << true;
        QTest::newRow("library songs") << QStringLiteral("libraryPlayableSongsPreloadDatalikes") << true;
        QTest::newRow("library listings") << QStringLiteral("libraryListingsPreloadDataalbums") << true;
        // Settings and state stay in the preferences file.
        QTest::newRow("listing mode") << QStringLiteral("listingMode") << false;
        QTest::newRow("discover filters") << QStringLiteral("discoverFilters") << false;
        QTest::newRow("profile keyword") << QStringLiteral("userProfileKeyword") << false;
        QTest::newRow("unsent listens") << QStringLiteral("offlineListensData-nova") << false;
        QTest::newRow("offline music") << QStringLiteral("profileMusicCacheData-nova") << false;
        QTest::newRow("tour flags") << QStringLiteral("desktopAppPageTourViewsJSONString-nova") << false;
        // Starts with a cached key but has one more letter, so a plain prefix match on
        // plimRateData would wrongly send it to the cache. Keys such as the library ones above do
        // carry a suffix and are still cached.
        QTest::newRow("look-alike") << QStringLiteral("plimRateDataX") << false;
    }
    void keysGoWhereTheyBelong()
    {
        QFETCH(QString, key);
        QFETCH(bool, cached);
        // The value mixes non-ASCII letters with the key itself. For the home key the inserted
        // quotes are not escaped, so the text is no valid JSON and must come back unchanged as an
        // opaque string.
        const QString value = QStringLiteral(R"({"data":[1,2,"ünï"],"n":"%1"})").arg(key);
        QVERIFY(store(key, value));
        // A setting beside the tested key: it must add no reply file, and it must survive the
        // removal of that key below.
        QVERIFY(store(QStringLiteral("userProfileId"), QStringLiteral("7")));
        QCOMPARE(StandardStorageService::readDataNow(key), value);
        QCOMPARE(prefsContent().contains(key), !cached);
        QCOMPARE(replyFiles().size(), cached ? 1 : 0);
        QVERIFY(StandardStorageService::keys().contains(key));

        restart();
        QCOMPARE(StandardStorageService::readDataNow(key), value);
        QCOMPARE(QCoro::waitFor(StandardStorageService::readData(key)), value);

        QCoro::waitFor(StandardStorageService::removeData(key));
        QCOMPARE(StandardStorageService::readDataNow(key), std::nullopt);
        QVERIFY(replyFiles().isEmpty());
        // Reading once more after a reload shows that the removal reached the disk and not just
        // memory.
        restart();
        QCOMPARE(StandardStorageService::readDataNow(key), std::nullopt);
        QCOMPARE(StandardStorageService::readDataNow(QStringLiteral("userProfileId")), QStringLiteral("7"));
    }

    // A file of an earlier version holds replies among its settings: they
    // move to the cache folder on the first start and read as before.
    void earlierPreferencesMoveOver()
    {
        // Two settings and three replies. The empty reply is there because a stored empty string
        // must stay distinct from a missing key, which reads as nullopt.
        QJsonObject old{{"userProfileKeyword", "nova"},
                        {"listingMode", "listView"},
                        {"plimRateData", R"({"rate":0.5})"},
                        {kHomeKey, R"([{"id":1}])"},
                        {"walletPageData", ""}};
        // init() deleted the folder, and opening a file for writing does not create its parent.
        QDir().mkpath(QFileInfo(prefsFile()).absolutePath());
        QFile f(prefsFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(old).toJson());
        f.close();
        restart();

        QCOMPARE(StandardStorageService::readDataNow("plimRateData"), QStringLiteral(R"({"rate":0.5})"));
        QCOMPARE(StandardStorageService::readDataNow(kHomeKey), QStringLiteral(R"([{"id":1}])"));
        QCOMPARE(StandardStorageService::readDataNow("walletPageData"), QString(""));
        QCOMPARE(StandardStorageService::readDataNow("listingMode"), QStringLiteral("listView"));
        // The move also rewrites the preferences file, so the save has to finish before the file
        // is compared.
        StandardStorageService::waitForSaves();
        QCOMPARE(prefsContent(), (QJsonObject{{"userProfileKeyword", "nova"}, {"listingMode", "listView"}}));
        QCOMPARE(replyFiles().size(), 3);

        restart();
        QCOMPARE(StandardStorageService::readDataNow(kHomeKey), QStringLiteral(R"([{"id":1}])"));
        QCOMPARE(StandardStorageService::readDataNow("walletPageData"), QString(""));
        // Two settings from the preferences file plus three replies from the cache folder.
        QCOMPARE(StandardStorageService::keys().size(), 5);
    }

    // Past the bound, the replies written longest ago go first, also across a
    // restart; the one just written always stays.
    void boundRemovesTheOldestFirst()
    {
        const QString kb(1000, QLatin1Char('x'));
        // Room for three entries of about a kilobyte.
        CachedReplyStore::setMaxBytesForTesting(3500);
        const QStringList keys = {"plimRateData", "plimBalanceData", "walletPageData", "walletTransactionsData"};
        for (const QString &key : keys.first(3))
            QVERIFY(store(key, kb + key));
        QCOMPARE(replyFiles().size(), 3);
        QVERIFY(store("plimRateData", kb + "again")); // the oldest becomes the newest
        // Now 1005 + 1015 + 1014 + 1000 = 4034 is over 3500. plimBalanceData has become the
        // oldest, and dropping it leaves 3019.
        QVERIFY(store(keys[3], kb));
        QCOMPARE(StandardStorageService::readDataNow("plimBalanceData"), std::nullopt);
        QCOMPARE(StandardStorageService::readDataNow("plimRateData"), kb + "again");
        QVERIFY(CachedReplyStore::totalBytes() <= 3500);

        restart();
        CachedReplyStore::setMaxBytesForTesting(3500);
        // The order of writing must have survived the reload: 3019 + 1000 is over the bound again,
        // and walletPageData is the oldest left.
        QVERIFY(store("saucerSwapTokensData", kb));
        QCOMPARE(StandardStorageService::readDataNow("walletPageData"), std::nullopt);
        QCOMPARE(StandardStorageService::readDataNow("plimRateData"), kb + "again");
        QCOMPARE(StandardStorageService::readDataNow(keys[3]), kb);
        QCOMPARE(replyFiles().size(), 3);

        // One entry larger than the bound still stays, alone.
        QVERIFY(store(kHomeKey, QString(5000, QLatin1Char('y'))));
        QCOMPARE(StandardStorageService::readDataNow(kHomeKey)->size(), 5000);
        QCOMPARE(replyFiles().size(), 1);
    }

    // The logout clears the replies' files with the preferences.
    void clearAllRemovesTheReplyFiles()
    {
        QVERIFY(store("plimRateData", "1"));
        QVERIFY(store(kHomeKey, "[]"));
        QVERIFY(store("offlineListensData-nova", "[1]"));
        // This write may still be under way when the clearing starts, and it must not bring its
        // reply back afterwards.
        StandardStorageService::writeData("walletPageData", "{}"); // not awaited
        QVERIFY(QCoro::waitFor(StandardStorageService::clearAllData()));
        QCOMPARE(StandardStorageService::readDataNow("plimRateData"), std::nullopt);
        QCOMPARE(StandardStorageService::readDataNow("walletPageData"), std::nullopt);
        // The unsent listens are the one key here that outlives the clearing.
        QCOMPARE(StandardStorageService::keys(), QStringList{"offlineListensData-nova"});
        StandardStorageService::waitForSaves();
        QVERIFY(replyFiles().isEmpty());
        restart();
        QCOMPARE(StandardStorageService::readDataNow(kHomeKey), std::nullopt);
        QCOMPARE(StandardStorageService::keys(), QStringList{"offlineListensData-nova"});
    }

    // A write killed before its rename leaves a temporary; the next start
    // removes it, and leaves what is not the store's.
    void leftoverTemporariesGoAtTheNextStart()
    {
        QVERIFY(store("plimRateData", "kept"));
        const QString file = QDir(CachedReplyStore::folder()).filePath(replyFiles().first());
        QString leftover;
        {
            // QTemporaryFile appends a random suffix to the reply's file name. With auto-remove
            // off, the end of the block closes the file but leaves it on disk, as a killed write
            // would.
            QTemporaryFile partial(file);
            partial.setAutoRemove(false);
            QVERIFY(partial.open());
            partial.write("plimRateData\nha");
            leftover = partial.fileName();
        }
        // Has the same kind of suffix, but its base name is no reply file, so the clean-up may not
        // go by the suffix alone.
        const QString foreign = QDir(CachedReplyStore::folder()).filePath("notes.txt.AbCdEf");
        QFile f(foreign);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        restart();
        QCOMPARE(StandardStorageService::readDataNow("plimRateData"), QStringLiteral("kept"));
        QVERIFY(!QFileInfo::exists(leftover));
        QVERIFY(QFileInfo::exists(foreign));
        // The kept reply and the foreign file.
        QCOMPARE(replyFiles().size(), 2);
    }

    // Changes close together cost one write of the preferences file, and a
    // waited-for save has the last of them.
    void burstOfChangesWritesTheFileOnce()
    {
        // Awaited, so that this save is already counted in before and does not blur the
        // difference.
        QVERIFY(store("userProfileId", "1"));
        const quint64 before = StandardStorageService::fileWritesForTesting();
        for (int i = 0; i < 200; ++i)
            StandardStorageService::writeData(QStringLiteral("listingMode"), QString::number(i));
        StandardStorageService::waitForSaves();
        // The limit is ten and not one because a save may start while the loop is still running;
        // one write per change would give 200.
        QVERIFY2(StandardStorageService::fileWritesForTesting() - before < 10,
                 qPrintable(QString::number(StandardStorageService::fileWritesForTesting() - before)));
        QCOMPARE(prefsContent().value("listingMode").toString(), QStringLiteral("199"));
    }
};

ONDRIX_TEST_GUILESS_MAIN(TestCachedReplyStore)
#include "tst_cached_reply_store.moc"
