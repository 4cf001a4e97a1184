/*
 * Pins down how navigation turns names and location texts into pages: the route table's shape, the
 * root stack, the shell's six branch stacks, the parsing of locations and the parameters a page
 * gets. Tests that need a router build their own, so stacks do not carry over. Navigation goes in
 * through the go, push, replace and pop calls, and the outcome is read from location(), the stack
 * models and the signals. Two tests touch shared objects, the view registry and the current
 * router, and undo that before they end. Parameter loading is tested on FFParameters alone, with
 * coroutine loaders that need a running event loop.
 */
#include "support/test_registry.h"
#include "common/notifiers/app_state.h"
#include "ff/frame_scheduler.h"
#include "ff/nav/app_router.h"
#include "ff/nav/nav.h"
#include "ff/nav/route_table.h"
#include "ff/nav/view_registry.h"

#include <QCoroTimer>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

// Lets a QVariant hold QueryParams, which the QTest data columns and QFETCH need.
Q_DECLARE_METATYPE(QueryParams)

namespace {

// A sample value of each kind the routes read.
QVariant sampleValue(ParamType type)
{
    // everyRouteByName sends these values as text and compares them with what the page gets back,
    // so each has the type that a route reads for its kind: a qint64 for Int, a QJsonValue for
    // JSON.
    switch (type) {
    case ParamType::Int:
        return QVariant::fromValue(qint64(42));
    case ParamType::Double:
        return 12.5;
    case ParamType::String:
        // Holds characters that mean something in a location (space, &, =, +, /, ?, #) and one
        // outside ASCII. If one went out unencoded, the text would be cut or split when the
        // location is read back.
        return QStringLiteral("v a&l=u+e/ü?#");
    case ParamType::Bool:
        return true;
    case ParamType::JSON:
        return QVariant::fromValue(QJsonValue(QJsonObject{{"id", 7}, {"name", "x & y"}}));
    default:
        // Other kinds have no sample. A route that starts to read one needs a case above.
        return QVariant();
    }
}

// Lists a stack from the bottom page to the top one. The shell counts as a single page here; the
// pages inside it are in the branch stacks.
QStringList stackNames(const RouteStackModel *model)
{
    QStringList names;
    for (const RoutePage &p : model->pages())
        names.append(p.kind == RoutePage::Kind::Shell ? QStringLiteral("<shell>") : p.routeName);
    return names;
}

// The reference leads to the page that topPage() found, so it is to be read before the router
// navigates again. There must be a page: the assertion is gone in release builds.
const RoutePage &top(const AppRouter &router)
{
    const RoutePage *page = router.topPage();
    Q_ASSERT(page);
    return *page;
}

} // namespace

class AppRouterTest : public QObject {
    Q_OBJECT
private slots:
    void tableShape()
    {
        // The 62 routes add up from 55 top-level ones, 6 branch roots and the one child below the
        // home root.
        QCOMPARE(RouteTable::kEntryCount, 56);
        QCOMPARE(RouteTable::topLevelRoutes().size(), 55);
        QCOMPARE(RouteTable::allRoutes().size(), 62);
        QCOMPARE(RouteTable::topLevelRoutes().at(0).name, QStringLiteral("_initialize"));
        QCOMPARE(RouteTable::topLevelRoutes().at(0).path, QStringLiteral("/"));
        QCOMPARE(RouteTable::topLevelRoutes().at(1).name, QStringLiteral("SplashScreen"));
        QCOMPARE(RouteTable::topLevelRoutes().at(54).name, QStringLiteral("SongMetadataScreen"));

        // The order matters: a root's position is its branch index, the number that goBranch and
        // branchStack take. Swapping two names would make the application open the wrong tab.
        const QStringList roots = {"HomeScreen",   "DiscoverScreen", "BottomNavLibraryScreen",
                                   "WalletScreen", "SettingsScreen", "FanmailChatHistoryScreen"};
        QCOMPARE(RouteTable::shellBranches().size(), 6);
        for (int i = 0; i < 6; ++i) {
            const ShellBranch &b = RouteTable::shellBranches().at(i);
            QCOMPARE(int(b.page), i);
            QCOMPARE(b.navigatorLabel, roots.at(i));
            QCOMPARE(b.root.name, roots.at(i));
            QCOMPARE(b.root.path, QLatin1Char('/') + roots.at(i));
            QCOMPARE(b.root.branchIndex, i);
            // Only branch 0 has a child route, MoreListingsScreen.
            QCOMPARE(b.root.routes.size(), i == 0 ? size_t(1) : size_t(0));
        }
        const FFRoute *more = RouteTable::find(QStringLiteral("MoreListingsScreen"));
        QVERIFY(more);
        // A child's own path has no leading slash; fullPath puts it behind its parent's path.
        QCOMPARE(more->path, QStringLiteral("MoreListingsScreen"));
        QCOMPARE(RouteTable::fullPath(*more), QStringLiteral("/HomeScreen/MoreListingsScreen"));
        QCOMPARE(navigationShellPagesText(NavigationShellPages::fanmail), QStringLiteral("NavigationShellPages.fanmail"));

        // Routes are looked up by name, so a name used twice would hide one of them.
        QSet<QString> names;
        for (const FFRoute *r : RouteTable::allRoutes()) {
            QVERIFY2(!names.contains(r->name), qPrintable(r->name));
            names.insert(r->name);
            QVERIFY(r->pageName.endsWith(QStringLiteral("Widget")));
            // This holds as long as no screen has registered a view of its own, so a test that
            // registers one has to take it out again.
            QCOMPARE(AppRouter::pageView(r->name), RouteTable::kPlaceholderView);
            QVERIFY(r->asyncParams.isEmpty());
            // Top-level paths are a slash and the name. The exception is _initialize, whose path
            // is "/"; the routes inside a branch are checked above.
            if (r->branchIndex < 0 && r->name != QStringLiteral("_initialize"))
                QCOMPARE(r->path, QLatin1Char('/') + r->name);
        }
        // Two routes lead to the same splash page: "/" and "/SplashScreen".
        QCOMPARE(RouteTable::find(QStringLiteral("_initialize"))->pageName, QStringLiteral("SplashScreenWidget"));
        QCOMPARE(RouteTable::find(QStringLiteral("SplashScreen"))->pageName, QStringLiteral("SplashScreenWidget"));
    }

