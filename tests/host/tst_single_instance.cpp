// Two real processes: later starts of ondrixapp hand their arguments to the
// running instance and end with 0; without a running instance they run.

#include "support/test_registry.h"
#include "common/platform/product_info.h"
#include "host/single_instance.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QtTest>

#include <chrono>
#include <memory>
#include <vector>

using namespace std::chrono_literals;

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

// A hand-off from this very process, which waits on the event loop where the
// listener under test answers. True when the message was acknowledged.
bool handOffHere(const QByteArray &message)
{
    QLocalSocket socket;
    socket.connectToServer(instanceName());
    if (!socket.waitForConnected(2000))
        return false;
    socket.write(message);
    const bool answered = QTest::qWaitFor([&socket] {
        return socket.bytesAvailable() >= 3 || socket.state() == QLocalSocket::UnconnectedState;
    }, 5000);
    return answered && socket.bytesAvailable() >= 3 && socket.readAll() == "ok\n";
}

bool handOffHere(const QStringList &arguments)
{
    return handOffHere(QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact) + '\n');
}

// The name's lock as a live instance holds it. The lock records the holder's
// application name, and a holder whose program has another name counts as
// stale: here the name is the test program's own, as an instance's would be.
std::unique_ptr<QLockFile> holdNameLock()
{
    const QString testName = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    auto lock = std::make_unique<QLockFile>(SingleInstance::lockFilePath(instanceName()));
    const bool locked = lock->tryLock(0);
    QCoreApplication::setApplicationName(testName);
    return locked ? std::move(lock) : nullptr;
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
        // Its start is seen here only once its notice is read: it knocked, so it runs.
        QVERIFY(next.waitForStarted(30000));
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
        // Control characters inside an argument, escaped or raw.
        QTest::newRow("escaped NUL") << QByteArray("[\"https://ondrix.com/\\u0000x\"]\n");
        QTest::newRow("raw NUL") << QByteArray("[\"a\0b\"]\n", 8);
        QTest::newRow("escape sequence") << QByteArray("[\"\\u001b[31mred\"]\n");
        QTest::newRow("DEL") << QByteArray("[\"a\\u007f\"]\n");
        QTest::newRow("raw DEL") << QByteArray("[\"a\x7f\"]\n");
        QTest::newRow("tab") << QByteArray("[\"a\\tb\"]\n");
        QTest::newRow("line feed") << QByteArray("[\"a\\nb\"]\n");
        QTest::newRow("carriage return") << QByteArray("[\"https://ondrix.com/x\\r\"]\n");
        QTest::newRow("in a later argument") << QByteArray("[\"fine\",\"a\\u001fb\"]\n");
    }
    void malformedMessagesAreRefused()
    {
        QFETCH(QByteArray, message);
        SingleInstance running;
        // Only the refusal may close the connection here, not the deadline.
        running.setConnectionDeadlineForTesting(10min);
        QVERIFY(running.listen(instanceName()));
        QSignalSpy received(&running, &SingleInstance::argumentsReceived);
        QLocalSocket socket;
        socket.connectToServer(instanceName());
        QVERIFY(socket.waitForConnected(2000));
        socket.write(message);
        QVERIFY(socket.waitForBytesWritten(2000));
        QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(socket.readAll(), QByteArray());
        QCOMPARE(received.count(), 0);
    }

    // Right at the edges of the refused range.
    void printableNeighboursOfControlCharactersPass()
    {
        SingleInstance running;
        QVERIFY(running.listen(instanceName()));
        QSignalSpy received(&running, &SingleInstance::argumentsReceived);
        QVERIFY(handOffHere(QByteArray("[\" ~\",\"\\u00a0\\u00e9\"]\n")));
        QCOMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).toStringList(),
                 (QStringList{QStringLiteral(" ~"), QStringLiteral("\u00a0\u00e9")}));
    }

    // The running instance would refuse them: the later start still brings
    // the window up, without passing any of its arguments on.
    void secondStartWithControlCharactersPassesNothing()
    {
        SingleInstance running;
        QVERIFY(running.listen(instanceName()));
        QSignalSpy received(&running, &SingleInstance::argumentsReceived);
        QProcess second;
        QSignalSpy finished(&second, &QProcess::finished);
        second.start(programPath(), {QStringLiteral("https://ondrix.com/@artist"), QStringLiteral("two\nlines")});
        QVERIFY(finished.wait(15000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QTRY_COMPARE(received.count(), 1);
        QVERIFY(received.at(0).at(0).toStringList().isEmpty());
    }

    // Connections that never finish a message are closed after the deadline,
    // whether they sent part of one or nothing.
    void unfinishedConnectionsAreClosedAfterTheDeadline()
    {
        SingleInstance running;
        running.setConnectionDeadlineForTesting(200ms);
        QVERIFY(running.listen(instanceName()));
        QSignalSpy received(&running, &SingleInstance::argumentsReceived);
        QLocalSocket silent, partial;
        silent.connectToServer(instanceName());
        partial.connectToServer(instanceName());
        QVERIFY(silent.waitForConnected(2000));
        QVERIFY(partial.waitForConnected(2000));
        partial.write("[\"https://ondrix.com/@artist\"");
        QVERIFY(partial.waitForBytesWritten(2000));
        QTRY_COMPARE(silent.state(), QLocalSocket::UnconnectedState);
        QTRY_COMPARE(partial.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(received.count(), 0);
        // A prompt hand-off is done well within the deadline.
        QVERIFY(handOffHere(QStringList{QStringLiteral("after")}));
        QCOMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).toStringList(), QStringList{QStringLiteral("after")});
    }

    // Idle connections cannot keep a later start out: each new one closes the
    // oldest, so a real hand-off gets through while they are held.
    void idleConnectionsDoNotKeepAHandOffOut()
    {
        SingleInstance running;
        running.setConnectionDeadlineForTesting(10min);
        QVERIFY(running.listen(instanceName()));
        QSignalSpy received(&running, &SingleInstance::argumentsReceived);
        constexpr int extra = 5;
        std::vector<std::unique_ptr<QLocalSocket>> clients;
        for (int i = 0; i < SingleInstance::kMaxOpenConnections + extra; ++i) {
            clients.push_back(std::make_unique<QLocalSocket>());
            clients.back()->connectToServer(instanceName());
            QVERIFY(clients.back()->waitForConnected(2000));
        }
        const auto closedCount = [&clients] {
            return std::count_if(clients.begin(), clients.end(), [](const auto &c) {
                return c->state() == QLocalSocket::UnconnectedState;
            });
        };
        QTRY_COMPARE(closedCount(), extra);
        // The oldest went, the newest are held.
        for (int i = 0; i < extra; ++i)
            QCOMPARE(clients.at(i)->state(), QLocalSocket::UnconnectedState);

        QVERIFY(handOffHere(QStringList{QStringLiteral("here")}));
        QCOMPARE(received.count(), 1);

        // A whole second start, with the connections full of idle ones again.
        for (auto &c : clients) {
            if (c->state() == QLocalSocket::UnconnectedState) {
                c->connectToServer(instanceName());
                QVERIFY(c->waitForConnected(2000));
            }
        }
        QProcess second;
        QSignalSpy finished(&second, &QProcess::finished);
        second.start(programPath(), {QStringLiteral("https://ondrix.com/@artist")});
        QVERIFY(finished.wait(15000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QTRY_COMPARE(received.count(), 2);
        QCOMPARE(received.at(1).at(0).toStringList(), QStringList{QStringLiteral("https://ondrix.com/@artist")});
    }

    // Every message of a read is taken and acknowledged, in order.
    void twoMessagesInOneReadAreBothTaken()
    {
        SingleInstance running;
        running.setConnectionDeadlineForTesting(10min);
        QVERIFY(running.listen(instanceName()));
        QSignalSpy received(&running, &SingleInstance::argumentsReceived);
        QLocalSocket socket;
        socket.connectToServer(instanceName());
        QVERIFY(socket.waitForConnected(2000));
        socket.write("[\"one\"]\n[\"two\",\"2\"]\n");
        QTRY_COMPARE(received.count(), 2);
        QCOMPARE(received.at(0).at(0).toStringList(), QStringList{QStringLiteral("one")});
        QCOMPARE(received.at(1).at(0).toStringList(), (QStringList{QStringLiteral("two"), QStringLiteral("2")}));
        QTRY_COMPARE(socket.bytesAvailable(), 6);
        QCOMPARE(socket.readAll(), QByteArray("ok\nok\n"));
        QCOMPARE(socket.state(), QLocalSocket::ConnectedState);
    }

    // A live instance holds the name (its lock) but never answers: a later
    // start keeps trying, then ends with a message instead of running beside it.
    void startBesideAnUnansweringInstanceEndsWithAMessage()
    {
        const auto held = holdNameLock();
        QVERIFY(held);
        QProcess second;
        QSignalSpy finished(&second, &QProcess::finished);
        second.start(programPath(), {QStringLiteral("a")});
        QVERIFY(finished.wait(30000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 1);
        QVERIFY2(second.readAllStandardError().contains("does not answer"), "no message on standard error");
        QCOMPARE(SingleInstance::tryHandOff(instanceName(), {}, 200), SingleInstance::HandOff::NoInstance);
    }

    // The first instance is still coming up when a later start knocks: the
    // later start tries again and runs once the name is free.
    void startRetriesWhileTheNameIsHeld()
    {
        auto held = holdNameLock();
        QVERIFY(held);
        // Answers nothing: the later start's first attempt is seen here.
        QLocalServer silent;
        QLocalServer::removeServer(instanceName());
        QVERIFY(silent.listen(instanceName()));
        QProcess next;
        next.start(programPath(), {QStringLiteral("a")});
        QVERIFY(silent.waitForNewConnection(15000));
        silent.close();
        held.reset();
        QTRY_VERIFY_WITH_TIMEOUT(SingleInstance::handOffToRunningInstance(instanceName(), {QStringLiteral("b")}, 200),
                                 15000);
        // Its start is seen here only once its notice is read: it knocked, so it runs.
        QVERIFY(next.waitForStarted(30000));
        QCOMPARE(next.state(), QProcess::Running);
        next.kill();
        QVERIFY(next.waitForFinished());
    }

    // What sits at the socket's place when the lock is free: a stale file is
    // removed and the name taken; what cannot be removed makes listen fail
    // without keeping the lock.
    void leftoversAtTheSocketPath_data()
    {
        QTest::addColumn<bool>("directory");
        QTest::addColumn<bool>("listens");
        QTest::newRow("stale file") << false << true;
        QTest::newRow("directory in the way") << true << false;
    }
    void leftoversAtTheSocketPath()
    {
        QFETCH(bool, directory);
        QFETCH(bool, listens);
        const QString path = QDir(QDir::tempPath()).filePath(instanceName());
        // A socket an earlier instance of this run left.
        QLocalServer::removeServer(instanceName());
        if (directory) {
            QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
        } else {
            QFile stale(path);
            QVERIFY(stale.open(QIODevice::WriteOnly));
        }
        const auto cleanUp = qScopeGuard([&path] {
            QDir(path).removeRecursively();
            QFile::remove(path);
        });
        SingleInstance instance;
        QCOMPARE(instance.listen(instanceName()), listens);
        QCOMPARE(instance.isListening(), listens);
        QCOMPARE(instance.socketFailed(), !listens);
        if (listens) {
            QVERIFY(handOffHere(QStringList{QStringLiteral("reached")}));
            return;
        }
        // The lock was let go: nobody is left holding the name.
        QLockFile lock(SingleInstance::lockFilePath(instanceName()));
        QVERIFY(lock.tryLock(0));
        lock.unlock();
        // A whole start ends with its message rather than run unreachable.
        QProcess start;
        QSignalSpy finished(&start, &QProcess::finished);
        start.start(programPath(), {});
        QVERIFY(finished.wait(30000));
        QCOMPARE(start.exitCode(), 1);
        QVERIFY(start.readAllStandardError().contains("cannot set up the socket"));
        QVERIFY(SingleInstance().listen(instanceName()) == false);
    }
};

ONDRIX_TEST_GUILESS_MAIN(SingleInstanceTest)
#include "tst_single_instance.moc"
