// Chromium refuses to run as root with its sandbox on: a root process turns
// the sandbox off itself, once, and says so; any other user keeps it on, and
// a sandbox already turned off is left as it is, unannounced.

#include "support/test_registry.h"
#include "common/platform/web_view_module.h"

#include <QtTest>

namespace {
constexpr char kVariable[] = "QTWEBENGINE_DISABLE_SANDBOX";

// What the module's category logs while a test runs.
QStringList g_logged;
QtMessageHandler g_previous = nullptr;

void record(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (context.category && qstrcmp(context.category, "ondrix.webview") == 0) {
        g_logged.append(text);
        return;
    }
    g_previous(type, context, text);
}

int announcements()
{
    return int(g_logged.filter(QRegularExpression(QStringLiteral("root.*sandbox is turned off"))).size());
}
} // namespace

class WebEngineSandboxTest : public QObject {
    Q_OBJECT

    QByteArray m_saved;
    bool m_wasSet = false;

private slots:
    void initTestCase() { g_previous = qInstallMessageHandler(record); }
    void cleanupTestCase() { qInstallMessageHandler(g_previous); }

    void init()
    {
        g_logged.clear();
        m_wasSet = qEnvironmentVariableIsSet(kVariable);
        m_saved = qgetenv(kVariable);
    }

    void cleanup()
    {
        if (m_wasSet)
            qputenv(kVariable, m_saved);
        else
            qunsetenv(kVariable);
    }

    void sandboxFollowsTheUser_data()
    {
        QTest::addColumn<bool>("root");
        QTest::addColumn<QByteArray>("before"); // empty: not set
        QTest::addColumn<bool>("turnedOff");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("root, sandbox on") << true << QByteArray() << true << QByteArray("1");
        QTest::newRow("root, variable set to 0") << true << QByteArray("0") << true << QByteArray("1");
        QTest::newRow("root, sandbox already off") << true << QByteArray("1") << false << QByteArray("1");
        QTest::newRow("user, sandbox on") << false << QByteArray() << false << QByteArray();
        QTest::newRow("user, variable set to 0") << false << QByteArray("0") << false << QByteArray("0");
    }

    void sandboxFollowsTheUser()
    {
        QFETCH(bool, root);
        QFETCH(QByteArray, before);
        QFETCH(bool, turnedOff);
        QFETCH(QByteArray, after);
        if (before.isEmpty())
            qunsetenv(kVariable);
        else
            qputenv(kVariable, before);

        QCOMPARE(WebViewModule::disableSandboxWhenRoot(root), turnedOff);
        QCOMPARE(announcements(), turnedOff ? 1 : 0);
        QCOMPARE(qgetenv(kVariable), after);
        QCOMPARE(qEnvironmentVariableIsSet(kVariable), !after.isEmpty());
    }

    void announcedOnce()
    {
        qunsetenv(kVariable);
        QVERIFY(WebViewModule::disableSandboxWhenRoot(true));
        // A second call (a second web view, a second start path) says nothing more.
        QVERIFY(!WebViewModule::disableSandboxWhenRoot(true));
        QCOMPARE(announcements(), 1);
        QCOMPARE(qgetenv(kVariable), QByteArray("1"));
    }
};

ONDRIX_TEST_GUILESS_MAIN(WebEngineSandboxTest)
#include "tst_web_engine_sandbox.moc"
