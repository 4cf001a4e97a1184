#pragma once
// The application's router: the route table, the root page stack (top-level
// pages pushed over the six-branch shell, or a top-level page alone) and one
// page stack per shell branch. QML stack views render the stacks, each page
// as the view registered under its route's name. Callers ask for a page by
// what it shows (NavRequest: its route and parameters written once, in
// nav_request.cpp); navigation by route name stays for the router's own
// tables and tests.
//
// Everyone reaches the application's router through AppRouter::current()
// (QML: CurrentRouter.router).

#include "ff/nav/nav.h"
#include "ff/nav/nav_request.h"
#include "ff/nav/route_stack_model.h"
#include "ff/nav/route_table.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <functional>
#include <memory>

class AppRouter;
class QJSEngine;
class QQmlEngine;

// A location taken apart: its path, its query parameters in order and the
// route it names (none when it names none).
struct ParsedLocation {
    QString path;
    QueryParams queryParameters;
    const FFRoute *route = nullptr;

    bool isMatch() const { return route != nullptr; }
    QString routeName() const { return route ? route->name : QString(); }
};

// The handle of the shell: which branch shows, and switching branches.
class StatefulNavigationShell : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The shell belongs to the router")
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(int branchCount READ branchCount CONSTANT)

public:
    explicit StatefulNavigationShell(AppRouter *router);

    int currentIndex() const;
    int branchCount() const { return RouteTable::kBranchCount; }
    // Shows branch `index`; with `initialLocation` the branch starts again at
    // its root page.
    Q_INVOKABLE void goBranch(int index, bool initialLocation = false);
    Q_INVOKABLE RouteStackModel *branchStack(int index) const;

signals:
    void currentIndexChanged();

private:
    AppRouter *m_router;
};

// Which router is the application's. QML binds to CurrentRouter.router.
class CurrentRouter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(AppRouter *router READ router NOTIFY routerChanged)

public:
    static CurrentRouter &instance();
    static CurrentRouter *create(QQmlEngine *, QJSEngine *);

    AppRouter *router() const;

Q_SIGNALS:
    void routerChanged();

private:
    friend class AppRouter;
    CurrentRouter() = default;
    void set(AppRouter *router);

    QPointer<AppRouter> m_router;
};

class AppRouter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made once by createRouter")
    Q_PROPERTY(QString location READ location NOTIFY locationChanged)
    Q_PROPERTY(QString currentLocation READ currentLocation NOTIFY navigationChanged)
    Q_PROPERTY(bool canPop READ canPop NOTIFY navigationChanged)
    // back() would do something other than closing a sheet.
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY navigationChanged)
    Q_PROPERTY(int currentBranchIndex READ currentBranchIndex NOTIFY currentBranchIndexChanged)
    Q_PROPERTY(bool shellActive READ shellActive NOTIFY shellActiveChanged)
    Q_PROPERTY(bool shellBuilt READ shellBuilt NOTIFY shellActiveChanged)
    Q_PROPERTY(RouteStackModel *rootStack READ rootStack CONSTANT)
    Q_PROPERTY(StatefulNavigationShell *navigationShell READ navigationShell CONSTANT)
    // Sheets and pages form one stack: the id of the top open sheet (0:
    // none), and the sheet the top page stands over (0: it stands over none,
    // or the shell is on top). A sheet whose id is at most the latter is
    // covered by that page.
    Q_PROPERTY(int topSheetId READ topSheetId NOTIFY topSheetIdChanged)
    Q_PROPERTY(int topPageAboveSheet READ topPageAboveSheet NOTIFY navigationChanged)
    // The ids of the open sheets, bottom first.
    Q_PROPERTY(QList<int> openSheetIds READ openSheetIds NOTIFY topSheetIdChanged)

