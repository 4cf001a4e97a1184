// A child process writes to the preferences, the cached replies, the offline
// listens, the media cache and the object database, and is killed (SIGKILL)
// mid-write at varied points. The next start finds every write the child had
// acknowledged, and no temporary of an atomic save stays behind.

#include "support/test_registry.h"
#include "common/caching/player_caching/media_caching_service.h"
#include "common/player/player_actions.h"
#include "common/services/cached_reply_store.h"
#include "common/services/object_database_service.h"
#include "common/services/object_db/frame.h"
#include "common/services/standard_storage_service.h"
#include "support/store_writer_rounds.h"

#include <QCoroTask>
#include <QDirIterator>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

namespace {

QString writerPath()
{
    return QString::fromLocal8Bit(qgetenv("ONDRIX_BIN_DIR")) + QStringLiteral("/store_writer");
}

// Files named as a QSaveFile temporary: a name with an extension, then a dot
// and six letters or digits.
QStringList saveTemporariesUnder(const QStringList &folders)
{
    static const QRegularExpression temporary(QStringLiteral("^[^/]+\\.[A-Za-z0-9]+\\.[A-Za-z0-9]{6}$"));
    QStringList found;
    for (const QString &folder : folders) {
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            if (temporary.match(it.fileName()).hasMatch())
                found << it.filePath();
        }
    }
    return found;
}

} // namespace

class TestStoreKill : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY2(QFileInfo::exists(writerPath()), qPrintable(writerPath()));
    }

    void acknowledgedWritesSurviveAKill_data()
    {
        QTest::addColumn<int>("acknowledged");
        QTest::addColumn<bool>("compacted");
        // The child is killed just after its first round, then a few and many
        // rounds in, when the files have grown and the box of draft names
        // (its whole list appended each round) has been compacted, at about
        // round 72.
        QTest::newRow("first round") << 1 << false;
        QTest::newRow("a few rounds") << 6 << false;
        QTest::newRow("after a compaction") << 90 << true;
    }
    void acknowledgedWritesSurviveAKill()
    {
        QFETCH(int, acknowledged);
        QFETCH(bool, compacted);
        // Each row starts from empty folders, as a first run would.
        const QStringList folders = {QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                                     QStandardPaths::writableLocation(QStandardPaths::CacheLocation),
                                     HiveStorageService::dataFolder()};
        for (const QString &folder : folders)
            QDir(folder).removeRecursively();

        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(writerPath(), {QCoreApplication::applicationName()});
        QVERIFY(child.waitForStarted());
        int lastAck = -1;
        QByteArray pending;
        const auto readAcks = [&] {
            pending += child.readAllStandardOutput();
            qsizetype newline;
            while ((newline = pending.indexOf('\n')) >= 0) {
                const QByteArray line = pending.left(newline);
                pending.remove(0, newline + 1);
                if (line.startsWith("ack "))
                    lastAck = line.mid(4).toInt();
                else
                    qWarning() << "child:" << line;
            }
            return lastAck + 1 >= acknowledged || child.state() != QProcess::Running;
        };
        QTRY_VERIFY_WITH_TIMEOUT(readAcks(), 60000);
        QCOMPARE(child.state(), QProcess::Running);
        child.kill(); // SIGKILL: no clean-up of any kind runs
        QVERIFY(child.waitForFinished());
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        // Whatever it printed before it died is acknowledged too.
        readAcks();

        // The next start.
        StandardStorageService::reloadForTesting();
        MediaCachingService::cacheManagerInstance().reloadForTesting();
        for (int n = 0; n <= lastAck; ++n) {
            const StoreWriterRounds::Round round = StoreWriterRounds::round(n);
            QCOMPARE(StandardStorageService::readDataNow(round.preferenceKey), round.preferenceValue);
            QCOMPARE(StandardStorageService::readDataNow(round.replyKey), round.replyValue);
            const auto media = MediaCachingService::cacheManagerInstance().entry(round.mediaKey, false);
            QVERIFY2(media, qPrintable(round.mediaKey));
            QFile file(media->filePath);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), round.mediaBytes);
        }
        const QJsonArray listens = QCoro::waitFor(PlayerActions::getListOfOfflineListens());
        QVERIFY(listens.size() >= lastAck + 1);
        for (int n = 0; n <= lastAck; ++n) {
            QJsonObject expected = StoreWriterRounds::round(n).listen;
            expected.insert(QStringLiteral("is_offline_listen"), true);
            QCOMPARE(listens.at(n).toObject(), expected);
        }
        // The database as the next start opens it.
        objectdb::Database database(HiveStorageService::dataFolder());
        database.open();
        const auto box = database.openBox(HiveStorageService::mintNFTDropBoxNamesListAutoSaveBox);
        const QStringList drafts =
            box->get(QString::fromLatin1(HiveStorageService::mintNFTDropBoxNamesListAutoSaveKey)).toTextList();
        // Each round appends one frame; a compaction leaves fewer.
        QFile boxFile(box->path());
        QVERIFY(boxFile.open(QIODevice::ReadOnly));
        QCOMPARE(objectdb::frame::parse(boxFile.readAll()).frames.size() < drafts.size(), compacted);
        QVERIFY(drafts.size() >= lastAck + 1);
        for (int n = 0; n <= lastAck; ++n)
            QCOMPARE(drafts.at(n), StoreWriterRounds::round(n).draftName);

        // Every store has opened again: none of the kill's temporaries is left.
        QCOMPARE(saveTemporariesUnder(folders), QStringList());
    }
};

ONDRIX_TEST_GUILESS_MAIN(TestStoreKill)
#include "tst_store_kill.moc"
