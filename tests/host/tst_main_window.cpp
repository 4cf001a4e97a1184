/*
 * Drives MainWindow and runHost from creation to close on real windows. A project goes into the
 * MainWindow, createNativeWindow() builds a hidden window with its services, and firstFrameShown
 * tells when it has become visible; tests that need a shown window wait for that signal first.
 * Services are reached through the view controller's registry. Failure is forced by passing an
 * engine factory that returns null.
 */
#include "support/test_registry.h"
#include "common/platform/native_plugins.h"
#include "common/platform/plugin_registry.h"
#include "host/host_main.h"
#include "host/main_window.h"
#include "support/temporary_documents.h"

#include <QQuickWindow>
#include <QtTest>

namespace {

// Passed in place of the real engine factory; the null result sends createNativeWindow() and
// runHost() down their failure paths.
EngineController *noEngine(const EngineProject *, QQuickWindow *)
{
    return nullptr;
}

EngineProject projectWith(std::vector<std::string> args)
{
    EngineProject p;
    p.entrypointArguments = std::move(args);
    return p;
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // The application started in these windows opens its object database there.
        testsupport::useTemporaryDocumentsFolder();
        // A fresh random scope per run keeps the instances started here apart from those of other
        // runs. Like the two steps above, it must be in place before the first window or host is
        // made.
        qputenv("ONDRIX_INSTANCE_SCOPE", QUuid::createUuid().toByteArray());
    }

    void createdHiddenAtLogicalGeometryThenShownOnFirstFrame()
    {
        MainWindow window(projectWith({}));
        // The spy is attached before creation so that an early signal would be counted too; the
        // final count of 1 covers the whole life of the window. The wait below succeeds only on an
        // emission still to come.
        QSignalSpy shown(&window, &MainWindow::firstFrameShown);
        QVERIFY(window.createNativeWindow(QStringLiteral("Ondrix"), QPoint(10, 10), QSize(1280, 720)));
        QQuickWindow *w = window.window();
        QVERIFY(w);
        QCOMPARE(w->title(), QStringLiteral("Ondrix"));
        QCOMPARE(w->geometry(), QRect(10, 10, 1280, 720));
        QVERIFY(!w->isVisible());
        QVERIFY(shown.wait(testsupport::kWaitTimeoutMs));
        QVERIFY(w->isVisible());
        QCOMPARE(shown.count(), 1);
        QCOMPARE(window.clientRect().size(), QSize(1280, 720));
    }

    void registersNativeServicesInOrder()
    {
        MainWindow window(projectWith({"https://ondrix.com/@kw", "x"}));
        QVERIFY(window.createNativeWindow(QStringLiteral("Ondrix"), QPoint(10, 10), QSize(1280, 720)));
        PluginRegistry *registry = window.viewController()->registry();
        QStringList expected;
        for (const char *name : NativePluginNames::kRegistrationOrder)
            expected << QString::fromLatin1(name);
        QCOMPARE(registry->registrationOrder(), expected);
        // Creating the window also makes its registry the one that the static instance() returns.
        QCOMPARE(PluginRegistry::instance(), registry);
        auto *links = registry->get<AppLinksPlugin>(NativePluginNames::kAppLinks);
        QVERIFY(links);
        QCOMPARE(links->initialLink(), QStringLiteral("https://ondrix.com/@kw"));
        QVERIFY(registry->get<WindowManagerPlugin>(NativePluginNames::kWindowManager));
        QVERIFY(registry->get<UrlLauncherPlugin>(NativePluginNames::kUrlLauncher));
        QVERIFY(registry->get<ScreenInfoPlugin>(NativePluginNames::kScreenInfo));
    }

    void engineFailureFailsCreationAndShowsNothing()
    {
        MainWindow window(projectWith({}), &noEngine);
        QVERIFY(!window.createNativeWindow(QStringLiteral("Ondrix"), QPoint(10, 10), QSize(1280, 720)));
        QVERIFY(!window.window());
        // A show that was only queued would happen here, so the check below also catches a late
        // one. It goes through all top-level windows because window() is already null.
        QCoreApplication::processEvents();
        for (QWindow *w : QGuiApplication::topLevelWindows())
            QVERIFY(!w->isVisible());
    }

    void hostExitsWithOneWhenTheWindowCannotBeCreated()
    {
        QCOMPARE(runHost({}, QCoreApplication::applicationDirPath(), &noEngine), 1);
    }

    void closingTheWindowEndsTheLoopWithZero()
    {
        // Close the window as soon as it shows; runHost's loop must end with 0.
        QTimer poll;
        // runHost() blocks in its event loop, so the closing has to come from inside it. The timer
        // is started beforehand and fires there every 20 ms until a visible window with the right
        // title turns up.
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, this, [] {
            for (QWindow *w : QGuiApplication::topLevelWindows())
                if (w->isVisible() && w->title() == QLatin1String("Ondrix"))
                    w->close();
        });
        poll.start();
        QCOMPARE(runHost({}, QCoreApplication::applicationDirPath()), 0);
    }

    void preventedCloseOnlyAsks()
    {
        MainWindow window(projectWith({}));
        // Without this, the destroy() at the end could also quit the test application's own loop.
        window.setQuitWhenClosed(false);
        QVERIFY(window.createNativeWindow(QStringLiteral("Ondrix"), QPoint(10, 10), QSize(1280, 720)));
        QSignalSpy shown(&window, &MainWindow::firstFrameShown);
        QVERIFY(shown.wait(testsupport::kWaitTimeoutMs));
        auto *wm = window.viewController()->registry()->get<WindowManagerPlugin>(NativePluginNames::kWindowManager);
        QSignalSpy asked(wm, &WindowManagerPlugin::closeRequested);
        wm->setPreventClose(true);
        window.window()->close();
        // close() delivers its event before it returns, so the request is already counted here.
        // The window must have refused the event and stayed visible.
        QCOMPARE(asked.count(), 1);
        QVERIFY(window.window() && window.window()->isVisible());
        // Closing is still prevented at this point: destroy() gets past that without asking. The
        // window goes away later, hence the polling on the next line.
        wm->destroy();
        QTRY_VERIFY(!window.window());
    }

    // The states travel as int flags, minimized being 1 and maximized 2. Bringing the window to
    // front clears only the minimized flag: 3 becomes 2, 1 becomes 0, while 2 and 0 stay as they
    // are.
    void bringToFrontRestores_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("minimized restores") << int(Qt::WindowMinimized) << int(Qt::WindowNoState);
        QTest::newRow("minimized from maximized stays maximized")
            << int(Qt::WindowMinimized | Qt::WindowMaximized) << int(Qt::WindowMaximized);
        QTest::newRow("maximized stays maximized") << int(Qt::WindowMaximized) << int(Qt::WindowMaximized);
        QTest::newRow("normal stays normal") << int(Qt::WindowNoState) << int(Qt::WindowNoState);
    }
    void bringToFrontRestores()
    {
        QFETCH(int, before);
        QFETCH(int, after);
        MainWindow window(projectWith({}));
        QVERIFY(window.createNativeWindow(QStringLiteral("Ondrix"), QPoint(10, 10), QSize(1280, 720)));
        QSignalSpy shown(&window, &MainWindow::firstFrameShown);
        QVERIFY(shown.wait(testsupport::kWaitTimeoutMs));
        // Set only after the first frame, so that the window's own first show cannot interfere
        // with the state under test.
        window.window()->setWindowStates(Qt::WindowStates(before));
        window.bringToFront();
        QCOMPARE(int(window.window()->windowStates()), after);
        QVERIFY(window.window()->isVisible());
    }
};

ONDRIX_TEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"