    void startsOnSplashScreen()
    {
        AppRouter router;
        // A new router stands on "/SplashScreen" and not on "/", although both show the splash
        // page.
        QCOMPARE(router.location(), QStringLiteral("/SplashScreen"));
        QCOMPARE(stackNames(router.rootStack()), QStringList{"SplashScreen"});
        QVERIFY(!router.canPop());
        QVERIFY(!router.shellActive());
        QVERIFY(!router.shellBuilt());
        // The branch stacks exist before the shell is built and may be asked for; they are just
        // empty.
        for (int i = 0; i < 6; ++i)
            QCOMPARE(router.branchStack(i)->count(), 0);
        QCOMPARE(GoRouterLocation::location(&router), QStringLiteral("/SplashScreen"));
        // Without a router the location reads as the root path.
        QCOMPARE(GoRouterLocation::location(nullptr), QStringLiteral("/"));
    }

    // Every route by name, with a value for each of its parameters: the
    // location and what the page is given.
    void everyRouteByName_data()
    {
        // Each of the 62 routes gives two rows, one for go and one for push, so 124 in all. A new
        // route in the table is covered without a change here.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("push");
        for (const FFRoute *r : RouteTable::allRoutes()) {
            QTest::addRow("go %s", qPrintable(r->name)) << r->name << false;
            QTest::addRow("push %s", qPrintable(r->name)) << r->name << true;
        }
    }
    void everyRouteByName()
    {
        QFETCH(QString, name);
        QFETCH(bool, push);
        // The lookup must succeed, as the result is dereferenced at once. It does, because the
        // names come from the table itself.
        const FFRoute &route = *RouteTable::find(name);

        // Parameters travel as text, so each sample is serialized by its kind just as a caller
        // would do it.
        NullableParams params;
        for (const RouteParam &p : route.params)
            params.append({p.name, serializeParam(sampleValue(p.type), p.type)});
        const QueryParams query = NavParamExtensions::withoutNulls(params);
        // withoutNulls drops parameters that have no text. Equal sizes show that no sample was
        // lost on the way.
        QCOMPARE(query.size(), route.params.size());

        AppRouter router;
        // Starting in the shell makes go and push tell apart: go to a top-level page removes the
        // shell, push leaves it below.
        router.goNamed(QStringLiteral("HomeScreen"));
        QVERIFY(push ? router.pushNamed(name, query) : router.goNamed(name, query));

        const QString path = RouteTable::fullPath(route);
        QCOMPARE(router.location(), path);
        // location() is the path alone, while currentLocation() has the query behind it.
        QCOMPARE(router.currentLocation(), AppRouter::locationText(path, query));
        QCOMPARE(top(router).routeName, name);
        QCOMPARE(top(router).pageName, route.pageName);
        // A top-level page pushed over the shell leaves the shell below it.
        QCOMPARE(router.shellActive(), push || RouteTable::isShellRoute(route));
        // Pushing ProfileScreen gives 2, the shell and the page. Going to it gives 1, as the shell
        // is dropped. Pushing SettingsScreen also gives 1, since a branch route lands inside the
        // shell's own stack.
        QCOMPARE(router.rootStack()->count(), push && !RouteTable::isShellRoute(route) ? 2 : 1);
        if (RouteTable::isShellRoute(route))
            QCOMPARE(router.currentBranchIndex(), route.branchIndex);

        // The location reads back as the same route and parameters.
        const ParsedLocation parsed = AppRouter::parseLocation(router.currentLocation());
        // Compares addresses: parsing must lead to the table's own entry, not to an equal one.
        QCOMPARE(parsed.route, &route);
        QCOMPARE(parsed.path, path);
        QCOMPARE(parsed.queryParameters, query);

        // The page gets each parameter as the value it was sent as.
        const QVariantMap page = route.buildPage(*top(router).parameters);
        for (const RouteParam &p : route.params) {
            // The route knows such a parameter and accepts it in the location, but does not hand
            // it to the page.
            if (p.use == ParamUse::NotPassed) {
                QVERIFY(!page.contains(p.name));
                continue;
            }
            QVERIFY2(page.contains(p.name), qPrintable(p.name));
            QCOMPARE(page.value(p.name), sampleValue(p.type));
        }
        // The check above finds missing parameters. Comparing the sizes also rules out extra ones.
        QCOMPARE(page.size(), std::count_if(route.params.begin(), route.params.end(),
                                            [](const RouteParam &p) { return p.use != ParamUse::NotPassed; }));

        // The placeholder shows the route and the values as text.
        const QVariantMap shown = top(router).properties;
        QCOMPARE(shown.value("routeName").toString(), name);
        QCOMPARE(shown.value("pageName").toString(), route.pageName);
        // The list for the placeholder has one entry for each value that the page is given.
        QCOMPARE(shown.value("parameters").toList().size(), page.size());
    }

