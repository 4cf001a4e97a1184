/*
 * Shows the web view in a window, with the web engine running against a local fake platform, and
 * checks what its state object reports when a page loads, fails, is refused, changes size or is
 * closed early. Most tests script a reply, call createView to build a small QML scene, then read
 * the state through stateOf and the page item through pageOf. The engine and the fake platform
 * live for the whole run, while the plugin registry and the launcher are made anew for each test.
 * Loading happens in the event loop, so results are mostly waited for; the last test uses a bare
 * state and flushes frames by hand.
 */
#include "support/test_registry.h"
#include "common/platform/native_plugins.h"
#include "common/platform/plugin_registry.h"
#include "ff/frame_scheduler.h"
#include "pages/webview/ff_web_view.h"
#include "pages/webview/web_view_policy.h"
#include "host/plugins/host_plugins.h"
#include "support/fake_platform.h"
#include "support/qml_harness.h"
#include "support/fake_native_plugins.h"
#include "support/quick_items.h"
#include "support/web_test_pages.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QTcpServer>
#include <QTemporaryFile>
#include <QtTest>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <memory>

using namespace testsupport;

namespace {

// Stands for a machine without a web runtime. Registered under the name of the host plugin, it
// gives no version, and the state then reports runtimeMissing and makes no page.
class NoRuntime : public InAppWebViewPlugin {
public:
    QString runtimeVersion() const override { return {}; }
};

// Gives a loopback port on which nothing listens, so that a connection to it is refused at once
// instead of running into a timeout. Listening without a port number lets the system choose a free
// one.
quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    // Read before close(), because serverPort() gives 0 once the server no longer listens.
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

} // namespace

// Qt Test runs init and cleanup around each test, and around each data row too, so a row starts
// with its own registry, launcher and empty logs. What is costly to start stays in initTestCase.
class FFWebViewTest : public QObject {
    Q_OBJECT

    // One engine for all: the shared singletons belong to the first engine that reads them.
    std::unique_ptr<QmlHarness> m_qml;
    // Becomes null by itself when the scene is destroyed, so cleanup can delete through it whether
    // or not a test got as far as making one.
    QPointer<QQuickItem> m_root;
    // Owned here, while PluginRegistry keeps only the instance pointer set in init. That pointer
    // has to be cleared before this is reset.
    std::unique_ptr<PluginRegistry> m_registry;
    // Replaced in init, so the addresses one test launched are not seen by the next.
    FakeUrlLauncherPlugin *m_launcher = nullptr;
    // A child of this test object, which deletes it.
    FakePlatform *m_fake = nullptr;

    // Builds a scene whose root has the given size and whose view fills it, so resizing the root
    // resizes the view. The content is pasted into a QML string as it is, so it must hold no
    // double quote, backslash or line break. Tests check the result for null before they use it.
    QQuickItem *createView(const QString &content, const QSize &size = QSize(400, 300))
    {
        // The two extra properties record the view's signals where C++ can read them: loadedCount
        // counts finished loads, createdController keeps the object handed over on creation.
        const QByteArray qml = "import QtQuick\nimport Ondrix.WebView\nItem {\n"
                               "  property alias view: view\n"
                               "  property int loadedCount: 0\n"
                               "  property var createdController: null\n"
                               "  FFWebView { id: view; objectName: \"view\"; width: parent.width; height: parent.height;\n"
                               "    content: \"" + content.toUtf8() + "\";\n"
                               "    onPageLoaded: loadedCount++; onCreated: controller => createdController = controller }\n"
                               "}\n";
        m_root = m_qml->createInWindow(qml, size);
        return m_root;
    }

    // Null when the view is not found or its property holds another type. The root itself must not
    // be null.
    static FFWebViewState *stateOf(QQuickItem *root)
    {
        auto *view = root->findChild<QQuickItem *>(QStringLiteral("view"));
        return view ? qvariant_cast<FFWebViewState *>(view->property("viewState")) : nullptr;
    }

    // Looks the page up on every call. Keeping the pointer would be wrong, since the item is
    // absent before the runtime answers and is replaced when the size changes.
    static QQuickItem *pageOf(QQuickItem *root) { return findItem(root, QStringLiteral("ffWebViewPage")); }

