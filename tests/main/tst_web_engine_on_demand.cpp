// The program starts without the web engine. With its root view on the
// welcome screen (offscreen, the host's main window, the application
// library's engine and the host's services, against the fake platform)
// neither the web engine's libraries nor the web view module are mapped. The
// first web view screen loads both through the program's own import path, and
// its page loads from the platform; a web-view window opened after that works
// as well. The engine, loaded late, finds what it needs set up before the
// application object and says nothing about it. With the software renderer
// nothing draws with OpenGL before that first web view, so the OpenGL driver
// (on a machine without a GPU, Mesa and LLVM) is not loaded until then; with
// a hardware renderer the windows share their contexts from the start.

#include "support/test_registry.h"
#include "common/notifiers/app_state.h"
#include "common/platform/native_plugins.h"
#include "common/platform/on_demand_web_view_windows.h"
#include "common/platform/plugin_registry.h"
#include "common/platform/renderer_choice.h"
#include "common/platform/web_view_module.h"
#include "support/api_test_support.h"
#include "common/utils/utils.h"
#include "ff/nav/app_router.h"
#include "host/host_main.h"
#include "host/main_window.h"
#include "support/fake_platform.h"
#include "support/recorded_warnings.h"
#include "support/quick_items.h"
#include "support/mapped_libraries.h"
#include "support/temporary_documents.h"
#include "support/web_test_pages.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUuid>
#include <QtTest>

#include <memory>

namespace {
// The windows draw with the software renderer: chosen for the machine or named.
bool softwareRenderer = false;
} // namespace

class WebEngineOnDemandTest : public QObject {
    Q_OBJECT

    FakePlatform m_platform;
    std::unique_ptr<MainWindow> m_window;

    // The router the root view shows, as the host handed it to the view.
    AppRouter *router() const
    {
        for (QQuickItem *item : m_window->window()->contentItem()->childItems()) {
            if (auto *r = item->property("router").value<AppRouter *>())
                return r;
        }
        return nullptr;
    }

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
        m_platform.on("GET", "/legal/terms", ScriptedReply::text(testsupport::htmlPage("Terms page"), 200, "text/html"));
        m_platform.on("GET", "/outside", ScriptedReply::text(testsupport::htmlPage("Outside page"), 200, "text/html"));

        m_window = std::make_unique<MainWindow>(
            buildEngineProject(QString::fromLocal8Bit(qgetenv("ONDRIX_BIN_DIR")), {}));
        QSignalSpy shown(m_window.get(), &MainWindow::firstFrameShown);
        QVERIFY(m_window->createNativeWindow(QStringLiteral("Ondrix"), QPoint(10, 10), QSize(1280, 720)));
        QVERIFY(shown.wait(30000));
        QTRY_COMPARE_WITH_TIMEOUT(AppState::instance().currentRouterLocation(), QStringLiteral("/WelcomeScreen"),
                                  30000);
    }

    void cleanupTestCase()
    {
        m_window.reset();
    }

    void startsWithoutTheWebEngine()
    {
        // The application library of the data folder is in, and its view is up.
        QVERIFY(!testsupport::mappedLibrariesNamed(QStringLiteral("libapp.so")).isEmpty());
        QVERIFY(router());
        QVERIFY2(!testsupport::webEngineMapped(), qPrintable(testsupport::mappedLibraries().join(u'\n')));
        QVERIFY(!testsupport::webViewModuleMapped());
        QVERIFY(windowsService());
        QVERIFY(!windowsService()->loadedService());
        if (softwareRenderer) {
            QVERIFY(!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
            QVERIFY(!QOpenGLContext::globalShareContext());
            QVERIFY2(!testsupport::openGlDriverMapped(), qPrintable(testsupport::mappedLibraries().join(u'\n')));
        } else {
            QVERIFY(QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
        }
    }

    void theWebViewScreenLoadsTheEngineAndShowsItsPage()
    {
        AppRouter *appRouter = router();
        QVERIFY(appRouter);
        QVERIFY(appRouter->pushNamed(QStringLiteral("WebViewScreen"),
                                     {{QStringLiteral("title"), QStringLiteral("Terms of use")},
                                      {QStringLiteral("url"), m_platform.origin() + QStringLiteral("/legal/terms")}}));
        QQuickItem *content = m_window->window()->contentItem();
        QTRY_VERIFY_WITH_TIMEOUT(testsupport::findItem(content, QStringLiteral("webViewScreenWebView")), 30000);
        QVERIFY(testsupport::webViewModuleMapped());
        QVERIFY(testsupport::webEngineMapped());
        QTRY_VERIFY_WITH_TIMEOUT(testsupport::findItem(content, QStringLiteral("ffWebViewPage")), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(testsupport::findItem(content, QStringLiteral("ffWebViewPage"))->property("title").toString(),
                                  QStringLiteral("Terms page"), 30000);
        QCOMPARE(m_platform.requestCount(QStringLiteral("/legal/terms")), 1);
        // The page does not need the windows: they are made when asked for.
        QVERIFY(!windowsService()->loadedService());
    }

    void aWindowForAnOutsideLinkWorksAfterThat()
    {
        QVERIFY(QCoro::waitFor(Utils::launchUrlOnDesktopWebviewWindow(
            nullptr, m_platform.origin() + QStringLiteral("/outside"), QStringLiteral("Outside"))));
        QVERIFY(windowsService()->loadedService());
        QQuickWindow *window = testsupport::topLevelWindowTitled(QStringLiteral("Outside"));
        QVERIFY(window);
        QTRY_VERIFY_WITH_TIMEOUT(testsupport::findItem(window->contentItem(), QStringLiteral("webViewWindowPage")), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(
            testsupport::findItem(window->contentItem(), QStringLiteral("webViewWindowPage"))->property("title").toString(),
            QStringLiteral("Outside page"), 30000);
    }

    void theEngineHadWhatItNeedsBeforeTheApplication()
    {
        for (const QString &message : std::as_const(testsupport::recordedWarnings())) {
            QVERIFY2(!message.contains(QLatin1String("initialized from a plugin")), qPrintable(message));
            QVERIFY2(!message.contains(QLatin1String("QtWebEngineQuick::initialize")), qPrintable(message));
            QVERIFY2(!message.contains(QLatin1String("OpenGL context creation failed")), qPrintable(message));
        }
    }
};

static int run_web_engine_on_demand(int argc, char **argv)
{
    // As the host's start does: the renderer chosen for this machine unless
    // the environment names one, then the web engine's set-up.
    softwareRenderer = RendererChoice::chooseForThisMachine() || qgetenv("QT_QUICK_BACKEND") == "software";
    WebViewModule::prepareApplication();
    QGuiApplication app(argc, argv);
    testsupport::recordWarnings();
    WebEngineOnDemandTest test;
    return QTest::qExec(&test, argc, argv);
}
ONDRIX_TEST_CUSTOM_MAIN(run_web_engine_on_demand)

#include "tst_web_engine_on_demand.moc"