    void pageDefaults_data()
    {
        // An expected value that is a plain QVariant() means that the page must not get the
        // parameter at all. A flag with false expected is different: there the route itself fills
        // in a value.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QueryParams>("query");
        QTest::addColumn<QString>("param");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("settings flag absent") << "SettingsScreen" << QueryParams{} << "showBuySellDropup"
                                              << QVariant(false);
        QTest::newRow("settings flag true") << "SettingsScreen" << QueryParams{{"showBuySellDropup", "true"}}
                                            << "showBuySellDropup" << QVariant(true);
        // Only the exact text "true" turns the flag on; "True" counts as false.
        QTest::newRow("settings flag other text") << "SettingsScreen" << QueryParams{{"showBuySellDropup", "True"}}
                                                  << "showBuySellDropup" << QVariant(false);
        QTest::newRow("drops view absent") << "OwnedDropsCollectiblesScreen" << QueryParams{{"pageTitle", "Drops"}}
                                           << "isDropsView" << QVariant(false);
        QTest::newRow("plim amount") << "BuyTokenScreen"
                                     << QueryParams{{"selectedPlatform", "banxa"}, {"defaultPLIMToBuy", "12.5"}}
                                     << "defaultPLIMToBuy" << QVariant(12.5);
        QTest::newRow("plim amount absent") << "BuyTokenScreen" << QueryParams{{"selectedPlatform", "banxa"}}
                                            << "defaultPLIMToBuy" << QVariant();
        QTest::newRow("optional keyword absent") << "ProfileScreen" << QueryParams{} << "profileKeyword" << QVariant();
        // This flag is read as JSON, so the text true arrives as a QJsonValue and not as a bool.
        QTest::newRow("play queue flag") << "PlayQueueScreen" << QueryParams{{"showAppBar", "true"}} << "showAppBar"
                                         << QVariant::fromValue(QJsonValue(true));
        // "3.0" is not taken as the integer 3. The value is dropped, so the page sees no
        // playlistId.
        QTest::newRow("int not integer") << "PlaylistViewScreen" << QueryParams{{"playlistId", "3.0"}}
                                         << "playlistId" << QVariant();
        QTest::newRow("section title") << "MoreListingsScreen" << QueryParams{{"sectionTitle", "New Releases"}}
                                       << "sectionTitle" << QVariant(QStringLiteral("New Releases"));
    }
    void pageDefaults()
    {
        QFETCH(QString, name);
        QFETCH(QueryParams, query);
        QFETCH(QString, param);
        QFETCH(QVariant, expected);
        AppRouter router;
        // A push goes through even when parameters are missing; absence shows only in the built
        // page.
        QVERIFY(router.pushNamed(name, query));
        const QVariantMap page = top(router).route->buildPage(*top(router).parameters);
        // An absent value is left out, so a page's typed property keeps its default.
        QCOMPARE(page.contains(param), expected.isValid());
        // value() of a missing key is an invalid QVariant, so this line also fits the rows that
        // expect nothing.
        QCOMPARE(page.value(param), expected);
        if (name == QStringLiteral("SettingsScreen") || name == QStringLiteral("SwapTokensScreen"))
            QVERIFY(!page.contains(QStringLiteral("profileJSON")));
    }

    void safePop()
    {
        AppRouter router;
        // Nothing below the first page: to "/", the splash screen.
        router.safePop();
        // The last page cannot be popped, so safePop goes to "/" instead. The start page was
        // "/SplashScreen", so the path and the route name change although the same splash page is
        // shown.
        QCOMPARE(router.location(), QStringLiteral("/"));
        QCOMPARE(top(router).routeName, QStringLiteral("_initialize"));
        QCOMPARE(top(router).pageName, QStringLiteral("SplashScreenWidget"));
        QCOMPARE(router.rootStack()->count(), 1);

        // A pushed page returns to the page below.
        router.goNamed(QStringLiteral("WelcomeScreen"));
        router.pushNamed(QStringLiteral("SignInScreen"));
        QVERIFY(router.canPop());
        // The static helper takes the router as a pointer and must do the same as the member
        // function.
        NavigationExtensions::safePop(&router);
        QCOMPARE(router.location(), QStringLiteral("/WelcomeScreen"));

        // Over the shell: back to the branch page.
        router.goNamed(QStringLiteral("HomeScreen"));
        // ProfileScreen is a top-level route and lies over the shell, so one pop uncovers the
        // branch page again.
        router.pushNamed(QStringLiteral("ProfileScreen"), {{"profileKeyword", "kw"}});
        QCOMPARE(router.location(), QStringLiteral("/ProfileScreen"));
        router.safePop();
        QCOMPARE(router.location(), QStringLiteral("/HomeScreen"));

        // Inside a branch: back to its root page.
        router.pushNamed(QStringLiteral("MoreListingsScreen"), {{"sectionTitle", "Top"}});
        QCOMPARE(router.location(), QStringLiteral("/HomeScreen/MoreListingsScreen"));
        router.safePop();
        QCOMPARE(router.location(), QStringLiteral("/HomeScreen"));
        // Only the child page went; the branch keeps its root page.
        QCOMPARE(router.branchStack(0)->count(), 1);

        // A branch's first page with nothing below the shell: to "/".
        QVERIFY(!router.canPop());
        // The branch has only its root and the shell has nothing below it, so this is the same
        // case as the first page of all.
        router.safePop();
        QCOMPARE(router.location(), QStringLiteral("/"));
        QVERIFY(!router.shellActive());
        // Going to "/" drops the shell and empties its branches with it.
        QCOMPARE(router.branchStack(0)->count(), 0);

        // The shell pushed over a page pops as a whole.
        router.pushNamed(QStringLiteral("WalletScreen"));
        // The shell was pushed, so _initialize stays below it and canPop() is true, even though
        // the wallet branch holds a single page.
        QCOMPARE(stackNames(router.rootStack()), (QStringList{"_initialize", "<shell>"}));
        QVERIFY(router.canPop());
        // One pop takes the whole shell away, not just the branch's root page.
        router.safePop();
        QCOMPARE(router.location(), QStringLiteral("/"));
        QVERIFY(!router.shellActive());
    }