    // An item that does not exist counts as not visible, so a negated check passes both for a
    // hidden item and for one never made. isVisible() also takes the parents into account.
    static bool visibleChild(QQuickItem *root, const char *name)
    {
        auto *item = root->findChild<QQuickItem *>(QString::fromLatin1(name));
        return item && item->isVisible();
    }

private slots:
    // The fake platform starts first because its origin is known only then, and the origin is in
    // the environment before the QML engine exists.
    void initTestCase()
    {
        m_fake = new FakePlatform(this);
        QVERIFY(m_fake->start());
        qputenv("ONDRIX_PLATFORM_ORIGIN", m_fake->origin().toUtf8());
        m_qml = std::make_unique<QmlHarness>();
    }

    // Takes the engine down while the application and the fake platform still exist.
    void cleanupTestCase() { m_qml.reset(); }

    void init()
    {
        m_registry = std::make_unique<PluginRegistry>();
        PluginRegistry::setInstance(m_registry.get());
        // The working runtime is the default; missingRuntimeShowsUnsupported registers another
        // plugin under the same name.
        m_registry->registerPlugin(QString::fromLatin1(NativePluginNames::kInAppWebView), new HostInAppWebViewPlugin);
        m_launcher = new FakeUrlLauncherPlugin;
        // Only these two schemes have a handler, as on a system with a mail and a phone program.
        m_launcher->handledSchemes = {QStringLiteral("mailto"), QStringLiteral("tel")};
        m_registry->registerPlugin(QString::fromLatin1(NativePluginNames::kUrlLauncher), m_launcher);
        m_qml->clearMessages();
        m_fake->clearRequests();
    }

    // The order matters: the scene goes while its plugins are still registered, the messages are
    // read after that so that warnings from its destruction count, and the instance pointer is
    // cleared before the registry it points to.
    void cleanup()
    {
        delete m_root.data();
        QStringList messages = m_qml->messages();
        PluginRegistry::setInstance(nullptr);
        m_registry.reset();
        messages.removeIf(isWebEngineNoise);
        // A message left after filtering out the web engine's own noise fails the test, even if
        // all its checks passed.
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
    }

