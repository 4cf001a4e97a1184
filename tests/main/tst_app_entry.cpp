// The application's entry: the title-bar run, the window for a display, the
// start-up against stand-in native services, the main view, and the whole
// start inside the host's window.

#include "support/test_registry.h"
#include "common/firebase/error_log.h"
#include "common/firebase/firebase_utils.h"
#include "common/platform/engine_api.h"
#include "common/notifiers/app_state.h"
#include "ff/window_metrics.h"
#include "common/notifiers/desktop_header_bar_state.h"
#include "common/notifiers/discover_state.h"
#include "common/notifiers/library_state.h"
#include "common/notifiers/music_play_state.h"
#include "common/platform/plugin_registry.h"
#include "common/platform/web_view_title_bar.h"
#include "common/services/object_database_service.h"
#include "ff/frame_scheduler.h"
#include "ff/nav/app_router.h"
#include "ff/nav/navigation.h"
#include "ff/theme_controller.h"
#include "host/main_window.h"
#include "main/app_entry.h"
#include "main/ondrix_app.h"
#include "main/window_setup.h"

#include "support/api_test_support.h"
#include "support/fake_native_plugins.h"
#include "support/temporary_documents.h"
#include "support/quick_items.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

using testsupport::findItem;

Q_DECLARE_METATYPE(std::optional<WebViewTitleBarArguments>)

namespace {

QString shownRouteName(QQuickItem *root, const QString &stackName)
{
    auto *stack = findItem(root, stackName);
    if (!stack)
        return QStringLiteral("<no %1>").arg(stackName);
    auto *page = stack->property("topPage").value<QQuickItem *>();
    // A page may be a wrapper that holds the real page in its "item" property. The name is then
    // read from the inner item; a wrapper whose item is still null is kept and asked for its own
    // routeName.
    if (page && page->property("item").isValid() && page->property("item").value<QQuickItem *>())
        page = page->property("item").value<QQuickItem *>();
    return page ? page->property("routeName").toString() : QStringLiteral("<none>");
}


// Runs the entry to its end; false when it ended with an error.
bool runEntry(AppEntry &entry, const QStringList &arguments)
{
    // waitFor turns an event loop until the task ends, so posted events and timers of the start-up
    // run meanwhile. The lambda captures nothing and takes its values as parameters, because a
    // coroutine copies its parameters into its own frame while captures stay in the lambda object.
    return QCoro::waitFor([](AppEntry *e, QStringList args) -> QCoro::Task<bool> {
        try {
            // An exception derived from std::exception becomes the result false. One of another
            // type is not caught here.
            co_await e->main(std::move(args));
        } catch (const std::exception &) {
            co_return false;
        }
        co_return true;
    }(&entry, arguments));
}

// A file that can't be opened reads as empty, which lets a test poll for text in a log that does
// not exist yet.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

#ifdef Q_OS_UNIX
// Standard error written into a file while this lives.
class StandardErrorToFile {
public:
    // Points descriptor 2 itself at the file, so output written by C stdio, by Qt and by direct
    // writes is all caught. A file already at that path is emptied.
    explicit StandardErrorToFile(const QString &path)
    {
        // Text still buffered belongs to the old target and has to leave before the descriptor
        // changes.
        std::fflush(stderr);
        // The duplicate keeps the original standard error open; restore() copies it back.
        m_saved = ::dup(2);
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 2);
        ::close(fd);
    }
    ~StandardErrorToFile() { restore(); }
    // May be called more than once: the first call resets m_saved, so the destructor does nothing
    // after an explicit restore.
    void restore()
    {
        if (m_saved < 0)
            return;
        // Flushed while descriptor 2 still points at the file, or the last buffered text would end
        // up in the terminal and be missing from the file.
        std::fflush(stderr);
        ::dup2(m_saved, 2);
        ::close(m_saved);
        m_saved = -1;
    }

private:
    // Duplicate of the original standard error; -1 when there is nothing to put back.
    int m_saved = -1;
};
#endif

} // namespace

// Each test gets a new plugin registry with fake services from init(), and cleanup() undoes the
// process-wide hooks. Storage is not closed between tests, so order matters: Qt Test runs the
// slots as declared, and the title-bar run, which checks that storage is unopened, has to stay
// ahead of the test that starts the full application.
class AppEntryTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<PluginRegistry> m_registry;
    // Filled again by init(), so a pointer taken from it is good for the current test only.
    FakeNativePlugins m_plugins;

