// Two real processes: later starts of ondrixapp hand their arguments to the
// running instance and end with 0; without a running instance they run.

#include "support/test_registry.h"
#include "common/platform/product_info.h"
#include "host/single_instance.h"

#include <QLocalSocket>
#include <QProcess>
#include <QtTest>

namespace {

QString programPath()
{
    return QString::fromLocal8Bit(qgetenv("ONDRIX_BIN_DIR")) + QStringLiteral("/ondrixapp");
}

QString instanceName()
{
    return SingleInstance::serverName(QString::fromLatin1(ProductInfo::kWindowClass),
                                      QString::fromLatin1(ProductInfo::kWindowTitle));
}

} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Keeps these instances apart from any other run on this machine.
        qputenv("ONDRIX_INSTANCE_SCOPE", QUuid::createUuid().toByteArray());
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QVERIFY2(QFileInfo::exists(programPath()), qPrintable(programPath()));
    }

    void secondStartHandsOverItsArgumentsAndExitsZero()
    {
        SingleInstance running;
        QVERIFY(running.listen(instanceName()));
        QSignalSpy received(&running, &SingleInstance::argumentsReceived);

        const QStringList args = {QStringLiteral("https://ondrix.com/@artist/album/first one"),
                                  QStringLiteral("--second"), QString(), QStringLiteral("ünïcode ♫"),
                                  QStringLiteral("\"quoted\" & <markup>")};
        QProcess second;
        QSignalSpy finished(&second, &QProcess::finished);
        second.start(programPath(), args);
        // The loop must run: this process answers the hand-off.
        QVERIFY(finished.wait(15000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).toStringList(), args);
    }

    void startWithoutArgumentsStillHandsOver()
    {
        SingleInstance running;
        QVERIFY(running.listen(instanceName()));
        QSignalSpy received(&running, &SingleInstance::argumentsReceived);
        QProcess second;
        QSignalSpy finished(&second, &QProcess::finished);
        second.start(programPath(), {});
        QVERIFY(finished.wait(15000));
        QCOMPARE(second.exitCode(), 0);
        QTRY_COMPARE(received.count(), 1);
        QVERIFY(received.at(0).at(0).toStringList().isEmpty());
    }

    void startAfterTheFirstClosedRunsAsNewInstance()
    {
        {
            SingleInstance first;
            QVERIFY(first.listen(instanceName()));
        }
        QProcess next;
        next.start(programPath(), {QStringLiteral("a")});
        QVERIFY(next.waitForStarted());
        // It now holds the name itself: a hand-off to it succeeds.
        QTRY_VERIFY_WITH_TIMEOUT(SingleInstance::handOffToRunningInstance(instanceName(), {QStringLiteral("b")}, 200),
                                 15000);
        QCOMPARE(next.state(), QProcess::Running);

        // A crashed instance leaves its socket behind; the next start still runs.
        next.kill();
        QVERIFY(next.waitForFinished());
        QVERIFY(!SingleInstance::handOffToRunningInstance(instanceName(), {}, 200));
        SingleInstance again;
        QVERIFY(again.listen(instanceName()));
    }

    void secondListenerIsRefusedWhileOneIsLive()
    {
        SingleInstance first;
        QVERIFY(first.listen(instanceName()));
        SingleInstance second;
        QVERIFY(!second.listen(instanceName()));
        QVERIFY(first.isListening());
    }

    void malformedMessagesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("not json") << QByteArray("rm -rf /\n");
        QTest::newRow("object") << QByteArray("{\"a\":1}\n");
        QTest::newRow("number in list") << QByteArray("[\"a\",1]\n");
        QTest::newRow("bad utf-8") << QByteArray("[\"\xff\"]\n");
    }
    void malformedMessagesAreRefused()
    {
        QFETCH(QByteArray, message);
        SingleInstance running;
        QVERIFY(running.listen(instanceName()));
        QSignalSpy received(&running, &SingleInstance::argumentsReceived);
        QLocalSocket socket;
        socket.connectToServer(instanceName());
        QVERIFY(socket.waitForConnected(2000));
        socket.write(message);
        QVERIFY(socket.waitForBytesWritten(2000));
        QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(received.count(), 0);
    }
};

ONDRIX_TEST_GUILESS_MAIN(SingleInstanceTest)
#include "tst_single_instance.moc"