    void loadsAPageOfThePlatformAndRunsItsScript()
    {
        // The title in the markup is Hello, and only the script can turn it into JS 42 (6 * 7).
        // Waiting for that title therefore proves that scripts run, not just that the page
        // arrived.
        m_fake->on("GET", "/hello", ScriptedReply::text(htmlPage("Hello", "<script>document.title = 'JS ' + (6 * 7)</script>"),
                                                        200, "text/html"));
        QQuickItem *root = createView(m_fake->origin() + "/hello");
        QVERIFY2(root, qPrintable(m_qml->messages().join(u'\n')));
        FFWebViewState *state = stateOf(root);
        QVERIFY(state);
        // The cover shows from the start, before the runtime answers.
        QVERIFY(state->isLoading());
        QVERIFY(visibleChild(root, "ffWebViewLoadingCover"));

        QTRY_VERIFY_WITH_TIMEOUT(state->isWebViewCompatible(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(pageOf(root), 10000);
        QVERIFY(state->isWebViewCompatible());
        QTRY_COMPARE_WITH_TIMEOUT(pageOf(root)->property("title").toString(), QStringLiteral("JS 42"), 20000);
        // Waited for separately, because the script sets the title while the page may still be
        // loading.
        QTRY_VERIFY_WITH_TIMEOUT(!state->isLoading(), 10000);
        QVERIFY(!visibleChild(root, "ffWebViewLoadingCover"));
        QVERIFY(!state->hasError());
        QVERIFY(root->property("loadedCount").toInt() >= 1);
        // The created callback got the page's view, which the state keeps too.
        QCOMPARE(root->property("createdController").value<QObject *>(), pageOf(root));
        QCOMPARE(state->controller(), pageOf(root));
        // One request means that the page was made once and not loaded again on the way.
        QCOMPARE(m_fake->requestCount(QStringLiteral("/hello")), 1);
    }

    void missingRuntimeShowsUnsupported()
    {
        // Takes the place of the host plugin that init registered under this name, before the view
        // asks for the version.
        m_registry->registerPlugin(QString::fromLatin1(NativePluginNames::kInAppWebView), new NoRuntime);
        QQuickItem *root = createView(m_fake->origin() + "/hello");
        QVERIFY(root);
        FFWebViewState *state = stateOf(root);
        QTRY_VERIFY(state->runtimeMissing());
        QVERIFY(!state->isLoading());
        QVERIFY(visibleChild(root, "ffWebViewUnsupported"));
        QVERIFY(!visibleChild(root, "ffWebViewLoadingCover"));
        QVERIFY(!pageOf(root));
        // The address was valid, so zero requests shows that the missing runtime stopped the view
        // before it fetched anything.
        QCOMPARE(m_fake->requestCount(QStringLiteral("/hello")), 0);
    }

    void failingTopFrameShowsThePlatformsDescription()
    {
        // Only the port is dead; the address is an ordinary http one, so it passes the address
        // check and fails in the engine.
        const QString url = QStringLiteral("http://127.0.0.1:%1/nothing").arg(closedPort());
        QQuickItem *root = createView(url);
        QVERIFY(root);
        FFWebViewState *state = stateOf(root);
        QTRY_VERIFY_WITH_TIMEOUT(state->hasError(), 20000);
        QVERIFY(!state->isLoading());
        QVERIFY(!pageOf(root));
        QVERIFY(visibleChild(root, "ffWebViewError"));
        QVERIFY(!visibleChild(root, "ffWebViewLoadingCover"));
        // The engine's own text must have replaced the default one, which localFileIsRefused
        // expects when no load took place.
        QVERIFY(state->errorDescription() != FFWebViewState::defaultErrorDescription());
        QVERIFY2(state->errorDescription().contains(QLatin1String("CONNECTION_REFUSED")),
                 qPrintable(state->errorDescription()));
        auto *text = root->findChild<QQuickItem *>(QStringLiteral("ffWebViewError"));
        QCOMPARE(text->property("text").toString(), state->errorDescription());
    }

    // A failed inner frame or a page the server answered with an error status
    // is still a page.
    void onlyTopFrameFailuresCount_data()
    {
        // The status is that of the top page, while brokenFrame adds an inner frame that cannot
        // connect. Each row has one of the two troubles, so a failure points to its cause.
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("brokenFrame");
        QTest::newRow("frame fails") << 200 << true;
        QTest::newRow("server answers 404") << 404 << false;
    }
    void onlyTopFrameFailuresCount()
    {
        QFETCH(int, status);
        QFETCH(bool, brokenFrame);
        const QByteArray frame = brokenFrame
            ? "<iframe src='http://127.0.0.1:" + QByteArray::number(closedPort()) + "/x' onerror=''></iframe>"
            : QByteArray();
        // The title turns to Done 300 ms after the script runs, which gives the broken frame time
        // to fail before the checks on the state.
        m_fake->on("GET", "/framed", ScriptedReply::text(htmlPage("Shown", frame + "<script>setTimeout(() => document.title = 'Done', 300)</script>"),
                                                         status, "text/html"));
        QQuickItem *root = createView(m_fake->origin() + "/framed");
        QVERIFY(root);
        FFWebViewState *state = stateOf(root);
        QTRY_VERIFY_WITH_TIMEOUT(pageOf(root), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(pageOf(root)->property("title").toString(), QStringLiteral("Done"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!state->isLoading(), 10000);
        QVERIFY(!state->hasError());
        QVERIFY(pageOf(root));
    }

    void localFileIsRefused()
    {
        // The file exists and can be read, so the error can only come from the refusal and not
        // from a missing file.
        QTemporaryFile file(QDir::tempPath() + QStringLiteral("/ffwebviewXXXXXX.html"));
        QVERIFY(file.open());
        file.write(htmlPage("Local"));
        // Puts the page on disk while the object stays open; the file is removed when the object
        // goes out of scope.
        file.flush();
        const QString url = QUrl::fromLocalFile(file.fileName()).toString();
        QQuickItem *root = createView(url);
        QVERIFY(root);
        FFWebViewState *state = stateOf(root);
        QSignalSpy refused(state, &FFWebViewState::navigationRefused);
        QTRY_VERIFY(state->hasError());
        QVERIFY(!state->isLoading());
        QVERIFY(!pageOf(root));
        QCOMPARE(state->errorDescription(), FFWebViewState::defaultErrorDescription());
        // A refused address must not reach the system's programs by the other way either.
        QVERIFY(m_launcher->launched.isEmpty());
        // The refusal happened at start, before the spy: the page never existed.
        QCOMPARE(refused.count(), 0);
    }

    void permissionsOnlyForThePlatformOrigin_data()
    {
        // Both rows reach the same server and the same page, and only the host name in the address
        // differs. The answer thus depends on the origin, not on who served the page.
        QTest::addColumn<bool>("onPlatform");
        QTest::addColumn<QString>("answer");
        QTest::newRow("platform origin") << true << "granted";
        QTest::newRow("same server, other host name") << false << "denied";
    }
    void permissionsOnlyForThePlatformOrigin()
    {
        QFETCH(bool, onPlatform);
        QFETCH(QString, answer);
        serveNotificationPermissionPage(*m_fake, QStringLiteral("/ask"));
        const QString origin = onPlatform ? m_fake->origin() : otherHostName(m_fake->origin());
        QQuickItem *root = createView(origin + "/ask");
        QVERIFY(root);
        QTRY_VERIFY_WITH_TIMEOUT(pageOf(root), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(pageOf(root)->property("title").toString(), answer, 20000);
    }

    void mailLinkGoesToTheSystem()
    {
        // The link is a block of 400 by 300, the default size of the view, so a click at (100,
        // 100) lands on it.
        m_fake->on("GET", "/links",
                   ScriptedReply::text(htmlPage("Links", "<a href='mailto:fan@ondrix.example' style='display:block;width:400px;height:300px'>write</a>"),
                                       200, "text/html"));
        QQuickItem *root = createView(m_fake->origin() + "/links");
        QVERIFY(root);
        FFWebViewState *state = stateOf(root);
        QTRY_VERIFY_WITH_TIMEOUT(pageOf(root), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(pageOf(root)->property("title").toString(), QStringLiteral("Links"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!state->isLoading(), 10000);
        QSignalSpy launched(state, &FFWebViewState::launchedExternally);
        // A real click: pages may hand links to the system only on the user's action.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                // One click may come before the page takes input, so each round clicks and waits
                // up to 500 ms for the signal, for about 15 s in all. More than one launch is
                // therefore possible, and only the first is compared below.
                QTest::mouseClick(m_qml->window(), Qt::LeftButton, {}, QPoint(100, 100));
                return launched.wait(500);
            }(),
            15000);
        QCOMPARE(m_launcher->launched.value(0), QUrl(QStringLiteral("mailto:fan@ondrix.example")));
        // The link left the page where it was: the address went out, and the view did not follow
        // it.
        QCOMPARE(pageOf(root)->property("url").toUrl(), QUrl(m_fake->origin() + "/links"));
        QVERIFY(!state->hasError());
    }

    void newSizeMakesANewPage()
    {
        m_fake->on("GET", "/sized", ScriptedReply::text(htmlPage("Sized"), 200, "text/html"));
        QQuickItem *root = createView(m_fake->origin() + "/sized");
        QVERIFY(root);
        FFWebViewState *state = stateOf(root);
        QTRY_VERIFY_WITH_TIMEOUT(pageOf(root), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!state->isLoading(), 20000);
        // A guarded pointer, so the test can see the old page being destroyed without touching it
        // afterwards.
        QPointer<QQuickItem> first = pageOf(root);
        const QString firstKey = state->webviewKey();
        // The key is the address followed by width and height with nothing between them: 400.0 and
        // 300.0 give 400.0300.0.
        QVERIFY(firstKey.endsWith(QLatin1String("400.0300.0")));

        root->setWidth(320);
        // The key changes at once with the width, while the old page goes and the new one comes
        // later in the event loop, hence the waits that follow.
        QCOMPARE(state->webviewKey(), m_fake->origin() + QStringLiteral("/sized320.0300.0"));
        QTRY_VERIFY(first.isNull());
        QTRY_VERIFY(pageOf(root));
        // The first page made one request and its successor loads the address again, which gives
        // 2.
        QTRY_COMPARE_WITH_TIMEOUT(m_fake->requestCount(QStringLiteral("/sized")), 2, 20000);
    }

    void closingWhileLoadingAppliesNothing()
    {
        // The server keeps this reply back until releaseHeld(), so the view is surely still
        // loading when it is deleted.
        m_fake->on("GET", "/slow", ScriptedReply::text(htmlPage("Slow"), 200, "text/html").held());
        QQuickItem *root = createView(m_fake->origin() + "/slow");
        QVERIFY(root);
        // Waits until the request has arrived. Deleting the view earlier would test a load that
        // never began.
        QTRY_VERIFY_WITH_TIMEOUT(m_fake->heldCount() == 1, 20000);
        FFWebViewState *state = stateOf(root);
        QPointer<FFWebViewState> guard(state);
        QVERIFY(state->isLoading());
        // Removing the view releases what it holds and turns the state away.
        auto *view = root->findChild<QQuickItem *>(QStringLiteral("view"));
        QSignalSpy released(state, &FFWebViewState::mountedChanged);
        delete view;
        // The state may be gone already or be waiting for its deletion; in the second case it must
        // no longer count as mounted.
        QVERIFY(guard.isNull() || !guard->mounted());
        FrameScheduler::flush();
        // The reply comes after the view is gone, and must neither find a receiver nor keep the
        // state alive.
        m_fake->releaseHeld();
        QTRY_VERIFY(guard.isNull());
    }

    // The state alone: changes wait for the frame, and stop once released.
    void stateChangesWaitForTheFrameAndStopWhenReleased()
    {
        FFWebViewState state;
        state.setContent(m_fake->origin() + "/x");
        // The runtime's answer is not applied inside start(): the state turns compatible only with
        // the next flush.
        state.start();
        QVERIFY(!state.isWebViewCompatible());
        FrameScheduler::flush();
        QVERIFY(state.isWebViewCompatible());
        QVERIFY(state.isLoading());

        QSignalSpy loaded(&state, &FFWebViewState::pageLoaded);
        state.loadingChanged(int(WebViewPolicy::LoadStatus::Succeeded), 7, 200, QString());
        QVERIFY(state.isLoading());
        FrameScheduler::flush();
        QVERIFY(!state.isLoading());
        // pageLoaded comes once for the one success, and has come by the time the frame is
        // flushed.
        QCOMPARE(loaded.count(), 1);

        // A second load puts the state back to loading, so that the failure below would make a
        // visible difference if it were applied.
        state.loadingChanged(int(WebViewPolicy::LoadStatus::Started), 0, 0, QString());
        FrameScheduler::flush();
        QVERIFY(state.isLoading());
        state.loadingChanged(int(WebViewPolicy::LoadStatus::Failed), int(WebViewPolicy::ErrorDomain::Dns), -105,
                             QStringLiteral("net::ERR_NAME_NOT_RESOLVED"));
        // Called between the failure and its frame, so the waiting change is dropped. The state
        // stays as Started left it: loading, no error, default description.
        state.release();
        FrameScheduler::flush();
        QVERIFY(!state.hasError());
        QVERIFY(state.isLoading());
        QCOMPARE(state.errorDescription(), FFWebViewState::defaultErrorDescription());
    }
};

// The attribute and the web engine's initialization must come before the application object. The
// test is declared after the application and is thus destroyed before it.
static int run_ff_web_view(int argc, char **argv)
{
    // Sends the standard paths to test locations, so a run does not touch the user's own data.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QtWebEngineQuick::initialize();
    QGuiApplication app(argc, argv);
    FFWebViewTest test;
    return QTest::qExec(&test, argc, argv);
}
ONDRIX_TEST_CUSTOM_MAIN(run_ff_web_view)

#include "tst_ff_web_view.moc"
