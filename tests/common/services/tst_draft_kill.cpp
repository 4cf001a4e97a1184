// A child process autosaves a draft again and again and is killed (SIGKILL)
// at varied points. The next start reads a whole draft: the last one the
// child acknowledged or the one it was writing, never neither.

#include "support/test_registry.h"
#include "common/models/drop_draft.h"
#include "common/services/drop_draft_store.h"
#include "common/services/object_database_service.h"
#include "common/services/object_db/database.h"
#include "support/draft_writer_rounds.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

namespace {

QString writerPath()
{
    return QString::fromLocal8Bit(qgetenv("ONDRIX_BIN_DIR")) + QStringLiteral("/draft_writer");
}

} // namespace

class TestDraftKill : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY2(QFileInfo::exists(writerPath()), qPrintable(writerPath()));
    }

    void aKilledAutosaveLeavesAWholeDraft_data()
    {
        QTest::addColumn<int>("acknowledged");
        // Right after the first save, a few saves in, and after the box has
        // been compacted (it is rewritten once its dead frames pass 32 KiB).
        QTest::newRow("first save") << 1;
        QTest::newRow("a few saves") << 7;
        QTest::newRow("after compactions") << 120;
    }
    void aKilledAutosaveLeavesAWholeDraft()
    {
        QFETCH(int, acknowledged);
        QDir(HiveStorageService::dataFolder()).removeRecursively();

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
            }
            return lastAck + 1 >= acknowledged || child.state() != QProcess::Running;
        };
        QTRY_VERIFY_WITH_TIMEOUT(readAcks(), 60000);
        QCOMPARE(child.state(), QProcess::Running);
        child.kill();
        QVERIFY(child.waitForFinished());
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        readAcks();

        // The next start opens the database afresh and reads the draft.
        objectdb::Database database(HiveStorageService::dataFolder());
        database.open();
        drop_draft::registerAdapters(database.registry());
        const QString box = QString::fromLatin1(DraftWriterRounds::kBoxName);
        const auto collection = database.openCollection(
            DropDraftStore::collectionName(QString::fromLatin1(DraftWriterRounds::kProfile)), {box});
        const objectdb::Value value = collection->openBox(box)->get(QString::fromLatin1(HiveStorageService::dropAutoSaveKey));
        const auto drop = value.toRecordOf<drop_draft::Drop>();
        const int round = DraftWriterRounds::roundOf(*drop);
        QVERIFY2(round == lastAck || round == lastAck + 1,
                 qPrintable(QStringLiteral("read round %1 after ack %2").arg(round).arg(lastAck)));
        // Whole: it is exactly the draft of that round.
        QCOMPARE(drop_draft::encode(*drop, database.registry()),
                 drop_draft::encode(*DraftWriterRounds::draft(round), database.registry()));
    }
};

ONDRIX_TEST_GUILESS_MAIN(TestDraftKill)
#include "tst_draft_kill.moc"