    void branchesKeepTheirStacks()
    {
        AppRouter router;
        // The spies are set up before the first navigation, or the first build of the shell would
        // go uncounted.
        QSignalSpy built(&router, &AppRouter::navigationShellBuilt);
        QSignalSpy branchChanged(&router, &AppRouter::currentBranchIndexChanged);
        QSignalSpy shellIndexChanged(router.navigationShell(), &StatefulNavigationShell::currentIndexChanged);

        router.goNamed(QStringLiteral("HomeScreen"));
        QCOMPARE(built.count(), 1);
        // The signal carries the shell handle, the same object that navigationShell() returns.
        QCOMPARE(built.at(0).at(0).value<StatefulNavigationShell *>(), router.navigationShell());
        router.pushNamed(QStringLiteral("MoreListingsScreen"), {{"sectionTitle", "Top"}});
        QCOMPARE(stackNames(router.branchStack(0)), (QStringList{"HomeScreen", "MoreListingsScreen"}));

        router.goBranch(1);
        QCOMPARE(router.location(), QStringLiteral("/DiscoverScreen"));
        QCOMPARE(router.currentBranchIndex(), 1);
        QCOMPARE(router.navigationShell()->currentIndex(), 1);
        // The push within branch 0 did not touch the index. Only the change from 0 to 1 is
        // signalled, once by the router and once by the shell handle.
        QCOMPARE(branchChanged.count(), 1);
        QCOMPARE(shellIndexChanged.count(), 1);

        // A page over the shell goes when a branch is chosen.
        router.pushNamed(QStringLiteral("ProfileScreen"), {{"profileKeyword", "kw"}});
        QCOMPARE(router.location(), QStringLiteral("/ProfileScreen"));
        router.goBranch(0);
        QCOMPARE(stackNames(router.rootStack()), QStringList{"<shell>"});
        QCOMPARE(router.location(), QStringLiteral("/HomeScreen/MoreListingsScreen"));
        // Branch 0 kept MoreListingsScreen over its root while branch 1 was shown.
        QCOMPARE(router.branchStack(0)->count(), 2);
        QCOMPARE(router.branchStack(1)->count(), 1);
        // Branch 4 has not been visited, and a branch gets its root page only on its first visit.
        QCOMPARE(router.branchStack(4)->count(), 0);

        // Chosen again with its initial location: back to the first page.
        const int discoverKey = router.branchStack(1)->pages().at(0).key;
        // The second argument asks for the branch's initial location, which drops the pages above
        // its root.
        router.goBranch(0, true);
        QCOMPARE(stackNames(router.branchStack(0)), QStringList{"HomeScreen"});
        // A page keeps its key as long as it lives. The same key shows that resetting branch 0 did
        // not rebuild the page of branch 1.
        QCOMPARE(router.branchStack(1)->pages().at(0).key, discoverKey);

        // The way the application state switches branches: through the
        // shell handle's property and method.
        QObject *shell = router.navigationShell();
        // Called by name as the caller knows only a QObject. goBranch must stay invokable with
        // these argument types, and currentIndex must stay a property.
        QVERIFY(QMetaObject::invokeMethod(shell, "goBranch", Q_ARG(int, 3), Q_ARG(bool, false)));
        QCOMPARE(shell->property("currentIndex").toInt(), 3);
        QCOMPARE(router.location(), QStringLiteral("/WalletScreen"));
        // Four branches have been opened by now, yet the shell was built only once.
        QCOMPARE(built.count(), 1);

        // Going to a branch route by name keeps the other branches.
        router.goNamed(QStringLiteral("SettingsScreen"), {{"showBuySellDropup", "true"}});
        QCOMPARE(router.currentBranchIndex(), 4);
        // The page in branch 1 is still the old one, although goNamed and not goBranch made the
        // switch.
        QCOMPARE(router.branchStack(1)->pages().at(0).key, discoverKey);
        QCOMPARE(router.currentLocation(), QStringLiteral("/SettingsScreen?showBuySellDropup=true"));

        // Leaving the shell for a top-level location drops every branch.
        router.goNamed(QStringLiteral("WelcomeScreen"));
        QVERIFY(!router.shellActive());
        // shellBuilt() tells that a shell has been built at some time, not that it is on the
        // stack; shellActive() tells that.
        QVERIFY(router.shellBuilt());
        for (int i = 0; i < 6; ++i)
            QCOMPARE(router.branchStack(i)->count(), 0);
        router.goBranch(2);
        // Choosing a branch without a shell on the stack builds one anew, so the signal comes a
        // second time.
        QCOMPARE(built.count(), 2);
        QCOMPARE(router.location(), QStringLiteral("/BottomNavLibraryScreen"));
        // The old stacks do not come back: the new shell holds only the branch that was chosen.
        QCOMPARE(router.branchStack(0)->count(), 0);
    }

    void pushingBranchRoutes()
    {
        AppRouter router;
        router.goNamed(QStringLiteral("DiscoverScreen"));
        router.pushNamed(QStringLiteral("ProfileScreen"), {{"profileKeyword", "kw"}});
        router.pushNamed(QStringLiteral("GalleryScreen"));
        // A branch route pushed over top-level pages shows in its branch.
        router.pushNamed(QStringLiteral("SettingsScreen"), {{"showBuySellDropup", "true"}});
        // ProfileScreen and GalleryScreen lay over the shell and would hide the branch, so the
        // push removes them.
        QCOMPARE(stackNames(router.rootStack()), QStringList{"<shell>"});
        QCOMPARE(router.currentBranchIndex(), 4);
        QCOMPARE(router.currentLocation(), QStringLiteral("/SettingsScreen?showBuySellDropup=true"));
        // Again on the same branch: a new page with the new values.
        router.pushNamed(QStringLiteral("SettingsScreen"), {{"showBuySellDropup", "false"}});
        // The values differ, true and then false, so the second push adds a page on top of the
        // first.
        QCOMPARE(stackNames(router.branchStack(4)), (QStringList{"SettingsScreen", "SettingsScreen"}));
        // The child route lands in the home branch over its root.
        router.pushNamed(QStringLiteral("MoreListingsScreen"), {{"sectionTitle", "Top"}});
        // MoreListingsScreen belongs to branch 0, so the push also switches there from branch 4.
        QCOMPARE(router.currentBranchIndex(), 0);
        QCOMPARE(stackNames(router.branchStack(0)), (QStringList{"HomeScreen", "MoreListingsScreen"}));
        // The branch left first keeps its page through both switches.
        QCOMPARE(stackNames(router.branchStack(1)), QStringList{"DiscoverScreen"});
    }

