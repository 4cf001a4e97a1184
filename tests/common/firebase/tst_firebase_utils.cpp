// The error handlers and the error listeners: every message reaches the log
// file (rotated, bounded) and the listeners, its secrets removed.

#include "support/error_capture.h"
#include "support/test_registry.h"
#include "common/firebase/error_log.h"
#include "common/firebase/firebase_utils.h"
#include "ff/frame_scheduler.h"

#include <QCoroTask>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QFile>
#include <QtTest>

#include <memory>
#include <stdexcept>

namespace {

std::unique_ptr<ErrorCapture> g_capture;

QByteArray logText()
{
    return g_capture->text();
}

QCoro::Task<int> failingWork()
{
    throw std::runtime_error("refresh failed for Bearer eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.c2lnbmF0dXJl");
    co_return 1;
}

} // namespace

class FirebaseUtilsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init() { g_capture = std::make_unique<ErrorCapture>(); }

    void cleanup()
    {
        FirebaseUtils::removeErrorHandlers();
        g_capture.reset();
    }

    void secretsRemoved_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("secrets");
        QTest::addColumn<QStringList>("kept");

        const QString jwt = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiI0MiIsImV4cCI6MX0.c2lnbmF0dXJlLXZhbHVl");
        QTest::newRow("authorization header")
            << QStringLiteral("request failed; headers: Authorization: Bearer abc.def-123\nAccept: */*")
            << QStringList{"abc.def-123"} << QStringList{"Authorization", "Accept: */*"};
        QTest::newRow("bearer in text") << QStringLiteral("sent Bearer s3cr3tT0ken to the server")
                                        << QStringList{"s3cr3tT0ken"} << QStringList{"to the server"};
        QTest::newRow("bare token") << QStringLiteral("stored ") + jwt + QStringLiteral(" for user")
                                    << QStringList{"eyJhbGciOiJIUzI1NiJ9", "c2lnbmF0dXJlLXZhbHVl"}
                                    << QStringList{"for user"};
        QTest::newRow("query values")
            << QStringLiteral("GET https://ondrix.com/api/v1/auth?access_token=AT123&refresh_token=RT456&page=2")
            << QStringList{"AT123", "RT456"} << QStringList{"page=2", "access_token=", "/api/v1/auth"};
        QTest::newRow("form fields") << QStringLiteral("fields: email=a@b.c&password=hunter2&otp_code=123456")
                                     << QStringList{"hunter2", "123456"} << QStringList{"email=a@b.c"};
        QTest::newRow("json members")
            << QStringLiteral(R"({"email":"a@b.c","password":"p@ss \"w\"","verification_code":991122,"jwtRefreshToken": "RT-9"})")
            << QStringList{"p@ss", "991122", "RT-9"} << QStringList{R"("email":"a@b.c")", "password"};
        QTest::newRow("name: value text") << QStringLiteral("login with password: hunter2, code: 4411")
                                          << QStringList{"hunter2", "4411"} << QStringList{"login with"};
        QTest::newRow("cookie header") << QStringLiteral("Set-Cookie: sessionid=abc123; Path=/")
                                       << QStringList{"abc123"} << QStringList{"Set-Cookie"};
        QTest::newRow("address credentials") << QStringLiteral("wss://user:pa55@ondrix.com/ws/player")
                                             << QStringList{"pa55", "user:"} << QStringList{"ondrix.com/ws/player"};
        QTest::newRow("presigned address")
            << QStringLiteral("PUT https://bucket.s3.amazonaws.com/a.mp3?X-Amz-Credential=AKIA1%2F2024&X-Amz-Signature=0f3a9c")
            << QStringList{"AKIA1", "0f3a9c"} << QStringList{"bucket.s3.amazonaws.com/a.mp3"};
        QTest::newRow("key material")
            << QStringLiteral("key 302e020100300506032b6570042204207c1d8e6f5a4b3c2d1e0f9a8b7c6d5e4f3a2b1c0d")
            << QStringList{"302e020100300506032b657004220420"} << QStringList{"key "};
        QTest::newRow("nothing secret") << QStringLiteral("qrc:/Ondrix/Main/Main.qml:12: TypeError: x is undefined")
                                        << QStringList{} << QStringList{"qrc:/Ondrix/Main/Main.qml:12: TypeError: x is undefined"};
    }
    void secretsRemoved()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, secrets);
        QFETCH(QStringList, kept);
        const QString out = ErrorLog::redact(text);
        for (const QString &secret : secrets)
            QVERIFY2(!out.contains(secret), qPrintable(out));
        for (const QString &k : kept)
            QVERIFY2(out.contains(k), qPrintable(out));
        if (!secrets.isEmpty())
            QVERIFY2(out.contains(QStringLiteral("[redacted]")), qPrintable(out));
    }

    void frameworkErrorsReachTheListeners()
    {
        FirebaseUtils::listenForFfErrors();
        QVERIFY(FirebaseUtils::errorHandlersInstalled());
        FirebaseUtils::listenForFfErrors(); // a second call changes nothing
        qWarning("binding loop in Page.qml, token=abc999");
        qCritical("image download failed: 404");
        const QByteArray text = logText();
        QVERIFY2(text.contains("warning binding loop in Page.qml, token=[redacted]\n"), text.constData());
        QVERIFY(text.contains("critical image download failed: 404\n"));
        QVERIFY(!text.contains("abc999"));
        QCOMPARE(text.count('\n'), 2);

        // Multi-line messages stay one entry.
        qWarning("first line\nsecond line");
        QVERIFY(logText().contains("warning first line\\nsecond line\n"));

        FirebaseUtils::removeErrorHandlers();
        QVERIFY(!FirebaseUtils::errorHandlersInstalled());
        QTest::ignoreMessage(QtWarningMsg, "after removal");
        qWarning("after removal");
        QVERIFY(!logText().contains("after removal"));
    }

    void failuresOfUnawaitedWorkRecorded()
    {
        FirebaseUtils::runDetached(failingWork(), "token refresh");
        const QByteArray text = logText();
        QVERIFY2(text.contains("error token refresh: refresh failed for Bearer [redacted]\n"), text.constData());
        QVERIFY(!text.contains("eyJ"));
    }

    // Every entry, with a listener or without, reaches the log file in the
    // data folder, redacted; past its bound the file turns over once.
    void entriesReachABoundedRotatedFile()
    {
        FirebaseUtils::listenForFfErrors();
        const QString path = ErrorLog::logFilePath();
        QVERIFY2(path.startsWith(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)), qPrintable(path));
        QFile::remove(path);
        QFile::remove(path + QStringLiteral(".1"));
        auto read = [](const QString &file) {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        qWarning("binding loop in Page.qml, password=hunter2");
        qDebug("a debug line, Bearer abc.def");
        g_capture.reset();
        qWarning("no listener at all");
        const QByteArray first = read(path);
        QVERIFY2(first.contains(" warning binding loop in Page.qml, password=[redacted]\n"), first.constData());
        QVERIFY(first.contains(" debug a debug line, Bearer [redacted]\n"));
        QVERIFY(first.contains(" warning no listener at all\n"));
        QVERIFY(!first.contains("hunter2") && !first.contains("abc.def"));

        const QString chunk = QStringLiteral("lorem ipsum ").repeated(75) + QStringLiteral("token=t0psecret");
        const int entries = int(ErrorLog::kMaxLogFileBytes / chunk.size()) + 50;
        for (int i = 0; i < entries; ++i)
            ErrorLog::write(QStringLiteral("warning"), QStringLiteral("entry %1 ").arg(i) + chunk);
        const QByteArray current = read(path);
        const QByteArray older = read(path + QStringLiteral(".1"));
        QVERIFY(!older.isEmpty());
        QVERIFY(older.size() <= ErrorLog::kMaxLogFileBytes);
        QVERIFY(current.size() <= ErrorLog::kMaxLogFileBytes);
        QVERIFY(older.contains("binding loop in Page.qml"));
        QVERIFY(current.contains(QStringLiteral("entry %1 ").arg(entries - 1).toUtf8()));
        QVERIFY(!older.contains("t0psecret") && !current.contains("t0psecret"));
        // Nothing beside the two files.
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files).size(), 2);
    }

    // One very long entry is cut, after its secrets are gone.
    void longEntriesCutAfterRedaction()
    {
        ErrorLog::write(QStringLiteral("warning"), QStringLiteral("dolor sit ").repeated(ErrorLog::kMaxEntryChars / 10)
                                                       + QStringLiteral(" password=tail-secret"));
        const QByteArray text = logText();
        QVERIFY(text.endsWith(" [cut]\n"));
        QVERIFY(!text.contains("tail-secret"));
    }

    void platformHooksDoNothing()
    {
        for (int i = 0; i < 3; ++i)
            QCOMPARE(QCoro::waitFor(FirebaseUtils::getFirebaseAppCheckToken()), std::nullopt);
        const int before = FrameScheduler::instance().pendingCount();
        FirebaseUtils::requestFCMNotificationPermission();
        QCOMPARE(FrameScheduler::instance().pendingCount(), before + 1);
        FrameScheduler::flush();
        QCOMPARE(FrameScheduler::instance().pendingCount(), 0);
    }
};

ONDRIX_TEST_MAIN(FirebaseUtilsTest)
#include "tst_firebase_utils.moc"