public:
    explicit AppRouter(QObject *parent = nullptr);
    ~AppRouter() override;

    // The application's router: null before app/main made one current and
    // once that router is gone.
    static AppRouter *current();
    // Makes `router` the application's (null: none); CurrentRouter tells.
    static void setCurrent(AppRouter *router);

    // ---- navigation by request (NavRequest): what callers use; false, and
    // nothing changes, for an invalid request ----
    bool push(const NavRequest &request, const QVariantMap &extra = {});
    bool go(const NavRequest &request, const QVariantMap &extra = {});
    bool replace(const NavRequest &request, const QVariantMap &extra = {});
    QCoro::Task<QVariant> pushForResult(NavRequest request);
    // The request's page is the one on top (its route, whatever parameters).
    bool shows(const NavRequest &request) const;
    // A page that should be there once (a notification's or a link's
    // target): replaces the top page when that one shows the same route,
    // else goes on top.
    bool pushOrReplaceSame(const NavRequest &request, const QVariantMap &extra = {});

    // ---- navigation by route name (false, and nothing changes, for a name
    // that is not in the table) ----

    // The route becomes the whole location: pages pushed before are gone; a
    // branch route shows in its branch, the other branches keep their pages.
    bool goNamed(const QString &name, const QueryParams &queryParameters = {}, const QVariantMap &extra = {});
    // The route's page goes on top: a top-level page over everything, a
    // branch route on its branch's stack (pages pushed over the shell go).
    bool pushNamed(const QString &name, const QueryParams &queryParameters = {}, const QVariantMap &extra = {});
    // The top page gives way to the route's page; the only page: as goNamed.
    bool replaceNamed(const QString &name, const QueryParams &queryParameters = {}, const QVariantMap &extra = {});
    bool pushReplacementNamed(const QString &name, const QueryParams &queryParameters = {},
                              const QVariantMap &extra = {})
    {
        return replaceNamed(name, queryParameters, extra);
    }

    // ---- navigation by location ("/ProfileScreen?profileKeyword=abc"); a
    // location that names no route shows the error page ----
    void go(const QString &location, const QVariantMap &extra = {});
    void push(const QString &location, const QVariantMap &extra = {});

    // As pushNamed, and completes with the value the pushed page is closed
    // with (popWithResult), or an invalid value when it goes any other way
    // (a plain pop, a new location). Completes at once, invalid, for an
    // unknown name.
    QCoro::Task<QVariant> pushNamedForResult(QString name, QueryParams queryParameters = {},
                                             QVariantMap extra = {});

    bool canPop() const;
    // Removes the top page; nothing when none lies below it.
    Q_INVOKABLE void pop();
    // Removes the top page and hands `result` to the push that awaits it.
    Q_INVOKABLE void popWithResult(const QVariant &result);
    // Pops when a page lies below, otherwise goes to "/".
    Q_INVOKABLE void safePop();
    // The one back action of the program (back buttons, Escape and the
    // like): closes the top sheet when one is open; else removes the top page
    // when one lies below it; else, on the first page of a branch other than
    // home, shows the home branch. False when there was nothing to go back from.
    Q_INVOKABLE bool back();
    bool canGoBack() const;
    // Set by the layer that owns the sheets (its presenter, when it is
    // made): closes the top sheet, false when none is open.
    static void setSheetBackHandler(std::function<bool()> handler);
    // Told by the layer that owns the sheets whenever its stack changes: the
    // id of the top open sheet (0: none). Sheet ids only grow, so a page
    // pushed now stands above every sheet open now.
    static void setTopSheetId(int id);
    static int topSheetId();
    // The same, with every open sheet's id, bottom first (the top is the last).
    static void setOpenSheetIds(const QList<int> &ids);
    static QList<int> openSheetIds();
    int topPageAboveSheet() const;
    // The top page was pushed after the top sheet opened: back removes it
    // before any sheet.
    bool topPageAboveTopSheet() const;
    // Shows shell branch `index` (the pages pushed over the shell go); with
    // `initialLocation` that branch starts again at its root page.
    Q_INVOKABLE void goBranch(int index, bool initialLocation = false);
    // Once the shell has been built: shows branch `index`, back at its first
    // page when it is the branch shown already. Before that: nothing.
    Q_INVOKABLE void navigateToShelledPage(int index);

    // The path of the top page ("/ProfileScreen", "/HomeScreen/MoreListingsScreen").
    QString location() const;
    // The top page's path with its query.
    QString currentLocation() const;
    int currentBranchIndex() const { return m_currentBranch; }
    bool shellActive() const { return shellPosition(m_root) >= 0; }
    bool shellBuilt() const { return m_shellBuilt; }

    RouteStackModel *rootStack() const { return m_rootModel; }
    RouteStackModel *branchStack(int index) const;
    StatefulNavigationShell *navigationShell() const { return m_shell; }
    // The page on top of everything.
    const RoutePage *topPage() const;
    // The key of the page on top (0: none), and whether the page of a key
    // is among the pages shown now: the root stack's and, while the shell
    // is there, its shown branch's (a page under a top-level page counts).
    int topPageKey() const;
    bool showsPage(int key) const;

    // The view a page of the route shows: the view registered under the
    // route's name, else the placeholder.
    static QString pageView(const QString &routeName);

    // "/path?a=1&b=x%20y": names and values percent-encoded.
    static QString locationText(const QString &path, const QueryParams &queryParameters);
    // Reads a location back; "+" in the query reads as a blank.
    static ParsedLocation parseLocation(const QString &location);

    // ---- for QML views: parameter values that are not text are turned into
    // text with the kind the route reads (JSON for names it does not read);
    // null values are left out; the parameters go in name order ----
    Q_INVOKABLE bool goRoute(const QString &name, const QVariantMap &params = {});
    Q_INVOKABLE bool pushRoute(const QString &name, const QVariantMap &params = {});
    Q_INVOKABLE bool replaceRoute(const QString &name, const QVariantMap &params = {});
    Q_INVOKABLE RouteStackModel *branchStackAt(int index) const { return branchStack(index); }