    // A page pushed again while it is on top with the same parameters stays
    // one page; other parameters, or another page between, stack as before.
    void samePageNotStackedOnItself_data()
    {
        // addedPages counts both pushes together. For SettingsScreen with the same values the
        // first push adds its branch's root and the second adds nothing, which makes 1; with other
        // values the second adds one more, which makes 2.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QueryParams>("first");
        QTest::addColumn<QueryParams>("second");
        QTest::addColumn<int>("addedPages");
        const QueryParams none;
        QTest::newRow("branch page, same values") << "SettingsScreen" << none << none << 1;
        QTest::newRow("branch page, other values")
            << "SettingsScreen" << none << QueryParams{{"showBuySellDropup", "true"}} << 2;
        QTest::newRow("top-level page, same values")
            << "ProfileScreen" << QueryParams{{"profileKeyword", "kw"}} << QueryParams{{"profileKeyword", "kw"}} << 1;
        QTest::newRow("top-level page, other values")
            << "ProfileScreen" << QueryParams{{"profileKeyword", "kw"}} << QueryParams{{"profileKeyword", "other"}} << 2;
    }
    void samePageNotStackedOnItself()
    {
        QFETCH(QString, name);
        QFETCH(QueryParams, first);
        QFETCH(QueryParams, second);
        QFETCH(int, addedPages);
        AppRouter router;
        router.goNamed(QStringLiteral("HomeScreen"));
        // Counts the root stack and the branches together, because a page may land in either,
        // depending on its route. On HomeScreen that is 1 for the shell and 1 for the branch root,
        // so 2 before the pushes.
        const auto pages = [&router] {
            int n = router.rootStack()->count();
            for (int b = 0; b < RouteTable::kBranchCount; ++b)
                n += router.branchStack(b)->count();
            return n;
        };
        const int before = pages();
        QVERIFY(router.pushNamed(name, first));
        // A push that adds nothing still reports success.
        QVERIFY(router.pushNamed(name, second));
        QCOMPARE(pages() - before, addedPages);
        // The values of the second push are the ones shown, whether or not a page was added for
        // them.
        QCOMPARE(router.currentLocation(), AppRouter::locationText(QLatin1Char('/') + name, second));
    }

    void replacing()
    {
        AppRouter router;
        router.goNamed(QStringLiteral("HomeScreen"));
        router.pushNamed(QStringLiteral("ProfileScreen"), {{"profileKeyword", "one"}});
        QVERIFY(router.replaceNamed(QStringLiteral("ProfileScreen"), {{"profileKeyword", "two"}}));
        // Replacing swaps only the top page: the shell below stays and no second ProfileScreen is
        // stacked.
        QCOMPARE(stackNames(router.rootStack()), (QStringList{"<shell>", "ProfileScreen"}));
        QCOMPARE(router.currentLocation(), QStringLiteral("/ProfileScreen?profileKeyword=two"));

        // The only page of a branch is replaced in place.
        router.goBranch(4);
        // The branch has a single page, and it must not be empty in between or fall back to "/".
        QVERIFY(router.replaceNamed(QStringLiteral("SettingsScreen"), {{"showBuySellDropup", "true"}}));
        QCOMPARE(stackNames(router.branchStack(4)), QStringList{"SettingsScreen"});
        QCOMPARE(router.currentLocation(), QStringLiteral("/SettingsScreen?showBuySellDropup=true"));

        // The only page of all.
        router.goNamed(QStringLiteral("SplashScreen"));
        // The same rule for the root stack: the only page makes way for the new one, so a later
        // pop cannot return to the splash screen.
        QVERIFY(router.pushReplacementNamed(QStringLiteral("WelcomeScreen")));
        QCOMPARE(stackNames(router.rootStack()), QStringList{"WelcomeScreen"});
    }

    void unknownLocationsShowTheErrorPage_data()
    {
        // The second column is the path that the router reports for the bad location: the query is
        // gone, the rest is kept as written.
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("path");
        QTest::newRow("mistyped") << "/NoSuchScreen?x=1" << "/NoSuchScreen";
        // A child route is reached only through its parent's path, here
        // /HomeScreen/MoreListingsScreen.
        QTest::newRow("child without parent") << "/MoreListingsScreen" << "/MoreListingsScreen";
        // Paths are matched with regard to case.
        QTest::newRow("other case") << "/profilescreen" << "/profilescreen";
        QTest::newRow("deeper") << "/ProfileScreen/extra" << "/ProfileScreen/extra";
        QTest::newRow("no leading slash") << "ProfileScreen" << "ProfileScreen";
    }
    void unknownLocationsShowTheErrorPage()
    {
        QFETCH(QString, location);
        QFETCH(QString, path);
        AppRouter router;
        router.goNamed(QStringLiteral("HomeScreen"));
        // An unknown location is not refused as an unknown name is: the router goes there and
        // shows an error page.
        router.go(location);
        QCOMPARE(router.location(), path);
        QCOMPARE(top(router).kind, RoutePage::Kind::Error);
        // The error page borrows the splash screen's page and view; its kind is what sets it
        // apart.
        QCOMPARE(top(router).pageName, QStringLiteral("SplashScreenWidget"));
        QCOMPARE(top(router).view, AppRouter::pageView(QStringLiteral("SplashScreen")));
        // Going to an unknown location leaves the shell, just as going to a top-level page does.
        QVERIFY(!router.shellActive());
        QCOMPARE(router.rootStack()->get(0).value("isErrorPage").toBool(), true);

        // Pushed, it lies over the page it came from.
        router.goNamed(QStringLiteral("WelcomeScreen"));
        router.push(location);
        QCOMPARE(router.rootStack()->count(), 2);
        // Once pushed, the error page is popped like any other page.
        router.safePop();
        QCOMPARE(router.location(), QStringLiteral("/WelcomeScreen"));
    }

    void unknownNamesChangeNothing()
    {
        AppRouter router;
        QSignalSpy changed(&router, &AppRouter::navigationChanged);
        // One expected warning for each of the three calls below. QtTest also fails the test if an
        // expected message does not come.
        for (int i = 0; i < 3; ++i)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No route named NoSuchScreen")));
        QVERIFY(!router.goNamed(QStringLiteral("NoSuchScreen")));
        QVERIFY(!router.pushNamed(QStringLiteral("NoSuchScreen")));
        QVERIFY(!router.replaceNamed(QStringLiteral("NoSuchScreen")));
        // Each call returns false without a change signal, so nothing that listens is refreshed
        // for a failed call.
        QCOMPARE(changed.count(), 0);
        QCOMPARE(router.location(), QStringLiteral("/SplashScreen"));
    }

