// The web-view windows load the web engine on their first use. The program
// starts without it (see tst_web_engine_on_demand); the host's windows service
// then loads the web view module, and the engine with it, through the
// program's own import path when an outside link first asks for a window, and
// the window shows the page.

#include "support/test_registry.h"
#include "common/notifiers/app_state.h"
#include "common/platform/native_plugins.h"
#include "common/platform/on_demand_web_view_windows.h"
#include "common/platform/plugin_registry.h"
#include "common/platform/web_view_module.h"
#include "support/api_test_support.h"
#include "common/utils/utils.h"
#include "host/host_main.h"
#include "host/main_window.h"
#include "support/fake_platform.h"
#include "support/recorded_warnings.h"
#include "support/quick_items.h"
#include "support/mapped_libraries.h"
#include "support/temporary_documents.h"
#include "support/web_test_pages.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUuid>
#include <QtTest>

#include <memory>

// Runs the desktop program once in a real window and follows the web engine from absent to loaded.
// Setup starts the local platform and the window; the slots then run in declaration order against
// that shared window, and the order matters because they check a library mapping that the outside
// link changes for the whole process. The last slot reads the warnings gathered along the way. The
// custom main prepares the application for the web view module before Qt starts.
class WebViewWindowsOnDemandTest : public QObject {
    Q_OBJECT

    FakePlatform m_platform;
    // Declared after the platform, so it would also be destroyed before it.
    std::unique_ptr<MainWindow> m_window;

    // Looks the service up in the window's registry on each call, so it works only between
    // initTestCase and cleanupTestCase.
    OnDemandWebViewWindows *windowsService() const
    {
        PluginRegistry *registry = m_window->viewController()->registry();
        return registry->get<OnDemandWebViewWindows>(QString::fromLatin1(NativePluginNames::kDesktopWebViewWindow));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(ApiTestSupport::startPlatform(m_platform));
        testsupport::useTemporaryDocumentsFolder();
        qputenv("ONDRIX_INSTANCE_SCOPE", QUuid::createUuid().toByteArray());
        QCoro::waitFor(SecureStorageService::clearAllData());
        m_platform.on("GET", "/outside", ScriptedReply::text(testsupport::htmlPage("Outside page"), 200, "text/html"));

        m_window = std::make_unique<MainWindow>(
            buildEngineProject(QString::fromLocal8Bit(qgetenv("ONDRIX_BIN_DIR")), {}));
        // Attached before the window is created; wait() then needs a first frame that arrives from
        // the event loop.
        QSignalSpy shown(m_window.get(), &MainWindow::firstFrameShown);
        QVERIFY(m_window->createNativeWindow(QStringLiteral("Ondrix"), QPoint(10, 10), QSize(1280, 720)));
        QVERIFY(shown.wait(30000));
        QTRY_COMPARE_WITH_TIMEOUT(AppState::instance().currentRouterLocation(), QStringLiteral("/WelcomeScreen"),
                                  30000);
    }

    void cleanupTestCase()
    {
        // The window goes while the application object and the platform still exist.
        m_window.reset();
    }

    void startsWithoutTheWebEngine()
    {
        // The positive control: if the reading of mapped libraries found nothing at all, the
        // absence checks below would pass for the wrong reason.
        QVERIFY(!testsupport::mappedLibrariesNamed(QStringLiteral("libapp.so")).isEmpty());
        QVERIFY(!testsupport::webEngineMapped());
        QVERIFY(!testsupport::webViewModuleMapped());
        QVERIFY(windowsService());
        QVERIFY(!windowsService()->loadedService());
    }

    void theFirstOutsideLinkLoadsTheEngineAndShowsItsPage()
    {
        // Checked again so that the slot proves a first load even when it is run alone.
        QVERIFY(!testsupport::webViewModuleMapped());
        QVERIFY(QCoro::waitFor(Utils::launchUrlOnDesktopWebviewWindow(
            nullptr, m_platform.origin() + QStringLiteral("/outside"), QStringLiteral("Outside"))));
        QVERIFY(windowsService()->loadedService());
        QVERIFY(testsupport::webViewModuleMapped());
        QVERIFY(testsupport::webEngineMapped());
        QQuickWindow *window = testsupport::topLevelWindowTitled(QStringLiteral("Outside"));
        QVERIFY(window);
        // The page item appears after the window does, so it is polled for before its title is
        // read.
        QTRY_VERIFY_WITH_TIMEOUT(testsupport::findItem(window->contentItem(), QStringLiteral("webViewWindowPage")), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(
            testsupport::findItem(window->contentItem(), QStringLiteral("webViewWindowPage"))->property("title").toString(),
            QStringLiteral("Outside page"), 30000);
        QCOMPARE(m_platform.requestCount(QStringLiteral("/outside")), 1);
    }

    void theEngineHadWhatItNeedsBeforeTheApplication()
    {
        // as_const keeps the loop from detaching the shared list.
        for (const QString &message : std::as_const(testsupport::recordedWarnings())) {
            QVERIFY2(!message.contains(QLatin1String("initialized from a plugin")), qPrintable(message));
            QVERIFY2(!message.contains(QLatin1String("QtWebEngineQuick::initialize")), qPrintable(message));
        }
    }
};

static int run_web_view_windows_on_demand(int argc, char **argv)
{
    // As the host's start does.
    WebViewModule::prepareApplication();
    // Must follow prepareApplication, since the engine's graphics setup has to be in place before
    // the application object is built.
    QGuiApplication app(argc, argv);
    testsupport::recordWarnings();
    WebViewWindowsOnDemandTest test;
    return QTest::qExec(&test, argc, argv);
}
ONDRIX_TEST_CUSTOM_MAIN(run_web_view_windows_on_demand)

#include "tst_web_view_windows_on_demand.moc"
