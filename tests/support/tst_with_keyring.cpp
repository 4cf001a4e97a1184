#include "support/test_registry.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// scripts/with-keyring.sh, which starts every test, on a bus of its own: on a
// desktop, whose session sets XDG_RUNTIME_DIR, as in CI, where none is set.
class TestWithKeyring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsAKeyringWithOrWithoutARuntimeFolder_data()
    {
        QTest::addColumn<bool>("runtimeFolderSet");
        QTest::newRow("desktop session (XDG_RUNTIME_DIR set)") << true;
        QTest::newRow("no session (XDG_RUNTIME_DIR unset)") << false;
    }

    void startsAKeyringWithOrWithoutARuntimeFolder()
    {
        QFETCH(bool, runtimeFolderSet);
        const QString script = qEnvironmentVariable("ONDRIX_SOURCE_DIR") + QStringLiteral("/scripts/with-keyring.sh");
        QVERIFY2(QFileInfo::exists(script), qPrintable(script));

        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        env.remove(QStringLiteral("GNOME_KEYRING_CONTROL"));
        if (runtimeFolderSet)
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        else
            env.remove(QStringLiteral("XDG_RUNTIME_DIR"));

        // The command sees the keyring own its name on the bus, the control
        // folder the script exports, and the session's runtime folder as it was.
        const QString command = QStringLiteral(
            "dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "
            "org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets | grep -q 'boolean true' && "
            "test -d \"$GNOME_KEYRING_CONTROL\" && echo \"runtime=${XDG_RUNTIME_DIR-unset}\"");
        QProcess run;
        run.setProcessEnvironment(env);
        run.start(QStringLiteral("dbus-run-session"),
                  {QStringLiteral("--"), QStringLiteral("bash"), script, QStringLiteral("bash"),
                   QStringLiteral("-c"), command});
        QVERIFY(run.waitForStarted());
        // A bound for a stuck script, not a pace.
        QVERIFY2(run.waitForFinished(testsupport::kWaitTimeoutMs * 4), "with-keyring.sh never finished");
        const QByteArray err = run.readAllStandardError();
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QVERIFY2(run.exitCode() == 0, err.constData());
        const QString expected = runtimeFolderSet ? runtime.path() : QStringLiteral("unset");
        QCOMPARE(QString::fromUtf8(run.readAllStandardOutput()).trimmed(), QStringLiteral("runtime=") + expected);
        // The session's own keyring folder is left alone: a test's keyring
        // never stands in for the desktop's.
        if (runtimeFolderSet)
            QVERIFY(!QFileInfo::exists(runtime.filePath(QStringLiteral("keyring"))));
    }
};

ONDRIX_TEST_GUILESS_MAIN(TestWithKeyring)
#include "tst_with_keyring.moc"
