/*
 * Takes the page a router has on top, asks the view registry for the component behind its view,
 * creates it with the page's properties and reads the result back by object name. Two further
 * cases bind QML to a router through context properties and watch it follow a branch switch, a
 * push and a pop. The QML engine is shared by the whole class, while each case makes its own
 * router. Warnings, QML's own included, fail the case that is running.
 */
#include "support/test_registry.h"
#include "ff/lat_lng.h"
#include "ff/nav/app_router.h"
#include "ff/nav/view_registry.h"

#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtTest>

#include <memory>

class RoutePlaceholderPageTest : public QObject {
    Q_OBJECT

    // One engine for all the pages.
    std::unique_ptr<QQmlEngine> m_engine;

private slots:
    void initTestCase()
    {
        // The module under test is imported from resources, so the engine must search qrc:/ before
        // the first component is built.
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/"));
    }

    void cleanupTestCase() { m_engine.reset(); }

    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void showsRouteAndParameters()
    {
        QQmlEngine &engine = *m_engine;
        AppRouter router;
        // Three of the route's four parameters are given; the fourth is left out on purpose and
        // counted further down.
        router.pushNamed(QStringLiteral("ReviewsScreen"),
                         {{"entityType", "profile"}, {"entityId", "7"}, {"entityJson", "{\"name\":\"A\"}"}});
        // Refers to the router's own entry, so the router is left alone while the page is in use.
        const RoutePage &page = *router.topPage();

        QQmlComponent *component = ViewRegistry::instance().component(&engine, page.view);
        QVERIFY(component);
        // The properties are set before the object completes, so its bindings start from the
        // page's values. The caller owns the object.
        std::unique_ptr<QObject> object(component->createWithInitialProperties(page.properties));
        QVERIFY2(object, qPrintable(component->errorString()));

        auto *title = object->findChild<QObject *>(QStringLiteral("routeNameText"));
        QVERIFY(title);
        QCOMPARE(title->property("text").toString(), QStringLiteral("ReviewsScreen"));
        // The parameters keep the order they were pushed in, and the JSON text is percent-encoded:
        // { becomes %7B, the quote %22, the colon %3A and } %7D.
        QCOMPARE(object->property("location").toString(),
                 QStringLiteral("/ReviewsScreen?entityType=profile&entityId=7&entityJson=%7B%22name%22%3A%22A%22%7D"));
        auto *repeater = object->findChild<QObject *>(QStringLiteral("parameterRepeater"));
        QVERIFY(repeater);
        // entityType, entityId, entityJson and the absent entityParentJSON.
        QCOMPARE(repeater->property("count").toInt(), 4);
        auto *item = qobject_cast<QQuickItem *>(object.get());
        QVERIFY(item);
        // The page has a height of its own without any parent or window to size it.
        QVERIFY(item->implicitHeight() > 0);
    }

    void errorPageShowsItsLocation()
    {
        QQmlEngine &engine = *m_engine;
        AppRouter router;
        // No route matches, so the page on top is the error page: it shows its own name but keeps
        // the location that was asked for.
        router.go(QStringLiteral("/NoSuchScreen"));
        const RoutePage &page = *router.topPage();
        QQmlComponent *component = ViewRegistry::instance().component(&engine, page.view);
        QVERIFY(component);
        std::unique_ptr<QObject> object(component->createWithInitialProperties(page.properties));
        QVERIFY2(object, qPrintable(component->errorString()));
        auto *title = object->findChild<QObject *>(QStringLiteral("routeNameText"));
        QCOMPARE(title->property("text").toString(), QStringLiteral("SplashScreenWidget"));
        QCOMPARE(object->property("location").toString(), QStringLiteral("/NoSuchScreen"));
    }

    // Views see the parameter kinds and the value types' members.
    void typesKnownToViews()
    {
        QQmlEngine &engine = *m_engine;
        AppRouter router;
        router.goNamed(QStringLiteral("HomeScreen"));
        // The engine outlives the cases, and so do properties set on its root context. A case that
        // reads `router` must therefore set its own before create().
        engine.rootContext()->setContextProperty(QStringLiteral("router"), &router);
        engine.rootContext()->setContextProperty(QStringLiteral("position"), QVariant::fromValue(LatLng(52.5, 13.4)));
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQml
            import Ondrix.Kit
            QtObject {
                property int jsonKind: ParamType.JSON
                property double latitude: position.latitude
                property int branch: router.navigationShell.currentIndex
                property int homePages: router.navigationShell.branchStack(0).count
            }
        )", QUrl(QStringLiteral("qrc:/Ondrix/tests/Types.qml")));
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("jsonKind").toInt(), int(ParamType::JSON));
        QCOMPARE(object->property("latitude").toDouble(), 52.5);
        QCOMPARE(object->property("branch").toInt(), 0);
        QCOMPARE(object->property("homePages").toInt(), 1);
        // The object is not created again: its branch can only change if the router notifies the
        // binding.
        router.goBranch(2);
        QCOMPARE(object->property("branch").toInt(), 2);
    }

    // A view over the router's stack model follows pushes and pops.
    void stackModelDrivesAView()
    {
        QQmlEngine &engine = *m_engine;
        AppRouter router;
        engine.rootContext()->setContextProperty(QStringLiteral("router"), &router);
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import Ondrix.Kit
            PageStackView {
                stack: router.rootStack
            }
        )", QUrl(QStringLiteral("qrc:/Ondrix/tests/StackView.qml")));
        std::unique_ptr<QObject> view(component.create());
        QVERIFY2(view, qPrintable(component.errorString()));
        auto *repeater = view->findChild<QObject *>(QStringLiteral("pagesRepeater"));
        QVERIFY(repeater);
        // A new router already holds one page on its root stack, before any navigation.
        QCOMPARE(repeater->property("count").toInt(), 1);

        QVERIFY(router.pushRoute(QStringLiteral("ProfileScreen"),
                                 {{"profileKeyword", QStringLiteral("kw")},
                                  {"profileJSON", QVariantMap{{"name", QStringLiteral("Artist")}}}}));
        QCOMPARE(repeater->property("count").toInt(), 2);
        QQuickItem *loader = nullptr;
        // Index 1 is the page just pushed, as the stack's bottom page is index 0. What comes back
        // is the delegate; the page itself is its `item`.
        QVERIFY(QMetaObject::invokeMethod(repeater, "itemAt", Q_RETURN_ARG(QQuickItem *, loader), Q_ARG(int, 1)));
        QVERIFY(loader);
        QObject *page = loader->property("item").value<QObject *>();
        QVERIFY(page);
        QCOMPARE(page->property("routeName").toString(), QStringLiteral("ProfileScreen"));
        const QVariantList shown = page->property("parameters").toList();
        QCOMPARE(shown.size(), 2);
        // The map handed to pushRoute() is shown in its written form, as compact JSON text.
        QCOMPARE(shown.at(1).toMap().value("value").toString(), QStringLiteral("{\"name\":\"Artist\"}"));
        // The placeholder paints all of itself: nothing behind the stack
        // needs drawing.
        QCOMPARE(view->property("topPage").value<QObject *>(), page);
        QVERIFY(view->property("topPageOpaque").toBool());

        router.pop();
        // Read straight after pop(), with no event loop in between, so the model has to report the
        // removal at once.
        QCOMPARE(repeater->property("count").toInt(), 1);
    }
};

ONDRIX_TEST_MAIN(RoutePlaceholderPageTest)
#include "tst_route_placeholder_page.moc"
