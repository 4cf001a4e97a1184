// The default file cache over loopback: one download per address, shared by
// callers asking at once, kept across runs, refreshed when stale, the least
// recently used going first; errors give no file.

#include "support/test_registry.h"
#include "common/caching/default_cache_manager.h"
#include "common/utils/utils.h"
#include "support/fake_platform.h"

#include <QCoroTask>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QtTest>

namespace {
// A file that cannot be opened reads as empty, so the comparison with the expected bytes fails
// instead of the test stopping here.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// The tests go through the one cache instance and the folder it writes to. reloadForTesting()
// makes it read its index again, which stands for a new run and is needed whenever a test changes
// the folder or the index behind its back.
class TestDefaultCacheManager : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Must come before the folder is asked for: test mode moves the standard paths elsewhere,
        // and the next line deletes a whole folder.
        QStandardPaths::setTestModeEnabled(true);
        QDir(DefaultCacheManager::instance().folder()).removeRecursively();
        DefaultCacheManager::instance().reloadForTesting();
        QVERIFY(m_platform.start());
    }
    void cleanupTestCase() { QDir(DefaultCacheManager::instance().folder()).removeRecursively(); }

    void downloadsOnceAndKeepsAcrossRuns()
    {
        m_platform.on("GET", "/img/cover.png", ScriptedReply::text("PNGDATA", 200, "image/png"));
        const QString url = m_platform.origin() + "/img/cover.png";
        const auto file = QCoro::waitFor(Utils::downloadAndCacheImageAndGetFile(url));
        QVERIFY(file);
        QVERIFY(file->startsWith(DefaultCacheManager::instance().folder()));
        QVERIFY(file->endsWith(".png"));
        QCOMPARE(readAll(*file), QByteArray("PNGDATA"));
        // The download goes out without the user's token, as an image address may belong to any
        // host.
        QVERIFY(!m_platform.lastRequest("/img/cover.png").hasHeader("Authorization"));

        QCOMPARE(QCoro::waitFor(Utils::downloadAndCacheImageAndGetFile(url)), file);
        // Drops what is held in memory, so the next answer has to come from the index and the file
        // on disk. Three asks in all, one request.
        DefaultCacheManager::instance().reloadForTesting();
        QCOMPARE(QCoro::waitFor(Utils::downloadAndCacheImageAndGetFile(url)), file);
        QCOMPARE(m_platform.requestCount("/img/cover.png"), 1);
    }

    void callersAtOnceShareOneDownload()
    {
        // The delay keeps the first download under way while the second caller asks.
        m_platform.on("GET", "/img/slow.jpg", ScriptedReply::text("J", 200, "image/jpeg").withDelay(100));
        const QString url = m_platform.origin() + "/img/slow.jpg";
        std::optional<QString> a, b;
        int done = 0;
        // The coroutine reaches url, done and the cache result through references, so these and
        // the lambda must outlive both tasks.
        auto get = [&](std::optional<QString> *out) -> QCoro::Task<void> {
            *out = co_await DefaultCacheManager::instance().getSingleFile(url);
            ++done;
        };
        // A QCoro task starts running when it is called, so both callers are waiting before the
        // event loop runs again.
        auto first = get(&a);
        auto second = get(&b);
        QTRY_COMPARE(done, 2);
        // Two empty results would also be equal, so one is checked for a file first.
        QVERIFY(a);
        QCOMPARE(a, b);
        QCOMPARE(m_platform.requestCount("/img/slow.jpg"), 1);
    }

    void staleFilesAreFetchedAgain()
    {
        m_platform.on("GET", "/img/old.png", ScriptedReply::text("v1", 200, "image/png"));
        const QString url = m_platform.origin() + "/img/old.png";
        const auto first = QCoro::waitFor(Utils::downloadAndCacheImageAndGetFile(url));
        QVERIFY(first);

        // Age the entry in the stored index, as if 31 days had passed.
        const QString indexPath = DefaultCacheManager::instance().folder() + "/index.json";
        QFile index(indexPath);
        QVERIFY(index.open(QIODevice::ReadOnly));
        QJsonArray entries = QJsonDocument::fromJson(index.readAll()).array();
        index.close();
        for (QJsonValueRef v : entries) {
            QJsonObject o = v.toObject();
            // Only this address is aged. validTill is in milliseconds, and one second before now
            // is already past.
            if (o.value("url").toString() == url)
                o.insert("validTill", double(QDateTime::currentMSecsSinceEpoch() - 1000));
            // toObject() gave a copy, so the changed object has to be put back into the array.
            v = o;
        }
        QVERIFY(index.open(QIODevice::WriteOnly | QIODevice::Truncate));
        index.write(QJsonDocument(entries).toJson());
        index.close();
        // The cache still holds the old validTill in memory; without the reload the edited index
        // would not be seen.
        DefaultCacheManager::instance().reloadForTesting();

        m_platform.on("GET", "/img/old.png", ScriptedReply::text("v2", 200, "image/png"));
        const auto second = QCoro::waitFor(Utils::downloadAndCacheImageAndGetFile(url));
        QVERIFY(second);
        QCOMPARE(readAll(*second), QByteArray("v2"));
        // One request for v1 and one for v2: the stale entry was fetched again and not served from
        // disk.
        QCOMPARE(m_platform.requestCount("/img/old.png"), 2);
    }

    void errorsGiveNoFile_data()
    {
        // An address that begins with a slash gets the platform's origin in front; the others are
        // used as they are. Nothing is scripted for missing.png.
        QTest::addColumn<QString>("address");
        QTest::newRow("not found") << "/img/missing.png";
        QTest::newRow("server error") << "/img/broken.png";
        QTest::newRow("not a web address") << "file:///etc/hostname";
        QTest::newRow("unreachable") << "http://127.0.0.1:9/x.png";
    }
    void errorsGiveNoFile()
    {
        QFETCH(QString, address);
        m_platform.on("GET", "/img/broken.png", ScriptedReply::text("oops", 500));
        const QString url = address.startsWith('/') ? m_platform.origin() + address : address;
        QCOMPARE(QCoro::waitFor(Utils::downloadAndCacheImageAndGetFile(url)), std::optional<QString>());
        QCOMPARE(QCoro::waitFor(Utils::downloadAndCacheImageAndGetFile(std::nullopt)), std::optional<QString>());
    }

    void leastRecentlyUsedGoFirst()
    {
        // Starts from an empty cache, since files left by earlier tests would upset the exact
        // counts below.
        QDir(DefaultCacheManager::instance().folder()).removeRecursively();
        DefaultCacheManager::instance().reloadForTesting();
        m_platform.onPrefix("GET", "/many/", [](const RecordedRequest &r) {
            return ScriptedReply::text(r.path.toUtf8(), 200, "image/png");
        });
        const QString first = m_platform.origin() + "/many/0.png";
        const auto firstFile = QCoro::waitFor(Utils::downloadAndCacheImageAndGetFile(first));
        QVERIFY(firstFile);
        // Together with number 0 this asks for one file more than the limit. With a limit of 3,
        // files 0 to 3 would be fetched and number 0, unused the longest, would have to go.
        for (int i = 1; i <= DefaultCacheManager::kMaxObjects; ++i) {
            QVERIFY(QCoro::waitFor(Utils::downloadAndCacheImageAndGetFile(
                m_platform.origin() + QStringLiteral("/many/%1.png").arg(i))));
        }
        QCOMPARE(DefaultCacheManager::instance().cachedCount(), DefaultCacheManager::kMaxObjects);
        // The file itself must be gone, not just its entry in the index.
        QVERIFY(!QFile::exists(*firstFile));
        QCOMPARE(QDir(DefaultCacheManager::instance().folder()).entryList(QDir::Files).size(),
                 DefaultCacheManager::kMaxObjects + 1); // the files and the index
    }

private:
    // Its request counts run on from test to test, so each test that counts uses a path of its
    // own.
    FakePlatform m_platform;
};

ONDRIX_TEST_GUILESS_MAIN(TestDefaultCacheManager)
#include "tst_default_cache_manager.moc"