private slots:
    // Keeps the run away from the user's own data: standard paths go to Qt's test locations and
    // documents to a temporary folder. The fresh UUID gives this process an instance scope that no
    // other run shares.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        testsupport::useTemporaryDocumentsFolder();
        qputenv("ONDRIX_INSTANCE_SCOPE", QUuid::createUuid().toByteArray());
    }

    void cleanupTestCase() { QCoro::waitFor(SecureStorageService::clearAllData()); }

    void init()
    {
        m_registry = std::make_unique<PluginRegistry>();
        m_plugins = FakeNativePlugins::install(m_registry.get());
    }

    // The order counts: frame callbacks still waiting are flushed while the registry is alive, and
    // the global instance is cleared before the registry is destroyed, so no lookup can reach a
    // freed object.
    void cleanup()
    {
        FirebaseUtils::removeErrorHandlers();
        FrameScheduler::flush();
        PluginRegistry::setInstance(nullptr);
        m_registry.reset();
    }

    // A bad window id refuses the title-bar run, whereas a bad padding just falls back to 0. The
    // large id is 2^32 + 3, which would come out as 3 if it were cut to 32 bits anywhere on the
    // way.
    void titleBarArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("takesOver");
        QTest::addColumn<qint64>("windowId");
        QTest::addColumn<int>("topPadding");
        QTest::newRow("marker and id") << QStringList{"web_view_title_bar", "3"} << true << qint64(3) << 0;
        QTest::newRow("with padding") << QStringList{"web_view_title_bar", "3", "24"} << true << qint64(3) << 24;
        QTest::newRow("padding not a number") << QStringList{"web_view_title_bar", "9", "top"} << true << qint64(9) << 0;
        QTest::newRow("large id") << QStringList{"web_view_title_bar", "4294967299"} << true << qint64(4294967299) << 0;
        QTest::newRow("id not a number") << QStringList{"web_view_title_bar", "x"} << false << qint64(0) << 0;
        QTest::newRow("marker alone") << QStringList{"web_view_title_bar"} << false << qint64(0) << 0;
        QTest::newRow("no arguments") << QStringList{} << false << qint64(0) << 0;
        QTest::newRow("an app link") << QStringList{"https://ondrix.com/@kw", "3"} << false << qint64(0) << 0;
    }
    void titleBarArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, takesOver);
        QFETCH(qint64, windowId);
        QFETCH(int, topPadding);
        const std::optional<WebViewTitleBarArguments> parsed = WebViewTitleBar::parseArguments(arguments);
        QCOMPARE(parsed.has_value(), takesOver);
        // In the rows that are refused, the id and padding columns are fillers and are not
        // compared.
        if (parsed) {
            QCOMPARE(parsed->windowId, windowId);
            QCOMPARE(parsed->titleBarTopPadding, topPadding);
        }
    }

    // The window takes nine tenths of the display and its minimum is half of it: 1366x768 gives
    // 1229.4 x 691.2, hence 1229x691, and a minimum of 683x384. The fractions here all lie below
    // one half, so these rows do not tell rounding from truncation.
    void windowForDisplay_data()
    {
        QTest::addColumn<QSize>("display");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("minimum");
        QTest::newRow("1920x1080") << QSize(1920, 1080) << QSize(1728, 972) << QSize(960, 540);
        QTest::newRow("1366x768") << QSize(1366, 768) << QSize(1229, 691) << QSize(683, 384);
        QTest::newRow("2560x1440") << QSize(2560, 1440) << QSize(2304, 1296) << QSize(1280, 720);
    }
    void windowForDisplay()
    {
        QFETCH(QSize, display);
        QFETCH(QSize, size);
        QFETCH(QSize, minimum);
        const MainWindowOptions o = MainWindowOptions::forDisplay(display);
        QCOMPARE(o.size, size);
        QCOMPARE(o.minimumSize, minimum);
        QCOMPARE(o.maximumSize, display);
        QCOMPARE(o.title, QStringLiteral("Ondrix"));
    }

    void windowSetUpWaitsUntilReadyThenLeavesOtherStates()
    {
        FakeWindowManagerPlugin *wm = m_plugins.windowManager;
        // The fake starts in all three states at once, so that leaving each of them shows up as a
        // call below.
        wm->fullScreen = wm->maximized = wm->minimized = true;
        WindowSetup::apply(wm, MainWindowOptions::forDisplay(QSize(1920, 1080)));
        QCoreApplication::processEvents();
        // A turn of the event loop alone must not start the set-up; it waits for the ready signal.
        QVERIFY(wm->calls.isEmpty());

        wm->becomeReady();
        // Not inside the host's own first-frame step: on the next turn.
        QVERIFY(wm->calls.isEmpty());
        QTRY_VERIFY(wm->focused);
        // The full list is compared, so an extra, missing or reordered call fails. The special
        // states are left before the size is set, and the window is shown after its limits, colour
        // and title are in place. Since focus is the last call, waiting for it above means the
        // list is complete.
        QCOMPARE(wm->calls, QStringList({
            "setFullScreen 0", "unmaximize", "restore", "setSize 1728x972", "center",
            "setMinimumSize 960x540", "setMaximumSize 1920x1080", "setBackgroundColor #ffffffff",
            "setTitle Ondrix", "show", "focus"}));
        QVERIFY(wm->visible && !wm->fullScreen && !wm->maximized && !wm->minimized);
    }

    // Before anything else of the application: the title-bar run.
    void titleBarRunStartsNothingElse()
    {
        QQmlEngine engine;
        // As the host's engine: the module's views are found by name.
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQuickWindow window;
        AppEntry entry(&engine, &window);
        QVERIFY(runEntry(entry, {QStringLiteral("web_view_title_bar"), QStringLiteral("3")}));
        QVERIFY(entry.isTitleBarRun());
        QVERIFY(!entry.app());
        QVERIFY(entry.rootItem());
        QCOMPARE(entry.rootItem()->parentItem(), window.contentItem());
        // Would set off any window set-up the entry had left waiting. Without this step an empty
        // call list would prove little, as the set-up makes no calls before the window is ready.
        m_plugins.windowManager->becomeReady();
        QCoreApplication::processEvents();
        QVERIFY(m_plugins.windowManager->calls.isEmpty());
        QVERIFY(!FirebaseUtils::errorHandlersInstalled());
        QVERIFY(!HiveStorageService::isOpened());
    }

    // A plain QObject is registered under the window manager's name, so the start-up finds no
    // usable one. It has to end with an error and leave neither an application nor a root item
    // behind.
    void startUpMissingTheWindowManagerRunsNothing()
    {
        m_registry->registerPlugin(QStringLiteral("window_manager"), new QObject);
        QQmlEngine engine;
        QQuickWindow window;
        AppEntry entry(&engine, &window);
        QVERIFY(!runEntry(entry, {}));
        QVERIFY(!entry.app());
        QVERIFY(!entry.rootItem());
    }

