#include "support/test_registry.h"
#include "pages/webview/desktop_webview_windows.h"
#include "common/platform/plugin_registry.h"
#include "common/utils/utils.h"
#include "ff/theme_controller.h"
#include "support/fake_platform.h"
#include "support/recorded_warnings.h"
#include "support/temporary_documents.h"
#include "support/quick_items.h"
#include "support/web_test_pages.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <QtWebEngineQuick/QQuickWebEngineProfile>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <optional>

using namespace testsupport;

namespace {

} // namespace

class DesktopWebViewWindowsTest : public QObject {
    Q_OBJECT

    FakePlatform *m_fake = nullptr;
    QString m_documents;
    std::unique_ptr<PluginRegistry> m_registry;
    DesktopWebViewWindows *m_windows = nullptr;

    WebViewWindowConfiguration configuration(const QString &title = {}) const
    {
        WebViewWindowConfiguration c;
        c.title = title;
        c.userDataFolder = QDir::toNativeSeparators(m_documents + QStringLiteral("/ondrix_documents/webview"));
        return c;
    }

    QQuickItem *pageOf(int id) const
    {
        QQuickWindow *window = m_windows->window(id);
        return window ? findItem(window->contentItem(), QStringLiteral("webViewWindowPage")) : nullptr;
    }

private slots:
    void initTestCase()
    {
        m_documents = testsupport::useTemporaryDocumentsFolder();
        m_fake = new FakePlatform(this);
        QVERIFY(m_fake->start());
        qputenv("ONDRIX_PLATFORM_ORIGIN", m_fake->origin().toUtf8());
        testsupport::recordWarnings(isWebEngineNoise);
    }

    void init()
    {
        testsupport::recordedWarnings().clear();
        m_fake->clearRequests();
        m_registry = std::make_unique<PluginRegistry>();
        PluginRegistry::setInstance(m_registry.get());
        m_windows = new DesktopWebViewWindows;
        m_registry->registerPlugin(QString::fromLatin1(NativePluginNames::kDesktopWebViewWindow), m_windows);
    }

    void cleanup()
    {
        PluginRegistry::setInstance(nullptr);
        m_registry.reset();
        QVERIFY2(testsupport::recordedWarnings().isEmpty(), qPrintable(testsupport::recordedWarnings().join(u'\n')));
    }

