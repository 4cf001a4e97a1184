/*
 * Holds the route-name constants, the route table, the router's location and a shell script that
 * scans sources to one another. The constants are collected through the meta-object, so a new
 * property joins the comparison without an edit here. The path cases open a request on a fresh
 * router and compare its location with the path worked out from the name alone. The script cases
 * build a throwaway source tree around one sample file and judge the script by its exit code and
 * output. They need ONDRIX_SOURCE_DIR in the environment and a bash to run.
 */
#include "support/test_registry.h"
#include "ff/nav/app_router.h"
#include "ff/nav/nav_request.h"
#include "ff/nav/route_names.h"
#include "ff/nav/route_table.h"

#include <QDir>
#include <QFile>
#include <QMetaProperty>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Every constant RouteNames offers, by its property name.
QHash<QString, QString> routeNameConstants()
{
    QHash<QString, QString> names;
    const QMetaObject &meta = RouteNames::staticMetaObject;
    // Starting at propertyOffset() leaves out the properties inherited from QObject; otherwise
    // objectName would be counted as a route.
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        names.insert(QString::fromLatin1(property.name()), property.read(&RouteNames::instance()).toString());
    }
    return names;
}

// Makes the parent folders first, because QFile::open() does not create them. A file already at
// the path is overwritten, and a short write counts as a failure.
bool writeTreeFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

} // namespace

class RouteNamesTest : public QObject {
    Q_OBJECT

private slots:
    // Has to be set before each case: QtTest forgets failOnWarning() patterns when a test function
    // ends.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    // The constants and the table are the same set: a route renamed or added
    // in the table without its constant (or the other way) fails here, not on
    // a page that silently stops matching its location.
    void everyRouteHasOneConstant()
    {
        const QHash<QString, QString> names = routeNameConstants();
        // Equal counts alone prove little: with three routes, constants reading A, A and B also
        // count three while route C has none. The duplicate check in the first loop and the walk
        // over the table in the second close that gap.
        QCOMPARE(names.size(), RouteTable::kRouteCount);
        QSet<QString> seen;
        for (auto it = names.cbegin(); it != names.cend(); ++it) {
            QVERIFY2(RouteTable::find(it.value()), qPrintable(it.key() + " names no route: " + it.value()));
            QVERIFY2(!seen.contains(it.value()), qPrintable(it.value() + " has two constants"));
            seen.insert(it.value());
        }
        for (const FFRoute *route : RouteTable::allRoutes())
            QVERIFY2(seen.contains(route->name), qPrintable(route->name + " has no constant"));
    }

    // What the router's location reads once the route's page is on top: a
    // branch root, the branch's child under it, a top-level page, the entry.
    void pathIsTheLocationOfTheRoute_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<NavRequest>("request");
        QTest::addColumn<QString>("path");

