/*
 * Opens the web view screen as the application would, by pushing its named route, and checks the
 * result against a fake platform server. The harness, plugin registry and router are made once and
 * shared by the cases; before each case the stored data is cleared and the router sent to
 * HomeScreen. The cases that show the screen go through openScreen, then read item properties, the
 * server's request count or the router's location. After each case the page is deleted and any QML
 * message left, web engine noise aside, fails it.
 */
#include "support/test_registry.h"
#include "common/notifiers/app_state.h"
#include "common/platform/plugin_registry.h"
#include "common/platform/web_view_module.h"
#include "support/api_test_support.h"
#include "common/services/secure_storage_service.h"
#include "pages/webview/ff_web_view.h"
#include "ff/nav/app_router.h"
#include "ff/nav/view_registry.h"
#include "host/plugins/host_plugins.h"
#include "pages/webview_route/web_view_pages.h"
#include "pages/webview/web_view_screen_model.h"
#include "support/fake_platform.h"
#include "support/qml_harness.h"
#include "support/quick_items.h"
#include "support/web_test_pages.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQuickItem>
#include <QtTest>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

using testsupport::findItem;
using testsupport::isWebEngineNoise;

class WebViewScreenTest : public QObject {
    Q_OBJECT

    FakePlatform m_fake;
    std::unique_ptr<QmlHarness> m_qml;
    // Owned here and only lent to PluginRegistry::setInstance as a raw pointer, so cleanupTestCase
    // takes the instance back before this object goes.
    std::unique_ptr<PluginRegistry> m_registry;
    AppRouter *m_router = nullptr;
    QPointer<QQuickItem> m_host;
    // Null when a case opened no page, as in theRouteNeedsBothParameters; cleanup then deletes a
    // null pointer, which does nothing.
    QPointer<QQuickItem> m_page;

    // The page the router made for the route, shown in a window.
    QQuickItem *openScreen(const QString &title, const QString &url)
    {
        if (!m_router->pushNamed(QStringLiteral("WebViewScreen"), {{QStringLiteral("title"), title},
                                                                    {QStringLiteral("url"), url}}))
            return nullptr;
        const RoutePage *top = m_router->topPage();
        if (!top || top->isPlaceholder())
            return nullptr;
        // Made by the first case that needs it and reused by the later ones. The size checks rely
        // on these 900 by 700 pixels.
        if (!m_host)
            m_host = m_qml->createInWindow("import QtQuick\nItem {}\n", QSize(900, 700));
        QQmlComponent *component = ViewRegistry::instance().component(&m_qml->engine(), top->view);
        if (!component)
            return nullptr;
        auto *page = qobject_cast<QQuickItem *>(component->createWithInitialProperties(top->properties));
        if (!page) {
            qWarning().noquote() << component->errorString();
            return nullptr;
        }
        // This sets the visual parent only, not the QObject owner, so the page lives until cleanup
        // deletes it.
        page->setParentItem(m_host);
        page->setSize(m_host->size());
        m_page = page;
        return page;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(ApiTestSupport::startPlatform(m_fake));
        m_qml = std::make_unique<QmlHarness>();
        m_registry = std::make_unique<PluginRegistry>();
        PluginRegistry::setInstance(m_registry.get());
        m_registry->registerPlugin(QString::fromLatin1(NativePluginNames::kInAppWebView), new HostInAppWebViewPlugin);
        m_router = createRouter(this);
        AppRouter::setCurrent(m_router);
        WebViewPages::install();
    }

    void cleanupTestCase()
    {
        // The host was made through the harness, so it goes before the harness does.
        delete m_host.data();
        m_qml.reset();
        PluginRegistry::setInstance(nullptr);
    }

    void init()
    {
        m_qml->clearMessages();
        QCoro::waitFor(SecureStorageService::clearAllData());
        // Gives the pushed screen a page beneath it, the one the back button case expects to
        // return to.
        m_router->goNamed(QStringLiteral("HomeScreen"));
    }

    void cleanup()
    {
        // Deleted before the messages are read, so that warnings from tearing the page down count
        // too.
        delete m_page.data();
        QStringList messages = m_qml->messages();
        messages.removeIf(isWebEngineNoise);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
    }