    void titleBarRunArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("titleBarRun");
        QTest::newRow("marker and id") << QStringList{"web_view_title_bar", "3"} << true;
        QTest::newRow("with padding") << QStringList{"web_view_title_bar", "3", "12"} << true;
        QTest::newRow("id not a number") << QStringList{"web_view_title_bar", "x"} << false;
        QTest::newRow("no arguments") << QStringList{} << false;
        QTest::newRow("an app link") << QStringList{"https://ondrix.com/song/1"} << false;
    }
    // A window id this service does not know is still a title-bar run, and
    // draws and opens nothing.
    void titleBarRunArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, titleBarRun);
        QCOMPARE(m_windows->runTitleBarIn(arguments), titleBarRun);
        QVERIFY(m_windows->windowIds().isEmpty());
    }

    void onlyWebAddressesOpen_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("file") << "file:///etc/passwd";
        QTest::newRow("mail") << "mailto:fan@ondrix.example?subject=&body=";
        QTest::newRow("script") << "javascript:alert(1)";
        QTest::newRow("relative") << "/terms";
    }
    void onlyWebAddressesOpen()
    {
        QFETCH(QString, url);
        QSignalSpy opened(m_windows, &DesktopWebViewWindows::windowOpened);
        QVERIFY(m_windows->isWebviewAvailable());
        QVERIFY(!m_windows->open(QUrl(url), configuration()));
        QCOMPARE(opened.count(), 0);
        QVERIFY(m_windows->windowIds().isEmpty());
    }

    void opensAWindowWithItsTitleBarAndProfile()
    {
        m_fake->on("GET", "/terms", ScriptedReply::text(htmlPage("Terms of use"), 200, "text/html"));
        const QUrl url(m_fake->origin() + "/terms");
        QSignalSpy opened(m_windows, &DesktopWebViewWindows::windowOpened);
        QVERIFY(m_windows->open(url, configuration()));
        QCOMPARE(opened.count(), 1);
        const int id = opened.first().first().toInt();
        QCOMPARE(m_windows->windowIds(), QList<int>{id});

        QQuickWindow *window = m_windows->window(id);
        QVERIFY(window);
        QVERIFY(window->isVisible());
        // Without a title the address is the title.
        QCOMPARE(window->title(), url.toString());
        QVERIFY(window->width() <= 720 && window->height() <= 1280);

        QQuickItem *titleBar = m_windows->titleBar(id);
        QVERIFY(titleBar);
        QCOMPARE(titleBar->height(), 40.0);
        QCOMPARE(findItem(titleBar, QStringLiteral("titleBarTitle"))->property("text").toString(), url.toString());
        // The window's own engine reads the theme's colours, as the main one does.
        const ThemeController &theme = ThemeController::instance();
        QCOMPARE(titleBar->property("color").value<QColor>(), theme.primaryBackground());
        QCOMPARE(findItem(titleBar, QStringLiteral("titleBarTitle"))->property("color").value<QColor>(),
                 theme.primaryText());
        QVERIFY(pageOf(id));
        QCOMPARE(pageOf(id)->y(), 40.0);

        WebViewWindowController *controller = m_windows->controller(id);
        QTRY_COMPARE_WITH_TIMEOUT(controller->pageTitle(), QStringLiteral("Terms of use"), 20000);
        QTRY_VERIFY(!controller->isLoading());

        // The browser profile lives in the folder the opener named.
        auto *profile = qobject_cast<QQuickWebEngineProfile *>(controller->profile());
        QVERIFY(profile);
        const QString folder = QDir::cleanPath(m_documents + QStringLiteral("/ondrix_documents/webview"));
        QCOMPARE(QDir::cleanPath(profile->persistentStoragePath()), folder);
        QVERIFY(QDir(folder).exists());
        QVERIFY(!profile->isOffTheRecord());

        // A second run of the title bar for the same window draws nothing new.
        QVERIFY(m_windows->runTitleBarIn(DesktopWebViewWindows::titleBarArguments(id, 0)));
        QCOMPARE(m_windows->titleBar(id), titleBar);

        QSignalSpy closed(m_windows, &DesktopWebViewWindows::windowClosed);
        window->close();
        QVERIFY(closed.wait(testsupport::kWaitTimeoutMs));
        QCOMPARE(closed.first().first().toInt(), id);
        QVERIFY(m_windows->windowIds().isEmpty());
    }

    // The link opener's road: a window titled as asked, its profile in
    // "ondrix_documents/webview" of the documents folder.
    void linkOpenerOpensAWindow()
    {
        m_fake->on("GET", "/privacy", ScriptedReply::text(htmlPage("Privacy"), 200, "text/html"));
        const QString link = m_fake->origin() + "/privacy";
        QVERIFY(QCoro::waitFor(Utils::launchUrlOnDesktopWebviewWindow(nullptr, link, QStringLiteral("Privacy policy"))));
        QCOMPARE(m_windows->windowIds().size(), 1);
        const int id = m_windows->windowIds().first();
        QCOMPARE(m_windows->window(id)->title(), QStringLiteral("Privacy policy"));
        auto *profile = qobject_cast<QQuickWebEngineProfile *>(m_windows->controller(id)->profile());
        QCOMPARE(QDir::cleanPath(profile->persistentStoragePath()),
                 QDir::cleanPath(m_documents + QStringLiteral("/ondrix_documents/webview")));
        QTRY_COMPARE_WITH_TIMEOUT(m_windows->controller(id)->pageTitle(), QStringLiteral("Privacy"), 20000);
        m_windows->closeAll();
    }

    void titleBarDrivesThePage()
    {
        m_fake->on("GET", "/first", ScriptedReply::text(htmlPage("First", "<a href='/second' style='display:block;width:300px;height:200px'>next</a>"), 200, "text/html"));
        m_fake->on("GET", "/second", ScriptedReply::text(htmlPage("Second"), 200, "text/html"));
        WebViewWindowConfiguration c = configuration(QStringLiteral("Help"));
        c.titleBarTopPadding = 6;
        QVERIFY(m_windows->open(QUrl(m_fake->origin() + "/first"), c));
        const int id = m_windows->windowIds().value(0);
        WebViewWindowController *controller = m_windows->controller(id);
        QCOMPARE(m_windows->window(id)->title(), QStringLiteral("Help"));
        QCOMPARE(m_windows->titleBar(id)->height(), 46.0);
        QTRY_COMPARE_WITH_TIMEOUT(controller->pageTitle(), QStringLiteral("First"), 20000);

        QTRY_VERIFY(!controller->isLoading());
        // A user's click: the engine skips entries made without one when going back.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                QTest::mouseClick(m_windows->window(id), Qt::LeftButton, {}, QPoint(60, 46 + 60));
                return QTest::qWaitFor([&] { return controller->pageTitle() == QLatin1String("Second"); }, 500);
            }(),
            15000);
        QTRY_VERIFY(controller->canGoBack());

        // The back button of the title bar, looked up once the page has loaded:
        // the buttons are made anew whenever the loading state changes.
        QTRY_VERIFY(!controller->isLoading());
        QQuickItem *back = findItem(m_windows->titleBar(id), QStringLiteral("titleBarButton_back"));
        QVERIFY(back);
        const QPointF centre = back->mapToScene(QPointF(back->width() / 2, back->height() / 2));
        QTest::mouseClick(m_windows->window(id), Qt::LeftButton, {}, centre.toPoint());
        QTRY_COMPARE_WITH_TIMEOUT(controller->pageTitle(), QStringLiteral("First"), 20000);
        QTRY_VERIFY(controller->canGoForward());

        const int loads = m_fake->requestCount(QStringLiteral("/first"));
        controller->reload();
        QTRY_COMPARE_WITH_TIMEOUT(m_fake->requestCount(QStringLiteral("/first")), loads + 1, 20000);
        m_windows->closeAll();
        QVERIFY(m_windows->windowIds().isEmpty());
    }

    void permissionsOnlyForThePlatformOrigin_data()
    {
        QTest::addColumn<bool>("onPlatform");
        QTest::addColumn<QString>("answer");
        QTest::newRow("platform origin") << true << "granted";
        QTest::newRow("other origin") << false << "denied";
    }
    void permissionsOnlyForThePlatformOrigin()
    {
        QFETCH(bool, onPlatform);
        QFETCH(QString, answer);
        serveNotificationPermissionPage(*m_fake, QStringLiteral("/ask"));
        const QString origin = onPlatform ? m_fake->origin() : otherHostName(m_fake->origin());
        QVERIFY(m_windows->open(QUrl(origin + "/ask"), configuration()));
        WebViewWindowController *controller = m_windows->controller(m_windows->windowIds().value(0));
        QTRY_COMPARE_WITH_TIMEOUT(controller->pageTitle(), answer, 20000);
    }
};

static int run_desktop_webview_windows(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QtWebEngineQuick::initialize();
    QGuiApplication app(argc, argv);
    DesktopWebViewWindowsTest test;
    return QTest::qExec(&test, argc, argv);
}
ONDRIX_TEST_CUSTOM_MAIN(run_desktop_webview_windows)

#include "tst_desktop_webview_windows.moc"