#ifdef Q_OS_UNIX
    // A QML warning and a failed start-up of the engine the host runs reach
    // the terminal and the log file, their secrets removed.
    void aQmlWarningAndAStartUpFailureReachTheTerminalAndTheLogFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The logs folder is not made here; the text can be found below only if the log writer
        // creates it.
        const QString log = dir.filePath(QStringLiteral("logs/ondrix.log"));
        ErrorLog::setLogFilePath(log);
        FirebaseUtils::listenForFfErrors();
        // Installed before the QML is created, since the warnings are printed during creation.
        StandardErrorToFile terminal(dir.filePath(QStringLiteral("stderr.txt")));
        {
            QQmlEngine engine;
            QQmlComponent component(&engine);
            // The broken binding sits on the third line after one space, which gives the 3:2
            // expected in the warning. The console message carries a password so that its removal
            // can be checked.
            component.setData("import QtQuick\nItem {\n width: missingThing.width\n"
                              " Component.onCompleted: console.warn(\"sign-in failed, password=qmlsecret\")\n}\n",
                              QUrl(QStringLiteral("qrc:/Broken.qml")));
            std::unique_ptr<QObject> item(component.create());
            // A binding that throws a ReferenceError does not stop creation; the item exists and
            // the error is reported as a warning.
            QVERIFY(item);
        }
        {
            // The engine the host makes, with none of the native services.
            QQuickWindow window;
            EngineProject project;
            std::unique_ptr<EngineController> engine(ondrix_create_engine(&project, &window));
            QVERIFY(engine);
            engine->run();
            // The failure may be logged after run() has returned, so the log is polled.
            QTRY_VERIFY(readFile(log).contains("start-up failed"));
        }
        // The failed start-up asked the application to end; a run of its
        // loop that ends at once takes that request, and the tests go on.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        // Brought back before the file is read: this flushes the remaining text into it and lets
        // later test messages reach the terminal again.
        terminal.restore();
        // The path is process-wide, while the temporary folder goes away with this test.
        ErrorLog::setLogFilePath(QString());
        const QByteArray printed = readFile(dir.filePath(QStringLiteral("stderr.txt")));
        const QByteArray kept = readFile(log);
        // The terminal and the log are checked alike: the message has to survive with its secret
        // replaced, and the raw value must appear nowhere.
        for (const QByteArray &text : {printed, kept}) {
            QVERIFY2(text.contains("warning qrc:/Broken.qml:3:2: ReferenceError: missingThing is not defined"), text.constData());
            QVERIFY2(text.contains("sign-in failed, password=[redacted]"), text.constData());
            QVERIFY2(text.contains("fatal start-up failed: the window manager is not available"), text.constData());
            QVERIFY(!text.contains("qmlsecret"));
        }
    }