    void showsTheAddressUnderItsTitle()
    {
        // The document's title differs from the route's, so the checks can tell the app bar's text
        // from the loaded page's title.
        m_fake.on("GET", "/legal/terms", ScriptedReply::text("<html><head><title>Terms page</title></head></html>", 200, "text/html"));
        QQuickItem *page = openScreen(QStringLiteral("Terms of use"), m_fake.origin() + "/legal/terms");
        QVERIFY2(page, qPrintable(m_qml->messages().join(u'\n')));
        QCOMPARE(page->property("title").toString(), QStringLiteral("Terms of use"));

        QQuickItem *appBar = findItem(page, QStringLiteral("webViewScreenAppBar"));
        QVERIFY(appBar);
        QCOMPARE(findItem(appBar, QStringLiteral("appBarTitle"))->property("text").toString(), QStringLiteral("Terms of use"));

        QQuickItem *view = findItem(page, QStringLiteral("webViewScreenWebView"));
        QVERIFY(view);
        // As large as the window, with the flags on, off, on, off.
        QCOMPARE(view->width(), 900.0);
        // The full window height: the app bar takes nothing off the view.
        QCOMPARE(view->height(), 700.0);
        auto *state = qvariant_cast<FFWebViewState *>(view->property("viewState"));
        // The key ends in width and height with one decimal each and nothing between them: 900 and
        // 700 give "900.0" and "700.0".
        QVERIFY(state->webviewKey().endsWith(QLatin1String("900.0700.0")));
        QTRY_VERIFY_WITH_TIMEOUT(findItem(page, QStringLiteral("ffWebViewPage")), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(findItem(page, QStringLiteral("ffWebViewPage"))->property("title").toString(),
                                  QStringLiteral("Terms page"), 20000);
        // Read once the title has arrived, so the load has reached the server; a second load of
        // the address would make it 2.
        QCOMPARE(m_fake.requestCount(QStringLiteral("/legal/terms")), 1);
    }

    void bottomBarFollowsTheLoginState_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("signed out") << false;
        QTest::newRow("signed in") << true;
    }
    void bottomBarFollowsTheLoginState()
    {
        QFETCH(bool, signedIn);
        // The tokens must be stored before the page is made, or the model could read the login
        // state without them.
        if (signedIn)
            ApiTestSupport::storeTokens(ApiTestSupport::validJwt(), ApiTestSupport::validJwt());
        QQuickItem *page = openScreen(QStringLiteral("Help"), m_fake.origin() + "/help");
        QVERIFY(page);
        auto *model = qvariant_cast<WebViewScreenModel *>(page->property("model"));
        QVERIFY(model);
        // Attached before the case first waits, so that a change made while events run is not
        // missed.
        QSignalSpy changed(model, &WebViewScreenModel::isLoggedInChanged);
        // False until the login state has been read after the first frame.
        QCOMPARE(model->isLoggedIn(), false);
        QQuickItem *scaffold = findItem(page, QStringLiteral("webViewScreenScaffold"));
        QCOMPARE(scaffold->property("showBottomNavigationBar").toBool(), false);
        if (signedIn) {
            QVERIFY(changed.wait(testsupport::kWaitTimeoutMs));
            QCOMPARE(model->isLoggedIn(), true);
            QCOMPARE(scaffold->property("showBottomNavigationBar").toBool(), true);
        } else {
            // Absence can only be shown by waiting: this row spends the whole 300 ms, while the
            // signed-in row goes on at the first signal.
            QVERIFY(!changed.wait(300));
            QCOMPARE(model->isLoggedIn(), false);
        }
    }

    void backButtonLeavesThePage()
    {
        QQuickItem *page = openScreen(QStringLiteral("Help"), m_fake.origin() + "/help");
        QVERIFY(page);
        QCOMPARE(m_router->location(), QStringLiteral("/WebViewScreen"));
        QQuickItem *appBar = findItem(page, QStringLiteral("webViewScreenAppBar"));
        QVERIFY(appBar);
        auto *back = appBar->property("backButton").value<QQuickItem *>();
        QVERIFY(back);
        // The button's centre in scene coordinates, which are the window's own: in a 40 by 40
        // button it is the local point (20, 20), shifted by the button's place in the window.
        const QPointF centre = back->mapToScene(QPointF(back->width() / 2, back->height() / 2));
        QTest::mouseClick(m_qml->window(), Qt::LeftButton, {}, centre.toPoint());
        QTRY_COMPARE(m_router->location(), QStringLiteral("/HomeScreen"));
    }

    void theRouteNeedsBothParameters()
    {
        // Follows the links openScreen depends on without making a page: route name to parameters,
        // to view name, to QML type and module.
        const FFRoute *route = RouteTable::find(QStringLiteral("WebViewScreen"));
        QVERIFY(route);
        QCOMPARE(route->params.size(), 2);
        for (const RouteParam &p : route->params)
            QCOMPARE(p.use, ParamUse::Required);
        QCOMPARE(AppRouter::pageView(QStringLiteral("WebViewScreen")), QStringLiteral("WebViewScreen"));
        const auto view = ViewRegistry::instance().find(QStringLiteral("WebViewScreen"));
        QVERIFY(view);
        QCOMPARE(view->typeName, WebViewPages::kScreenType);
        QCOMPARE(view->module, QString::fromLatin1(WebViewModule::kUri));
    }
};

static int runTest(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    // This attribute and the web engine's initialisation both have to come before the application
    // object is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QtWebEngineQuick::initialize();
    QGuiApplication app(argc, argv);
    // Declared after the application object, so it is destroyed first, while that object still
    // exists.
    WebViewScreenTest test;
    return QTest::qExec(&test, argc, argv);
}
ONDRIX_TEST_CUSTOM_MAIN(runTest)

#include "tst_web_view_screen.moc"