        QTest::newRow("branch root") << RouteNames::wallet() << NavRequest::wallet() << "/WalletScreen";
        // A child's path is its branch root's path followed by its own segment.
        QTest::newRow("the home branch's child") << RouteNames::moreListings() << NavRequest::moreListingsTitled("New")
                                                 << "/HomeScreen/MoreListingsScreen";
        // The request carries an argument, yet the location expected is the bare path with no
        // query.
        QTest::newRow("top-level page") << RouteNames::profile() << NavRequest::profile("ana") << "/ProfileScreen";
        QTest::newRow("full-window page") << RouteNames::nftVisualVideoPlayer()
                                          << NavRequest::visualVideo("https://cdn/v.mp4")
                                          << "/NFTVisualVideoPlayerScreen";
    }

    void pathIsTheLocationOfTheRoute()
    {
        QFETCH(QString, name);
        QFETCH(NavRequest, request);
        QFETCH(QString, path);
        // The path is held to the literal before the router is asked, so a mistake shared by
        // path() and location() still shows.
        QCOMPARE(RouteNames::path(name), path);
        AppRouter router;
        QVERIFY(router.go(request));
        QCOMPARE(router.location(), RouteNames::path(name));
        QVERIFY(router.shows(NavRequest::named(name)));
    }

    void pathOfNoRoute_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        // The entry is a real route whose path is "/"; names the table does not hold give an empty
        // string instead.
        QTest::newRow("the entry") << RouteNames::initialize() << "/";
        QTest::newRow("unknown") << "NoSuchScreen" << "";
        QTest::newRow("empty") << "" << "";
        // path() takes names only, so feeding its own result back in finds nothing.
        QTest::newRow("a path, not a name") << "/WalletScreen" << "";
    }

    void pathOfNoRoute()
    {
        QFETCH(QString, name);
        QFETCH(QString, path);
        QCOMPARE(RouteNames::path(name), path);
    }

    // Views read the same constants and paths.
    void viewsReadTheConstants()
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData("import QtQml\nimport Ondrix.Kit\nQtObject {\n"
                          "    property string name: RouteNames.viewDrop\n"
                          "    property string path: RouteNames.path(RouteNames.moreListings)\n"
                          "}",
                          QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("name").toString(), RouteNames::viewDrop());
        // Compared with the table's own fullPath() and not with RouteNames::path(), so the value
        // seen from QML is checked against a second source.
        QCOMPARE(object->property("path").toString(), RouteTable::fullPath(*RouteTable::find(RouteNames::moreListings())));
    }

    // The check CI runs: a route's name or path written outside the router
    // layer fails it; comments, view registrations, the router layer itself
    // and names that only begin like a route's do not.
    void checkRefusesRouteNamesOutsideTheRouter_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("refused");

        QTest::newRow("a page naming itself") << "app/pages/x/XWidget.qml"
                                              << QByteArray("Item {\n    readonly property string routeName: \"ProfileScreen\"\n}\n")
                                              << true;
        QTest::newRow("a location check in QML")
            << "app/pages/x/YWidget.qml" << QByteArray("Item { visible: location === '/WalletScreen' }\n") << true;
        QTest::newRow("a location check in C++")
            << "app/components/x/a.cpp" << QByteArray("bool a(const QString &l) { return l == QLatin1String(\"/HomeScreen\"); }\n")
            << true;
        QTest::newRow("a child's path") << "app/common/x/b.h"
                                        << QByteArray("auto p = QStringLiteral(\"/HomeScreen/MoreListingsScreen\");\n")
                                        << true;
        // The query after the path must not hide the route from the check.
        QTest::newRow("a location with its query") << "host/c.cpp"
                                                    << QByteArray("auto l = \"/ProfileScreen?profileKeyword=a\";\n") << true;
        // No route name stands in this text, since `name` is a variable; it is the call by name
        // that gets refused.
        QTest::newRow("navigation by name") << "app/pages/x/d.cpp"
                                            << QByteArray("void d(AppRouter *r) { r->pushNamed(name); }\n") << true;
        QTest::newRow("a comment") << "app/pages/x/e.cpp" << QByteArray("// opens \"ProfileScreen\" over the shell\n")
                                   << false;
        QTest::newRow("a view registration")
            << "app/pages/x/f.cpp" << QByteArray("views.registerView(QStringLiteral(\"ProfileScreen\"), type);\n") << false;
        QTest::newRow("inside the router layer")
            << "app/ff/nav/g.cpp" << QByteArray("auto n = QStringLiteral(\"ProfileScreen\");\n") << false;
        // Begins with "ProfileScreen" but goes on, so a match on the beginning of the string alone
        // would wrongly refuse it.
        QTest::newRow("a longer name") << "app/pages/x/h.cpp"
                                       << QByteArray("auto n = QStringLiteral(\"ProfileScreenWidget\");\n") << false;
        QTest::newRow("read from the router layer")
            << "app/pages/x/ZWidget.qml" << QByteArray("Item { readonly property string routeName: RouteNames.profile }\n")
            << false;
    }

    void checkRefusesRouteNamesOutsideTheRouter()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, text);
        QFETCH(bool, refused);

        const QString source = qEnvironmentVariable("ONDRIX_SOURCE_DIR");
        // A missing variable fails the row instead of skipping it, so a badly set up run cannot
        // pass unnoticed.
        QVERIFY(!source.isEmpty());
        // The tree is deleted when this goes out of scope, also when a failed check returns early.
        QTemporaryDir tree;
        QVERIFY(tree.isValid());
        // The check reads the route names where they are written.
        QVERIFY(QDir().mkpath(tree.filePath(QStringLiteral("app/ff/nav"))));
        QVERIFY(QDir().mkpath(tree.filePath(QStringLiteral("host"))));
        QVERIFY(QFile::copy(source + QStringLiteral("/app/ff/nav/route_names.cpp"),
                            tree.filePath(QStringLiteral("app/ff/nav/route_names.cpp"))));
        QVERIFY(writeTreeFile(tree.filePath(file), text));

        QProcess check;
        // Merged, so that readAll() below returns what the script wrote to either stream.
        check.setProcessChannelMode(QProcess::MergedChannels);
        check.start(QStringLiteral("bash"), {source + QStringLiteral("/scripts/check-nav-intents.sh"), tree.path()});
        // Also false when bash could not be started at all.
        QVERIFY(check.waitForFinished(60000));
        const QByteArray output = check.readAll();
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(check.exitStatus(), QProcess::NormalExit);
        QVERIFY2((check.exitCode() != 0) == refused, output.constData());
        // A non-zero exit alone could come from a script that broke, for example bash giving 127
        // for a missing command. Naming the sample file shows that the file was the reason.
        if (refused)
            QVERIFY2(output.contains(file.toUtf8()), output.constData());
    }
};

ONDRIX_TEST_MAIN(RouteNamesTest)
#include "tst_route_names.moc"
