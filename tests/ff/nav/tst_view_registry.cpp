// The application's router as everyone reaches it, and the registry that
// makes pages, sheets and frames from their names.

#include "support/test_registry.h"
#include "ff/nav/app_router.h"
#include "ff/nav/route_table.h"
#include "ff/nav/view_registry.h"
#include "support/qml_harness.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

class ViewRegistryTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QmlHarness> m_h;

private slots:
    void initTestCase()
    {
        m_h = std::make_unique<QmlHarness>();
    }
    void cleanupTestCase() { m_h.reset(); }
    void init() { m_h->clearMessages(); }

    // Null before app/main makes a router current and once that router is
    // gone; C++ and QML follow every change.
    void currentRouter()
    {
        QCOMPARE(AppRouter::current(), nullptr);
        QObject *view = m_h->create("import QtQml\nimport Ondrix.Kit\nQtObject {\n"
                                    "  property var router: CurrentRouter.router\n"
                                    "  property string location: router ? router.location : \"none\"\n}\n");
        QVERIFY2(view, qPrintable(m_h->messages().join('\n')));
        QCOMPARE(view->property("location").toString(), QStringLiteral("none"));
        QSignalSpy changes(&CurrentRouter::instance(), &CurrentRouter::routerChanged);

        auto router = std::make_unique<AppRouter>();
        QCOMPARE(AppRouter::current(), nullptr); // made is not current
        AppRouter::setCurrent(router.get());
        QCOMPARE(AppRouter::current(), router.get());
        QCOMPARE(changes.count(), 1);
        QCOMPARE(view->property("location").toString(), QStringLiteral("/SplashScreen"));
        router->goNamed(QStringLiteral("WalletScreen"));
        QCOMPARE(view->property("location").toString(), QStringLiteral("/WalletScreen"));
        AppRouter::setCurrent(router.get()); // the same again: no notice
        QCOMPARE(changes.count(), 1);

        // Another router that is not current may go without a trace.
        { AppRouter other; }
        QCOMPARE(AppRouter::current(), router.get());

        router.reset();
        QCOMPARE(AppRouter::current(), nullptr);
        QCOMPARE(changes.count(), 2);
        QCOMPARE(view->property("location").toString(), QStringLiteral("none"));

        // Made current by hand and cleared by hand.
        AppRouter again;
        AppRouter::setCurrent(&again);
        AppRouter::setCurrent(nullptr);
        QCOMPARE(AppRouter::current(), nullptr);
        QCOMPARE(changes.count(), 4);
    }

    // A name nobody registered, or one whose type does not load, is refused
    // and reported, each time it is asked for.
    void unknownViewsAreRefused_data()
    {
        QTest::addColumn<QString>("typeName"); // empty: not registered at all
        QTest::addColumn<QString>("reason");
        QTest::newRow("not registered") << QString() << "no view of this name is registered";
        QTest::newRow("no such type") << "NoSuchTypeAnywhere" << "NoSuchTypeAnywhere";
    }
    void unknownViewsAreRefused()
    {
        QFETCH(QString, typeName);
        QFETCH(QString, reason);
        ViewRegistry &views = ViewRegistry::instance();
        const QString name = QStringLiteral("SomeSheet");
        if (!typeName.isEmpty())
            views.registerView(name, typeName, QmlModule::kKit);
        auto cleanup = qScopeGuard([&] { views.unregisterView(name); });
        QSignalSpy refused(&views, &ViewRegistry::viewRefused);
        for (int attempt = 1; attempt <= 2; ++attempt) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("View SomeSheet refused: .*")));
            QCOMPARE(views.component(&m_h->engine(), name), nullptr);
            QCOMPARE(refused.count(), attempt);
            QCOMPARE(refused.last().at(0).toString(), name);
            QVERIFY2(refused.last().at(1).toString().contains(reason), qPrintable(refused.last().at(1).toString()));
        }
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("View SomeSheet refused: .*")));
        QCOMPARE(views.createView(&m_h->engine(), name, {}), nullptr);
        // Without an engine nothing can be made either.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("View SomeSheet refused: .*")));
        QCOMPARE(views.componentFor(name, nullptr), nullptr);
    }

    // A registered view is made from its module and type, once per engine,
    // with the properties it is given, under the given parent.
    void registeredViewsOpen()
    {
        ViewRegistry &views = ViewRegistry::instance();
        QSignalSpy changed(&views, &ViewRegistry::viewsChanged);
        views.registerView(QStringLiteral("Probe"), QStringLiteral("RoutePlaceholderPage"), QmlModule::kKit);
        auto cleanup = qScopeGuard([&] { views.unregisterView(QStringLiteral("Probe")); });
        QCOMPARE(changed.count(), 1);
        views.registerView(QStringLiteral("Probe"), QStringLiteral("RoutePlaceholderPage"), QmlModule::kKit);
        QCOMPARE(changed.count(), 1); // the same registration again changes nothing
        QVERIFY(views.contains(QStringLiteral("Probe")));
        QCOMPARE(views.find(QStringLiteral("Probe"))->module, QString::fromLatin1(QmlModule::kKit));

        QQmlComponent *component = views.component(&m_h->engine(), QStringLiteral("Probe"));
        QVERIFY(component);
        QCOMPARE(views.component(&m_h->engine(), QStringLiteral("Probe")), component);

        QQuickItem *parent = m_h->createInWindow("import QtQuick\nItem {}\n", QSize(400, 300));
        QVERIFY(parent);
        std::unique_ptr<QObject> page(views.createView(&m_h->engine(), QStringLiteral("Probe"),
                                                       {{"routeName", "ProbeScreen"}, {"location", "/ProbeScreen"}},
                                                       parent));
        QVERIFY(page);
        QCOMPARE(page->property("routeName").toString(), QStringLiteral("ProbeScreen"));
        QCOMPARE(qobject_cast<QQuickItem *>(page.get())->parentItem(), parent);
        page.reset();

        // Another engine gets a component of its own.
        QQmlEngine other;
        other.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent *forOther = views.component(&other, QStringLiteral("Probe"));
        QVERIFY(forOther);
        QVERIFY(forOther != component);

        // Registered anew under another type: the old component is not used again.
        views.registerView(QStringLiteral("Probe"), QStringLiteral("FFSpinner"), QmlModule::kKit);
        QCOMPARE(changed.count(), 2);
        QQmlComponent *spinner = views.component(&m_h->engine(), QStringLiteral("Probe"));
        QVERIFY(spinner);
        std::unique_ptr<QObject> made(spinner->create());
        QVERIFY(made);
        QVERIFY2(QString::fromLatin1(made->metaObject()->className()).startsWith(QStringLiteral("FFSpinner")),
                 made->metaObject()->className());
        QVERIFY2(m_h->messages().isEmpty(), qPrintable(m_h->messages().join('\n')));
    }

    // A route shows the view registered under its name, else the placeholder;
    // a page on top made before its screen was registered is made again.
    void routesFindTheirPagesByName()
    {
        ViewRegistry &views = ViewRegistry::instance();
        AppRouter router;
        router.pushNamed(QStringLiteral("ProfileScreen"), {{"profileKeyword", "kw"}});
        QVERIFY(router.topPage()->isPlaceholder());
        QCOMPARE(router.topPage()->view, RouteTable::kPlaceholderView);
        const int before = router.topPage()->key;

        views.registerView(QStringLiteral("ProfileScreen"), QStringLiteral("RoutePlaceholderPage"), QmlModule::kKit);
        auto cleanup = qScopeGuard([&] { views.unregisterView(QStringLiteral("ProfileScreen")); });
        QCOMPARE(router.topPage()->view, QStringLiteral("ProfileScreen"));
        QVERIFY(router.topPage()->key != before);
        QCOMPARE(router.location(), QStringLiteral("/ProfileScreen"));
        QCOMPARE(router.currentLocation(), QStringLiteral("/ProfileScreen?profileKeyword=kw"));
        // A screen's own page gets the parameters, not the placeholder's summary.
        QCOMPARE(router.topPage()->properties.value("profileKeyword").toString(), QStringLiteral("kw"));

        // A registration of another name leaves the pages alone.
        const int after = router.topPage()->key;
        views.registerView(QStringLiteral("SomethingElse"), QStringLiteral("RoutePlaceholderPage"), QmlModule::kKit);
        views.unregisterView(QStringLiteral("SomethingElse"));
        QCOMPARE(router.topPage()->key, after);
    }
};

ONDRIX_TEST_MAIN(ViewRegistryTest)
#include "tst_view_registry.moc"