    void locationsByText()
    {
        AppRouter router;
        router.go(QStringLiteral("/"));
        QCOMPARE(top(router).routeName, QStringLiteral("_initialize"));
        // Going to a child's location also places its parent below it, so the branch holds two
        // pages after one call. The %20 in the value is read as a space.
        router.go(QStringLiteral("/HomeScreen/MoreListingsScreen?sectionTitle=New%20Releases"));
        QCOMPARE(router.currentBranchIndex(), 0);
        QCOMPARE(stackNames(router.branchStack(0)), (QStringList{"HomeScreen", "MoreListingsScreen"}));
        QCOMPARE(top(router).parameters->getParam(QStringLiteral("sectionTitle"), ParamType::String).toString(),
                 QStringLiteral("New Releases"));
        router.push(QStringLiteral("/ProfileScreen?profileKeyword=abc"));
        QCOMPARE(router.location(), QStringLiteral("/ProfileScreen"));
        QCOMPARE(router.currentLocation(), QStringLiteral("/ProfileScreen?profileKeyword=abc"));
    }

    void parsingLocations_data()
    {
        // An empty route name stands for a location without a match. The path and query are then
        // still expected to be read.
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QueryParams>("query");
        QTest::newRow("with parameter") << "/ProfileScreen?profileKeyword=abc" << "ProfileScreen" << "/ProfileScreen"
                                        << QueryParams{{"profileKeyword", "abc"}};
        QTest::newRow("root") << "/" << "_initialize" << "/" << QueryParams{};
        // An empty text is read as the root path "/".
        QTest::newRow("empty") << "" << "_initialize" << "/" << QueryParams{};
        QTest::newRow("child") << "/HomeScreen/MoreListingsScreen?sectionTitle=New%20Releases"
                               << "MoreListingsScreen" << "/HomeScreen/MoreListingsScreen"
                               << QueryParams{{"sectionTitle", "New Releases"}};
        // A bare + means a space, so a+b gives "a b"; a real plus has to be written %2B.
        QTest::newRow("plus and encoded plus") << "/WebViewScreen?title=a+b&url=x%2By" << "WebViewScreen"
                                               << "/WebViewScreen" << QueryParams{{"title", "a b"}, {"url", "x+y"}};
        // The slash at the end is dropped, so both spellings lead to the same path.
        QTest::newRow("trailing slash") << "/WalletScreen/" << "WalletScreen" << "/WalletScreen" << QueryParams{};
        // The part from # on is left out and does not become part of the value 1.
        QTest::newRow("fragment") << "/WalletScreen?a=1#top" << "WalletScreen" << "/WalletScreen"
                                  << QueryParams{{"a", "1"}};
        // The last value of a repeated name wins: k is 1 first and 3 in the end.
        QTest::newRow("repeated name") << "/ProfileScreen?k=1&x=2&k=3" << "ProfileScreen" << "/ProfileScreen"
                                       << QueryParams{{"k", "3"}, {"x", "2"}};
        // A name without = gets an empty value, and the empty piece between the two & signs adds
        // no parameter.
        QTest::newRow("name without value") << "/ProfileScreen?flag&&b=" << "ProfileScreen" << "/ProfileScreen"
                                            << QueryParams{{"flag", ""}, {"b", ""}};
        // The text is split before it is decoded, so %26 and %3D stay inside the value and do not
        // start a new parameter.
        QTest::newRow("encoded text") << "/ProfileScreen?profileJSON=%7B%22a%22%3A%22%C3%BC%26%3D%22%7D"
                                      << "ProfileScreen" << "/ProfileScreen"
                                      << QueryParams{{"profileJSON", "{\"a\":\"ü&=\"}"}};
        // The query is read even without a matching route.
        QTest::newRow("no match") << "/Nowhere?a=1" << "" << "/Nowhere" << QueryParams{{"a", "1"}};
    }
    void parsingLocations()
    {
        QFETCH(QString, location);
        QFETCH(QString, route);
        QFETCH(QString, path);
        QFETCH(QueryParams, query);
        // Parsing needs no router: it depends on the text and the route table alone.
        const ParsedLocation parsed = AppRouter::parseLocation(location);
        QCOMPARE(parsed.routeName(), route);
        QCOMPARE(parsed.isMatch(), !route.isEmpty());
        QCOMPARE(parsed.path, path);
        QCOMPARE(parsed.queryParameters, query);
        // Written again, the location reads back the same.
        const ParsedLocation again = AppRouter::parseLocation(AppRouter::locationText(parsed.path, query));
        // Compared with the expected query, so writing and reading together must not change a
        // value, such as the plus in x+y or an empty text.
        QCOMPARE(again.queryParameters, query);
        QCOMPARE(again.path, path);
    }

    void locationSignals()
    {
        AppRouter router;
        // Both spies start after the router is built, so the opening page is not among the counts.
        QSignalSpy location(&router, &AppRouter::locationChanged);
        QSignalSpy changed(&router, &AppRouter::navigationChanged);
        router.pushNamed(QStringLiteral("ProfileScreen"), {{"profileKeyword", "a"}});
        QCOMPARE(location.count(), 1);
        QCOMPARE(location.at(0).at(0).toString(), QStringLiteral("/ProfileScreen"));
        // Same path, other parameters: the location text stays.
        router.pushNamed(QStringLiteral("ProfileScreen"), {{"profileKeyword", "b"}});
        QCOMPARE(location.count(), 1);
        // navigationChanged comes for both pushes, locationChanged only when the path differs.
        QCOMPARE(changed.count(), 2);
        router.pop();
        router.pop();
        // The first pop goes from one ProfileScreen to the other and the path stays. The second
        // reaches /SplashScreen, so one more location signal makes 2.
        QCOMPARE(location.count(), 2);
        QCOMPARE(router.location(), QStringLiteral("/SplashScreen"));
        // A pop with nothing below changes nothing.
        router.pop();
        // Two pushes and two pops that did something give 4; the third pop adds none.
        QCOMPARE(changed.count(), 4);
    }