#endif

    void startUpRunsTheApplication()
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQuickWindow window;
        window.resize(1280, 720);
        // The theme mode chosen before start-up.
        ApiTestSupport::store(QStringLiteral("__theme_mode__"), QStringLiteral("true"));
        AppEntry entry(&engine, &window);
        // Made before the run, because a signal emitted during it would otherwise be missed.
        QSignalSpy ready(&entry, &AppEntry::rootItemReady);
        // "x" is no window id: the full application runs.
        QVERIFY(runEntry(entry, {QStringLiteral("web_view_title_bar"), QStringLiteral("x")}));
        QVERIFY(!entry.isTitleBarRun());
        QVERIFY(entry.app());
        QCOMPARE(ready.count(), 1);
        QVERIFY(FirebaseUtils::errorHandlersInstalled());
        QVERIFY(HiveStorageService::isOpened());
        QVERIFY(m_plugins.windowManager->preventClose);
        // The stored "true" has to arrive as dark mode both in the application object and in the
        // shared theme controller that the views use.
        QCOMPARE(entry.app()->themeMode(), ThemeMode::Dark);
        QCOMPARE(ThemeController::instance().themeMode(), ThemeMode::Dark);

        QQuickItem *root = entry.rootItem();
        QVERIFY(root);
        QCOMPARE(root->size(), QSizeF(1280, 720));
        // The frame tells which of its parts are up.
        QVERIFY(Navigation::instance().isShown(Navigation::kRootNavigator));
        QVERIFY(Navigation::instance().isShown(Navigation::kToastHost));
        // Sheets above the pages, the bottom snack bar above the sheets,
        // toasts above them all. (The focus reveal beside them draws nothing.)
        QList<QQuickItem *> layers = root->childItems();
        layers.removeIf([](QQuickItem *item) { return item->objectName() == QLatin1String("frameFocusReveal"); });
        // Siblings of equal z are painted in child order in Qt Quick, so the positions checked
        // here are the stacking order, lowest first.
        QCOMPARE(layers.size(), 5);
        QCOMPARE(layers.at(0)->objectName(), QStringLiteral("frameBackground"));
        QCOMPARE(layers.at(1)->objectName(), QStringLiteral("rootNavigator"));
        QCOMPARE(layers.at(2)->objectName(), QStringLiteral("sheetHost"));
        QCOMPARE(layers.at(3)->objectName(), QStringLiteral("bottomSnackBarHost"));
        QCOMPARE(layers.at(4)->objectName(), QStringLiteral("toastHost"));
        // The splash screen paints the whole window: nothing is drawn under it.
        QQuickItem *frameBackground = layers.at(0);
        QVERIFY(!frameBackground->isVisible());

        // The window is set up only once the host may show it.
        QVERIFY(m_plugins.windowManager->calls.filter(QStringLiteral("setSize")).isEmpty());
        m_plugins.windowManager->becomeReady();
        QTRY_VERIFY(m_plugins.windowManager->focused);
        // The size forDisplay() gives for a 1920x1080 display, not the 1280x720 set at the top of
        // the test.
        QCOMPARE(m_plugins.windowManager->size, QSize(1728, 972));
        QCOMPARE(m_plugins.windowManager->title, QStringLiteral("Ondrix"));
        window.resize(1000, 700);
        // Compared without waiting: the root has to follow a resize of the window at once.
        QCOMPARE(root->size(), QSizeF(1000, 700));

        // Every view can reach the five notifiers.
        QQmlComponent probe(&engine);
        // Lists the notifiers by their QML names. Comparing the addresses below shows that QML and
        // C++ share the same objects, where a second instance made by the engine would hold its
        // own state.
        probe.setData(R"(
            import QtQml
            import Ondrix.Common
            QtObject {
                property var notifiers: [AppState, MusicPlayState, DiscoverState, LibraryState, DesktopHeaderBarState]
            }
        )", QUrl(QStringLiteral("qrc:/Ondrix/tests/Notifiers.qml")));
        std::unique_ptr<QObject> object(probe.create());
        QVERIFY2(object, qPrintable(probe.errorString()));
        const QVariantList notifiers = object->property("notifiers").toList();
        QCOMPARE(notifiers.size(), 5);
        QCOMPARE(notifiers.at(0).value<QObject *>(), &AppState::instance());
        QCOMPARE(notifiers.at(1).value<QObject *>(), &MusicPlayState::instance());
        QCOMPARE(notifiers.at(2).value<QObject *>(), &DiscoverState::instance());
        QCOMPARE(notifiers.at(3).value<QObject *>(), &LibraryState::instance());
        QCOMPARE(notifiers.at(4).value<QObject *>(), &DesktopHeaderBarState::instance());

        // The pages follow the router: top-level pages over the shell, the
        // shell showing its current branch.
        AppRouter *router = entry.app()->router();
        QCOMPARE(shownRouteName(root, QStringLiteral("rootNavigator")), QStringLiteral("SplashScreen"));
        router->goNamed(QStringLiteral("HomeScreen"));
        // The shell's items may appear some turns after the route changes, hence the retry;
        // findItem runs again on each attempt.
        QTRY_VERIFY(findItem(root, QStringLiteral("pageArea")));
        // The branches inside the frame are the shell's own tests.
        router->goBranch(2);
        QCOMPARE(router->location(), QStringLiteral("/BottomNavLibraryScreen"));
        router->pushNamed(QStringLiteral("ProfileScreen"), {{QStringLiteral("profileKeyword"), QStringLiteral("kw")}});
        // The pushed page covers the shell, so the root stack names it although the library branch
        // stays selected underneath.
        QCOMPARE(shownRouteName(root, QStringLiteral("rootNavigator")), QStringLiteral("ProfileScreen"));
        router->pop();
        QTRY_VERIFY(findItem(root, QStringLiteral("pageArea"))->isVisible());
        // The shell paints its whole frame too.
        QVERIFY(!frameBackground->isVisible());
    }

    // The whole start inside the host's window, with the host's own services.
    void startsInTheHostWindow()
    {
        // Takes the fakes out of use: the registry from init() still exists but is no longer the
        // current one.
        PluginRegistry::setInstance(nullptr);
        EngineProject project;
        MainWindow host(project);
        // Connected before the window is created. wait() counts only signals that arrive while it
        // runs, so nothing between here and the wait should turn the event loop.
        QSignalSpy shown(&host, &MainWindow::firstFrameShown);
        QVERIFY(host.createNativeWindow(QStringLiteral("Ondrix"), QPoint(10, 10), QSize(1280, 720)));
        QQuickWindow *w = host.window();
        // Created hidden; it becomes visible once the start-up has set it up.
        QVERIFY(!w->isVisible());
        QVERIFY(shown.wait(testsupport::kWaitTimeoutMs));
        const QSize display = QGuiApplication::primaryScreen()->size();
        // Computed from the real screen, so the test holds on any display: 1920x1080 expects
        // 1728x972.
        const MainWindowOptions expected = MainWindowOptions::forDisplay(display);
        // The set-up runs on a later turn than the first frame, so the size is polled; the values
        // after it are set in the same sequence.
        QTRY_COMPARE(w->size(), expected.size);
        QVERIFY(w->isVisible());
        QCOMPARE(w->title(), QStringLiteral("Ondrix"));
        QCOMPARE(w->minimumSize(), expected.minimumSize);
        QCOMPARE(w->maximumSize(), expected.maximumSize);
        QCOMPARE(w->color(), QColor(Qt::white));
        // Centred on the screen's work area.
        QCOMPARE(w->geometry().center(), QGuiApplication::primaryScreen()->availableGeometry().center());
        // The metrics learn of the new size through the event loop and may lag behind the window
        // itself.
        QTRY_COMPARE(WindowMetrics::instance().windowSize(), QSizeF(expected.size));
    }
};

ONDRIX_TEST_MAIN(AppEntryTest)
#include "tst_app_entry.moc"