signals:
    // Any change of any stack or of the shown branch.
    void navigationChanged();
    void locationChanged(const QString &location);
    void currentBranchIndexChanged();
    void shellActiveChanged();
    // The shell has come (back) into the root stack.
    void navigationShellBuilt(StatefulNavigationShell *shell);
    void topSheetIdChanged();

private:
    using Stack = QList<RoutePage>;
    using Branches = std::array<Stack, RouteTable::kBranchCount>;

    struct State {
        Stack root;
        Branches branches;
        int currentBranch = 0;
    };

    static int shellPosition(const Stack &root);
    State state() const { return State{m_root, m_branches, m_currentBranch}; }
    void apply(State next);

    RoutePage makePage(const FFRoute &route, const QueryParams &queryParameters, const QVariantMap &extra);
    RoutePage makeShellPage();
    RoutePage makeErrorPage(const ParsedLocation &location, const QVariantMap &extra);
    void buildProperties(RoutePage &page) const;

    void goInState(State &s, const FFRoute &route, const QueryParams &queryParameters, const QVariantMap &extra);
    void pushInState(State &s, const FFRoute &route, const QueryParams &queryParameters, const QVariantMap &extra);
    bool popState(State &s) const;
    // The route named `name` put into a copy of the state by `change`, then
    // applied; false (and the state as it was) when no route has the name.
    bool changeForNamed(const QString &name, const std::function<void(State &, const FFRoute &)> &change);
    static bool canPopState(const State &s);
    void enterShell(State &s);
    QueryParams paramsFromQml(const FFRoute &route, const QVariantMap &params) const;
    void startFutures(const RoutePage &page);
    void viewsChanged(const QString &name);

    void settleResults();

    Stack m_root;
    Branches m_branches;
    int m_currentBranch = 0;
    // Pages whose push awaits their result, by page key.
    struct ResultSlot;
    QHash<int, std::shared_ptr<ResultSlot>> m_resultSlots;
    bool m_shellBuilt = false;
    int m_nextKey = 1;
    QList<RoutePage> m_futurePages;

    RouteStackModel *m_rootModel;
    std::array<RouteStackModel *, RouteTable::kBranchCount> m_branchModels{};
    StatefulNavigationShell *m_shell;
};