    void stackModelRows()
    {
        AppRouter router;
        RouteStackModel *root = router.rootStack();
        QSignalSpy inserted(root, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(root, &QAbstractItemModel::rowsRemoved);
        // The key identifies a page across changes of the stack, so comparing it later shows
        // whether the page was kept.
        const int splashKey = root->pages().at(0).key;
        router.pushNamed(QStringLiteral("ViewDropScreen"), {{"dropSlug", "drop-one"}, {"dropCreatorProfileKeyword", "kw"}});
        QCOMPARE(inserted.count(), 1);
        // Argument 1 of rowsInserted is the first new row: the page goes in at index 1, above the
        // splash screen at 0.
        QCOMPARE(inserted.at(0).at(1).toInt(), 1);
        // A push only adds a row. Removing and inserting rows again would make a view rebuild the
        // pages that stay.
        QCOMPARE(removed.count(), 0);
        QCOMPARE(root->pages().at(0).key, splashKey);

        const QVariantMap row = root->get(1);
        QCOMPARE(row.value("routeName").toString(), QStringLiteral("ViewDropScreen"));
        QCOMPARE(row.value("path").toString(), QStringLiteral("/ViewDropScreen"));
        // The parameters stand as they were given and are not sorted by name.
        QCOMPARE(row.value("location").toString(),
                 QStringLiteral("/ViewDropScreen?dropSlug=drop-one&dropCreatorProfileKeyword=kw"));
        QCOMPARE(row.value("pageName").toString(), QStringLiteral("ViewDropScreenWidget"));
        QCOMPARE(row.value("view").toString(), RouteTable::kPlaceholderView);
        QVERIFY(row.value("isPlaceholder").toBool());
        QVERIFY(!row.value("isShell").toBool());
        // A placeholder gets its values as a list of name and value pairs for showing them, not as
        // properties of their own.
        const QVariantList shown = row.value("pageProperties").toMap().value("parameters").toList();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.at(0).toMap().value("name").toString(), QStringLiteral("dropSlug"));
        QCOMPARE(shown.at(0).toMap().value("value").toString(), QStringLiteral("drop-one"));
        QCOMPARE(row.value("queryParameters").toList().size(), 2);

        router.pop();
        // A pop takes out just the one row on top.
        QCOMPARE(removed.count(), 1);
        QCOMPARE(root->count(), 1);
    }

    void ownPageComponents()
    {
        AppRouter router;
        // From here on the route has a view of its own, under the name that pageView looks up. The
        // registry is shared by the whole process.
        ViewRegistry::instance().registerView(QStringLiteral("ProfileScreen"), QStringLiteral("ProfileScreenWidget"),
                                              QmlModule::kKit);
        // A failed check returns from the function at once. The guard takes the view out on that
        // way too, or tableShape and stackModelRows, which expect placeholders, would depend on
        // the order of the tests.
        auto unregister = qScopeGuard([] { ViewRegistry::instance().unregisterView(QStringLiteral("ProfileScreen")); });
        router.pushNamed(QStringLiteral("ProfileScreen"), {{"profileKeyword", "kw"}});
        QCOMPARE(top(router).view, QStringLiteral("ProfileScreen"));
        QVERIFY(!top(router).isPlaceholder());
        // A screen's own page gets the built parameters as its properties.
        QCOMPARE(top(router).properties.value("profileKeyword").toString(), QStringLiteral("kw"));
        // An absent one is left out: the page's typed property keeps its default.
        QVERIFY(!top(router).properties.contains(QStringLiteral("profileJSON")));
    }

    void extraMapWinsOverQuery()
    {
        const QJsonObject profile{{"keyword", "fromExtra"}};
        // The three parts are the path parameters, the query and the extra map. profileKeyword is
        // in all three and entityId in the last two, so the result shows which part wins.
        FFParameters params(RouterMatchState{{{"profileKeyword", "fromPath"}},
                                             {{"profileKeyword", "fromQuery"}, {"entityId", "5"}},
                                             {{"profileKeyword", QStringLiteral("fromExtra")},
                                              {"profileJSON", QVariant::fromValue(profile)},
                                              {"entityId", QStringLiteral("6")}}});
        QCOMPARE(params.getParam(QStringLiteral("profileKeyword"), ParamType::String).toString(),
                 QStringLiteral("fromExtra"));
        // Text from the extra map is converted by its kind; other values stay as they are.
        QCOMPARE(params.getParam(QStringLiteral("entityId"), ParamType::Int), QVariant::fromValue(qint64(6)));
        // The object was not text, so it comes back as the QJsonObject it was put in as.
        QCOMPARE(params.getParam(QStringLiteral("profileJSON"), ParamType::JSON).value<QJsonObject>(), profile);
        // A name found in none of the parts gives an invalid value, not an empty text.
        QVERIFY(!params.getParam(QStringLiteral("missing"), ParamType::String).isValid());
        QVERIFY(!params.isEmpty());

        QVERIFY(FFParameters(RouterMatchState{}).isEmpty());
        // The transition info travels in the extra map but is not a page parameter, so on its own
        // it leaves the parameters empty.
        QVERIFY(FFParameters(RouterMatchState{{}, {}, {{kTransitionInfoKey, QVariant::fromValue(TransitionInfo{})}}})
                    .isEmpty());
        // One query value beside it is enough to make them count as not empty.
        QVERIFY(!FFParameters(RouterMatchState{{}, {{"a", "1"}}, {{kTransitionInfoKey, QVariant::fromValue(TransitionInfo{})}}})
                     .isEmpty());

        // Through the router: an extra map reaches the page unchanged.
        AppRouter router;
        // The third argument is the extra map. The object in it is handed over as it is and does
        // not pass through text.
        router.pushNamed(QStringLiteral("ProfileScreen"), {{"profileKeyword", "q"}},
                         {{"profileJSON", QVariant::fromValue(profile)}});
        const QVariantMap page = top(router).route->buildPage(*top(router).parameters);
        QCOMPARE(page.value("profileJSON").value<QJsonObject>(), profile);
        // The query still supplies what the extra map lacks.
        QCOMPARE(page.value("profileKeyword").toString(), QStringLiteral("q"));
    }

