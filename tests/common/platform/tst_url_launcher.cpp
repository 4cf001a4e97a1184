// The external launcher: which addresses reach the system's handler, and
// what a missing or refusing handler gives.

#include "support/test_registry.h"
#include "common/platform/native_plugins.h"
#include "common/platform/plugin_registry.h"
#include "common/platform/url_launcher.h"

#include <QCoroTask>
#include <QtTest>

namespace {

// Stands in for the system's handler. The address is noted before the answer is given, so a
// refused launch is recorded too and differs from one that never got here.
class RecordingUrlLauncher : public UrlLauncherPlugin {
    Q_OBJECT
public:
    using UrlLauncherPlugin::UrlLauncherPlugin;
    bool answer = true;
    QList<QUrl> launched;
    bool launch(const QUrl &url) override
    {
        launched.append(url);
        return answer;
    }
};

} // namespace

// One launcher and one registry serve all tests, so each test sets the answer it needs and leaves
// the registry installed.
class TestUrlLauncher : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_launcher = new RecordingUrlLauncher;
        m_registry.registerPlugin(QString::fromLatin1(NativePluginNames::kUrlLauncher), m_launcher);
        PluginRegistry::setInstance(&m_registry);
    }

    void externalLauncher_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("handedOver");
        QTest::newRow("mailto") << "mailto:a@b.co?subject=&body=" << true;
        QTest::newRow("tel") << "tel:+15550100" << true;
        QTest::newRow("https") << "https://example.com/x" << true;
        // QUrl lowercases the scheme when it parses, so the recorded address is compared with a
        // parsed QUrl and not with the text.
        QTest::newRow("http upper") << "HTTP://example.com" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("other program") << "ms-settings:privacy" << false;
        QTest::newRow("relative") << "example.com/x" << false;
        QTest::newRow("empty") << "" << false;
    }
    void externalLauncher()
    {
        QFETCH(QString, url);
        QFETCH(bool, handedOver);
        // Without this, addresses from earlier rows would be counted: the "tel" row would find two
        // instead of one.
        m_launcher->launched.clear();
        m_launcher->answer = true;
        // waitFor runs the event loop until the coroutine is done, so the recorded list is
        // complete when it is checked.
        QCOMPARE(QCoro::waitFor(launchURLOnExternalApplication(url)), handedOver);
        QCOMPARE(m_launcher->launched.size(), handedOver ? 1 : 0);
        if (handedOver)
            QCOMPARE(m_launcher->launched.first(), QUrl(url));
    }

    void externalLauncherFailures()
    {
        // The launcher's own refusal is a failure, not a success.
        m_launcher->answer = false;
        QCOMPARE(QCoro::waitFor(launchURLOnExternalApplication(QStringLiteral("tel:123"))), false);
        m_launcher->answer = true;

        // Two separate cases: a registry without a launcher, then no registry at all. Both give
        // false.
        PluginRegistry empty;
        PluginRegistry::setInstance(&empty);
        QCOMPARE(QCoro::waitFor(launchURLOnExternalApplication(QStringLiteral("tel:123"))), false);
        PluginRegistry::setInstance(nullptr);
        QCOMPARE(QCoro::waitFor(launchURLOnExternalApplication(QStringLiteral("tel:123"))), false);
        // The local registry ends with this function, so the shared one is installed again for
        // whatever runs next.
        PluginRegistry::setInstance(&m_registry);
    }

private:
    PluginRegistry m_registry;
    RecordingUrlLauncher *m_launcher = nullptr;
};

ONDRIX_TEST_GUILESS_MAIN(TestUrlLauncher)
#include "tst_url_launcher.moc"