    void loadedParameters()
    {
        // running counts the loaders that are between start and end, and seenTogether keeps the
        // highest count seen.
        int running = 0;
        int seenTogether = 0;
        // Makes a loader that waits for a timer of 0 ms before it answers. The wait gives control
        // back to the event loop, so a second loader can start before the first goes on. The
        // captured result and the references to the counters are read after that wait, so the
        // loader and this function's locals must still exist then.
        auto slowLoader = [&](QVariant result) {
            return ParamLoader([&, result](const QString &) -> QCoro::Task<QVariant> {
                ++running;
                QTimer timer;
                timer.setSingleShot(true);
                timer.start(0);
                co_await timer;
                seenTogether = std::max(seenTogether, running);
                --running;
                co_return result;
            });
        };
        AsyncParams loaders{{"a", slowLoader(QStringLiteral("A"))}, {"b", slowLoader(42)}};
        // a and b have loaders, c has none and keeps its query text.
        FFParameters params(RouterMatchState{{}, {{"a", "x"}, {"b", "y"}, {"c", "z"}}, {}}, loaders);
        QVERIFY(params.hasFutures());
        bool done = false;
        bool result = false;
        // The task ends only once the event loop runs, so its outcome is put into locals and
        // awaited with QTRY_VERIFY.
        QCoro::connect(params.completeFutures(), this, [&](bool ok) {
            done = true;
            result = ok;
        });
        QTRY_VERIFY(done);
        QVERIFY(result);
        // Both loaders had started before either went on. Run one after the other, they would give
        // 1.
        QCOMPARE(seenTogether, 2);
        // A loaded value is returned as the loader gave it, whatever kind is asked for: "A" read
        // as an Int would otherwise be lost.
        QCOMPARE(params.getParam(QStringLiteral("a"), ParamType::Int).toString(), QStringLiteral("A"));
        QCOMPARE(params.getParam(QStringLiteral("b"), ParamType::String).toInt(), 42);
        QCOMPARE(params.getParam(QStringLiteral("c"), ParamType::String).toString(), QStringLiteral("z"));

        // A loader that fails or gives nothing makes the whole load false.
        AsyncParams failing{
            {"a", slowLoader(QStringLiteral("A"))},
            {"b", [](const QString &) -> QCoro::Task<QVariant> { throw std::runtime_error("down"); co_return {}; }},
            {"c", slowLoader(QVariant())}};
        // a loads well, b throws inside its coroutine and c answers with an invalid value.
        FFParameters partly(RouterMatchState{{}, {{"a", "x"}, {"b", "y"}, {"c", "z"}}, {}}, failing);
        // Must be reset, or the wait below would end at once on the value left by the first load.
        done = false;
        QCoro::connect(partly.completeFutures(), this, [&](bool ok) {
            done = true;
            result = ok;
        });
        QTRY_VERIFY(done);
        QVERIFY(!result);
        // What did load is kept even though the whole load counts as failed.
        QCOMPARE(partly.loadedValues().keys(), QStringList{"a"});

        // Only text values start loaders.
        FFParameters notText(RouterMatchState{{}, {}, {{"a", 5}}}, loaders);
        // There is a loader for a, but the number 5 is a value already and not a key to load by.
        QVERIFY(!notText.hasFutures());
        // Text alone starts nothing either when no loader is given for the name.
        QVERIFY(!FFParameters(RouterMatchState{{}, {{"a", "x"}}, {}}).hasFutures());
    }

    // The application state switches branches through the application's router,
    // once its shell has been built.
    void shellInTheApplicationState()
    {
        // The application state finds its router through AppRouter::current(), so this one is made
        // the current router for the length of the test.
        std::unique_ptr<AppRouter> router(createRouter());
        AppRouter::setCurrent(router.get());
        AppState &appState = AppState::instance();
        // No shell has been built yet, so the request has no effect and the splash screen stays.
        appState.navigateToShelledPage(appState.shellPageIndex(NavigationShellPages::wallet));
        QCOMPARE(router->location(), QStringLiteral("/SplashScreen"));
        router->goNamed(QStringLiteral("HomeScreen"));
        QVERIFY(router->shellBuilt());
        router->pushNamed(QStringLiteral("MoreListingsScreen"), {{"sectionTitle", "Top"}});

        appState.navigateToShelledPage(appState.shellPageIndex(NavigationShellPages::wallet));
        QCOMPARE(router->location(), QStringLiteral("/WalletScreen"));
        appState.navigateToShelledPage(appState.shellPageIndex(NavigationShellPages::home));
        // A switch coming from another branch keeps the stack, so the pushed list is on top again.
        QCOMPARE(router->location(), QStringLiteral("/HomeScreen/MoreListingsScreen"));
        // The branch already shown goes back to its first page.
        appState.navigateToShelledPage(appState.shellPageIndex(NavigationShellPages::home));
        QCOMPARE(router->location(), QStringLiteral("/HomeScreen"));
        QCOMPARE(router->branchStack(0)->count(), 1);
        // Work put off to the next frame is run while the router still exists.
        FrameScheduler::flush();
        router.reset();
        // Destroying the router also clears the current one, so no pointer to it is left behind.
        QCOMPARE(AppRouter::current(), nullptr);
        // With the router gone, the application state must not reach for the old shell handle; the
        // call just has to return.
        appState.navigateToShelledPage(0);
    }

    void qmlParameterValues()
    {
        AppRouter router;
        // QML hands over values, not texts. The number 42.0 must become "42" without a fraction,
        // the map becomes JSON text, and a null is left out altogether.
        QVERIFY(router.pushRoute(QStringLiteral("PlaylistViewScreen"),
                                 {{"playlistId", 42.0},
                                  {"playlistJSON", QVariantMap{{"name", "Trip"}}},
                                  {"appLinking_playlistKeyword", QVariant::fromValue(nullptr)},
                                  {"appLinking_playlistCreatorKeyword", QStringLiteral("kw")}}));
        // The expected order is that of the names, as a QVariantMap keeps its keys sorted.
        const QueryParams expected = {{"appLinking_playlistCreatorKeyword", "kw"},
                                      {"playlistId", "42"},
                                      {"playlistJSON", "{\"name\":\"Trip\"}"}};
        QCOMPARE(top(router).queryParameters, expected);
        // A bool becomes the text true, which the settings flag accepts.
        QVERIFY(router.goRoute(QStringLiteral("SettingsScreen"), {{"showBuySellDropup", true}}));
        QCOMPARE(router.currentLocation(), QStringLiteral("/SettingsScreen?showBuySellDropup=true"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No route named Nowhere")));
        // The calls for QML refuse an unknown name just like the named ones do: a warning and
        // false.
        QVERIFY(!router.replaceRoute(QStringLiteral("Nowhere"), {}));
    }
};

ONDRIX_TEST_GUILESS_MAIN(AppRouterTest)
#include "tst_app_router.moc"
