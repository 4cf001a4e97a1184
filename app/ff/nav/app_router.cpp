/*
 * Keeps navigation as a root stack of pages plus one stack for each shell branch; the shell is
 * itself a page in the root stack, and the branch stacks hold what it shows. A change copies the
 * state, edits the copy through the ...InState helpers and hands it to apply(), which updates the
 * models, starts page loaders, emits signals and settles waiting pushes, in that order. Pages are
 * identified by a key that is handed out once, which is how late loaders and push results find
 * their page again. Open sheets are tracked in process-wide statics, so back() can tell whether a
 * page or a sheet is in front.
 */
#include "ff/nav/app_router.h"

#include "ff/nav/route_names.h"
#include "ff/nav/view_registry.h"

#include <QCoroFuture>
#include <QJSEngine>
#include <QPromise>
#include <QSet>
#include <QUrl>

Q_LOGGING_CATEGORY(lcRouter, "ondrix.nav.router")

// ---- StatefulNavigationShell ----

StatefulNavigationShell::StatefulNavigationShell(AppRouter *router) : QObject(router), m_router(router) {}

// The shell object holds no state of its own; it forwards to the router, which is also its parent
// and so outlives it.
int StatefulNavigationShell::currentIndex() const { return m_router->currentBranchIndex(); }

void StatefulNavigationShell::goBranch(int index, bool initialLocation) { m_router->goBranch(index, initialLocation); }

RouteStackModel *StatefulNavigationShell::branchStack(int index) const { return m_router->branchStack(index); }

// ---- CurrentRouter ----

CurrentRouter &CurrentRouter::instance()
{
    // Never deleted, so a router destroyed late in shutdown can still clear itself here.
    static CurrentRouter *current = new CurrentRouter;
    return *current;
}

CurrentRouter *CurrentRouter::create(QQmlEngine *, QJSEngine *)
{
    CurrentRouter *current = &instance();
    // Keeps an engine from deleting an object that C++ and other engines share.
    QJSEngine::setObjectOwnership(current, QJSEngine::CppOwnership);
    return current;
}

AppRouter *CurrentRouter::router() const { return m_router.data(); }

void CurrentRouter::set(AppRouter *router)
{
    if (m_router == router)
        return;
    m_router = router;
    Q_EMIT routerChanged();
}

// ---- AppRouter ----

namespace {
// A function-local static is built on first use, so a handler may be set before any router exists.
// An empty handler means there is no sheet to close.
std::function<bool()> &sheetBackHandler()
{
    static std::function<bool()> handler;
    return handler;
}
} // namespace

void AppRouter::setSheetBackHandler(std::function<bool()> handler) { sheetBackHandler() = std::move(handler); }

namespace {
// Id of the frontmost sheet, 0 for none. It repeats the last entry of openSheets() and is written
// only together with it.
int &topSheet()
{
    static int id = 0;
    return id;
}

QList<int> &openSheets()
{
    static QList<int> ids;
    return ids;
}
} // namespace

// The ids run from bottom to top, so the last is the frontmost: [3, 4] makes 4 the top sheet. Both
// statics are updated before the signal, so a handler reads matching values. With no current
// router the values are stored silently.
void AppRouter::setOpenSheetIds(const QList<int> &ids)
{
    if (openSheets() == ids)
        return;
    openSheets() = ids;
    topSheet() = ids.isEmpty() ? 0 : ids.last();
    if (AppRouter *router = current())
        Q_EMIT router->topSheetIdChanged();
}

QList<int> AppRouter::openSheetIds() { return openSheets(); }

// Replaces the whole list: 5 gives [5], while 0 or a negative id gives an empty list.
void AppRouter::setTopSheetId(int id) { setOpenSheetIds(id > 0 ? QList<int>{id} : QList<int>{}); }

int AppRouter::topSheetId() { return topSheet(); }

int AppRouter::topPageAboveSheet() const
{
    // A branch's page pushed from a sheet stands over it as a top-level one does.
    const RoutePage *top = topPage();
    return top ? top->aboveSheet : 0;
}

// A page remembers the top sheet at its creation. Pushed from sheet 3 it stores 3, and 3 >= 3 puts
// it in front. If it then opens sheet 4, 3 >= 4 fails and the sheet is in front. This relies on
// later sheets having larger ids.
bool AppRouter::topPageAboveTopSheet() const
{
    const int sheet = topSheetId();
    return sheet > 0 && topPageAboveSheet() >= sheet;
}

// True also when nothing can be popped but the shell shows a branch other than home, because
// back() then switches to home. Open sheets are not considered here.
bool AppRouter::canGoBack() const
{
    if (canPop())
        return true;
    return shellActive() && m_root.last().kind == RoutePage::Kind::Shell
           && m_currentBranch != int(NavigationShellPages::home);
}

// Undoes one step, trying the frontmost thing first: a page over the sheet, the sheet, a page,
// then a switch to the home branch. False means nothing was left to undo and the caller decides
// what happens.
bool AppRouter::back()
{
    // A page pushed from a sheet goes before that sheet.
    if (topPageAboveTopSheet() && canPop()) {
        pop();
        return true;
    }
    // The handler reports whether it closed something; only a true result ends the step here.
    if (const std::function<bool()> &closeSheet = sheetBackHandler(); closeSheet && closeSheet())
        return true;
    if (canPop()) {
        pop();
        return true;
    }
    if (canGoBack()) {
        goBranch(int(NavigationShellPages::home));
        return true;
    }
    return false;
}

// The waiting end of one pushNamedForResult call, stored under the key of the pushed page. The
// result stays an invalid QVariant unless popWithResult fills it before the page leaves.
struct AppRouter::ResultSlot {
    QPromise<QVariant> promise;
    QVariant result;
};

AppRouter *AppRouter::current() { return CurrentRouter::instance().router(); }

void AppRouter::setCurrent(AppRouter *router) { CurrentRouter::instance().set(router); }

AppRouter::AppRouter(QObject *parent) : QObject(parent), m_rootModel(new RouteStackModel(this))
{
    // The placeholder is this layer's own view.
    ViewRegistry::instance().registerView(RouteTable::kPlaceholderView, RouteTable::kPlaceholderView, QmlModule::kKit);
    connect(&ViewRegistry::instance(), &ViewRegistry::viewsChanged, this, &AppRouter::viewsChanged);

    for (auto &model : m_branchModels)
        model = new RouteStackModel(this);
    m_shell = new StatefulNavigationShell(this);
    // The shell has its own index signal but reads the index from the router, so the router's
    // signal is passed on.
    connect(this, &AppRouter::currentBranchIndexChanged, m_shell, &StatefulNavigationShell::currentIndexChanged);

    const ParsedLocation initial = parseLocation(RouteTable::kInitialLocation);
    State s;
    // The first page is set directly, not through apply(), so no signals are emitted. The initial
    // location must match a route, as the pointer is dereferenced unchecked.
    s.root = {makePage(*initial.route, {}, {})};
    m_root = s.root;
    m_rootModel->setPages(m_root);
}

AppRouter::~AppRouter()
{
    // Done first, so nobody reaches this router through current() while it is being torn down. A
    // router that is no longer current leaves its successor in place.
    if (current() == this)
        setCurrent(nullptr);
    // Pushes still waiting end without a result.
    for (const std::shared_ptr<ResultSlot> &slot : std::as_const(m_resultSlots)) {
        slot->promise.addResult(QVariant());
        slot->promise.finish();
    }
}

RouteStackModel *AppRouter::branchStack(int index) const
{
    if (index < 0 || index >= RouteTable::kBranchCount)
        return nullptr;
    return m_branchModels[size_t(index)];
}

// The page the user sees: the last root page or, if that is the shell, the last page of the active
// branch. The pointer goes into the stacks, so it must not be kept across a state change. Null
// when the stack in question is empty.
const RoutePage *AppRouter::topPage() const
{
    if (m_root.isEmpty())
        return nullptr;
    const RoutePage &top = m_root.last();
    if (top.kind != RoutePage::Kind::Shell)
        return &top;
    const Stack &branch = m_branches[size_t(m_currentBranch)];
    return branch.isEmpty() ? nullptr : &branch.last();
}

int AppRouter::topPageKey() const
{
    const RoutePage *top = topPage();
    return top ? top->key : 0;
}

// Counts pages that are covered by others too, but of the branches only the active one: a page
// waiting in another branch gives false.
bool AppRouter::showsPage(int key) const
{
    for (const RoutePage &page : m_root) {
        if (page.kind == RoutePage::Kind::Shell) {
            for (const RoutePage &branchPage : m_branches[size_t(m_currentBranch)]) {
                if (branchPage.key == key)
                    return true;
            }
        } else if (page.key == key) {
            return true;
        }
    }
    return false;
}

// The path alone, without the query; apply() and shows() compare this. "/" stands in when there is
// no page or it has no path.
QString AppRouter::location() const
{
    const RoutePage *top = topPage();
    return top && !top->path.isEmpty() ? top->path : QStringLiteral("/");
}

QString AppRouter::currentLocation() const
{
    const RoutePage *top = topPage();
    return top && !top->path.isEmpty() ? top->location() : QStringLiteral("/");
}

// A screen that has not been registered is shown as the placeholder, so navigation to it still
// works.
QString AppRouter::pageView(const QString &routeName)
{
    return ViewRegistry::instance().contains(routeName) ? routeName : RouteTable::kPlaceholderView;
}

void AppRouter::viewsChanged(const QString &)
{
    // The page on top was made before its screen was registered: made again.
    const RoutePage *top = topPage();
    if (!top || !top->isPlaceholder())
        return;
    // The signal's argument is not used; the page's own view is looked up again instead. An error
    // page has no route name, so it asks for the splash view as makeErrorPage does.
    const QString view = pageView(top->kind == RoutePage::Kind::Error ? RouteNames::splash() : top->routeName);
    if (view != top->view)
        go(currentLocation(), top->extra);
}

// Index of the shell in the root stack, or -1. The helpers keep at most one shell there, so the
// first match is enough.
int AppRouter::shellPosition(const Stack &root)
{
    for (qsizetype i = 0; i < root.size(); ++i) {
        if (root.at(i).kind == RoutePage::Kind::Shell)
            return int(i);
    }
    return -1;
}

// ---- pages ----

void AppRouter::buildProperties(RoutePage &page) const
{
    // The shell has neither route nor parameters; its content comes from the branch stacks.
    if (page.kind == RoutePage::Kind::Shell)
        return;
    const QVariantMap built =
        page.route && page.parameters ? page.route->buildPage(*page.parameters) : QVariantMap();
    if (!page.isPlaceholder()) {
        page.properties = built;
        return;
    }
    // The placeholder shows what the page would be given.
    QVariantList shown;
    if (page.route) {
        // Every parameter the page reads, an absent one too.
        for (const RouteParam &p : page.route->params) {
            if (p.use == ParamUse::NotPassed)
                continue;
            // built.value() gives an invalid variant for a parameter that is absent, and
            // paramDisplayText turns that into text as well.
            shown.append(QVariantMap{{QStringLiteral("name"), p.name},
                                     {QStringLiteral("value"), paramDisplayText(built.value(p.name))}});
        }
    }
    page.properties = QVariantMap{
        {QStringLiteral("routeName"), page.routeName},
        {QStringLiteral("pageName"), page.pageName},
        {QStringLiteral("location"), page.location()},
        {QStringLiteral("parameters"), shown},
    };
}

RoutePage AppRouter::makePage(const FFRoute &route, const QueryParams &queryParameters, const QVariantMap &extra)
{
    RoutePage page;
    // A fresh key even for the same route and parameters, so two copies of a page stay distinct
    // for loaders and results.
    page.key = m_nextKey++;
    page.kind = RoutePage::Kind::Route;
    page.route = &route;
    page.routeName = route.name;
    page.path = RouteTable::fullPath(route);
    page.queryParameters = queryParameters;
    page.extra = extra;
    page.parameters =
        std::make_shared<FFParameters>(RouterMatchState{{}, queryParameters, extra}, route.asyncParams);
    page.pageName = route.pageName;
    page.view = pageView(route.name);
    // The sheet in front right now; topPageAboveTopSheet() later compares it with the sheet then
    // open.
    page.aboveSheet = topSheetId();
    // After the other fields, since it reads the route, parameters, names and location set above.
    buildProperties(page);
    if (page.parameters->hasFutures())
        m_futurePages.append(page);
    return page;
}

RoutePage AppRouter::makeShellPage()
{
    RoutePage page;
    page.key = m_nextKey++;
    page.kind = RoutePage::Kind::Shell;
    page.pageName = RouteTable::kShellPageName;
    page.view = RouteTable::kShellView;
    return page;
}

// Stands for a location no route matches. It keeps the path and query asked for, so location()
// still reports them, but has no route and therefore no loaders.
RoutePage AppRouter::makeErrorPage(const ParsedLocation &location, const QVariantMap &extra)
{
    RoutePage page;
    page.key = m_nextKey++;
    page.kind = RoutePage::Kind::Error;
    page.path = location.path;
    page.queryParameters = location.queryParameters;
    page.extra = extra;
    page.parameters = std::make_shared<FFParameters>(RouterMatchState{{}, location.queryParameters, extra});
    page.pageName = RouteTable::kErrorPageName;
    page.aboveSheet = topSheetId();
    // The error page is the splash screen's page.
    page.view = pageView(RouteNames::splash());
    buildProperties(page);
    return page;
}

void AppRouter::startFutures(const RoutePage &page)
{
    // Captured by the callback too, so the parameters live until the loaders finish, even if the
    // page is gone by then.
    std::shared_ptr<FFParameters> parameters = page.parameters;
    const int key = page.key;
    QPointer<AppRouter> self(this);
    // The page is built at once and again when the loaders are done.
    QCoro::connect(parameters->completeFutures(), this, [self, key, parameters](bool) {
        if (!self)
            return;
        // Searches by key, not by position, because the stacks may have changed while loading. A
        // page that has been popped is found nowhere and nothing happens.
        auto rebuild = [&](Stack &stack, RouteStackModel *model) {
            for (RoutePage &p : stack) {
                if (p.key != key)
                    continue;
                self->buildProperties(p);
                model->updatePage(p);
                return true;
            }
            return false;
        };
        if (rebuild(self->m_root, self->m_rootModel))
            return;
        for (int i = 0; i < RouteTable::kBranchCount; ++i) {
            if (rebuild(self->m_branches[size_t(i)], self->m_branchModels[size_t(i)]))
                return;
        }
    });
}

// ---- state changes ----

void AppRouter::apply(State next)
{
    // Read before the state is replaced; the signals below compare against these values.
    const QString oldLocation = location();
    const int oldBranch = m_currentBranch;
    const bool wasShellActive = shellActive();

    m_root = std::move(next.root);
    m_branches = std::move(next.branches);
    m_currentBranch = next.currentBranch;
    const bool isShellActive = shellActive();
    if (isShellActive)
        m_shellBuilt = true;

    // Branch stacks first: a view that shows the shell finds its branch ready.
    for (int i = 0; i < RouteTable::kBranchCount; ++i)
        m_branchModels[size_t(i)]->setPages(m_branches[size_t(i)]);
    m_rootModel->setPages(m_root);

    // The list is emptied before any loader starts, so a nested apply() cannot start the same
    // loaders twice.
    const QList<RoutePage> futures = std::exchange(m_futurePages, {});
    for (const RoutePage &page : futures)
        startFutures(page);

    // Emitted only now that the members and models agree, so handlers can read any of them.
    emit navigationChanged();
    if (oldBranch != m_currentBranch)
        emit currentBranchIndexChanged();
    if (wasShellActive != isShellActive)
        emit shellActiveChanged();
    if (isShellActive && !wasShellActive)
        emit navigationShellBuilt(m_shell);
    const QString newLocation = location();
    // Compares paths only: going from "/x?id=1" to "/x?id=2" emits navigationChanged but not
    // locationChanged.
    if (newLocation != oldLocation)
        emit locationChanged(newLocation);
    settleResults();
}

// Finishes each waiting push whose page is in no stack any more, however it left. If key 7 was
// popped with a result, its caller gets that; if a go() swept it away, the caller gets an invalid
// variant.
void AppRouter::settleResults()
{
    if (m_resultSlots.isEmpty())
        return;
    QSet<int> keys;
    for (const RoutePage &page : m_root)
        keys.insert(page.key);
    for (const Stack &branch : m_branches) {
        for (const RoutePage &page : branch)
            keys.insert(page.key);
    }
    for (auto it = m_resultSlots.begin(); it != m_resultSlots.end();) {
        if (keys.contains(it.key())) {
            ++it;
            continue;
        }
        const std::shared_ptr<ResultSlot> slot = it.value();
        // Taken out of the hash before it is finished; the local shared pointer keeps the slot
        // alive for the two calls below.
        it = m_resultSlots.erase(it);
        slot->promise.addResult(slot->result);
        slot->promise.finish();
    }
}

// The arguments are taken by value because a coroutine may outlive the caller's own. The task ends
// when the pushed page leaves the stacks, or at once with an invalid variant when the name is
// unknown.
QCoro::Task<QVariant> AppRouter::pushNamedForResult(QString name, QueryParams queryParameters, QVariantMap extra)
{
    if (!pushNamed(name, queryParameters, extra))
        co_return QVariant();
    const RoutePage *top = topPage();
    if (!top)
        co_return QVariant();
    auto slot = std::make_shared<ResultSlot>();
    slot->promise.start();
    const QFuture<QVariant> done = slot->promise.future();
    // The page just pushed is on top, so its key ties the slot to it. No suspension lies between
    // the push and this line.
    m_resultSlots.insert(top->key, slot);
    co_return co_await done;
}

void AppRouter::popWithResult(const QVariant &result)
{
    const RoutePage *top = topPage();
    if (top) {
        // Stored before pop(), because the apply() inside it already settles the slot. A page
        // nobody waits for simply drops the result.
        if (const auto it = m_resultSlots.constFind(top->key); it != m_resultSlots.cend())
            (*it)->result = result;
    }
    pop();
}

// Brings the shell to the top for a push. Unlike goInState it keeps the pages below: [A] becomes
// [A, Shell], and [A, Shell, B] becomes [A, Shell].
void AppRouter::enterShell(State &s)
{
    const int at = shellPosition(s.root);
    if (at < 0) {
        s.root.append(makeShellPage());
        // A new shell starts with empty branches, so no pages of an earlier one appear in it.
        s.branches = Branches{};
    } else {
        s.root.erase(s.root.begin() + at + 1, s.root.end());
    }
}

// Makes the route the whole location. Outside the shell it becomes the only page and all branches
// are dropped. Inside, an existing shell page is reused with its key, the target branch is rebuilt
// and the other branches keep their pages.
void AppRouter::goInState(State &s, const FFRoute &route, const QueryParams &queryParameters,
                          const QVariantMap &extra)
{
    if (!RouteTable::isShellRoute(route)) {
        s.root = {makePage(route, queryParameters, extra)};
        s.branches = Branches{};
        return;
    }
    // The whole location is the shell: nothing stays below or above it.
    const int at = shellPosition(s.root);
    if (at < 0) {
        s.root = {makeShellPage()};
        s.branches = Branches{};
    } else {
        s.root = {s.root.at(at)};
    }
    const int b = route.branchIndex;
    s.currentBranch = b;
    const FFRoute &root = RouteTable::branchRoot(b);
    if (&route == &root)
        s.branches[size_t(b)] = {makePage(route, queryParameters, extra)};
    else
        s.branches[size_t(b)] = {makePage(root, {}, {}), makePage(route, queryParameters, extra)};
}

void AppRouter::pushInState(State &s, const FFRoute &route, const QueryParams &queryParameters,
                            const QVariantMap &extra)
{
    // The page already on top with the same parameters is not stacked on
    // itself (a menu entry chosen again while its page shows).
    const auto sameAsTop = [&](const Stack &stack) {
        // The extra map is not compared, so a push that differs only in it is not stacked either.
        // Routes are compared by address.
        return !stack.isEmpty() && stack.last().kind == RoutePage::Kind::Route && stack.last().route == &route
            && stack.last().queryParameters == queryParameters;
    };
    if (!RouteTable::isShellRoute(route)) {
        if (!sameAsTop(s.root))
            s.root.append(makePage(route, queryParameters, extra));
        return;
    }
    enterShell(s);
    const int b = route.branchIndex;
    s.currentBranch = b;
    Stack &stack = s.branches[size_t(b)];
    const FFRoute &root = RouteTable::branchRoot(b);
    // An untouched branch gets its root page first, so popping the pushed page does not leave the
    // branch empty.
    if (stack.isEmpty() && &route != &root)
        stack.append(makePage(root, {}, {}));
    if (!sameAsTop(stack))
        stack.append(makePage(route, queryParameters, extra));
}

// With root [Shell] and one page in the branch nothing can go. With [A, Shell] the shell itself
// can, and with two pages in the branch the upper one can.
bool AppRouter::canPopState(const State &s)
{
    if (s.root.isEmpty())
        return false;
    if (s.root.last().kind == RoutePage::Kind::Shell && s.branches[size_t(s.currentBranch)].size() > 1)
        return true;
    return s.root.size() > 1;
}

// Removes exactly one step from the copy and returns false, leaving it untouched, when that would
// empty the stack.
bool AppRouter::popState(State &s) const
{
    if (!canPopState(s))
        return false;
    if (s.root.last().kind == RoutePage::Kind::Shell) {
        Stack &branch = s.branches[size_t(s.currentBranch)];
        if (branch.size() > 1) {
            branch.removeLast();
            return true;
        }
        // The shell itself goes, with every branch's pages.
        s.branches = Branches{};
    }
    s.root.removeLast();
    return true;
}

namespace {
const FFRoute *namedRoute(const QString &name)
{
    const FFRoute *route = RouteTable::find(name);
    if (!route)
        qCWarning(lcRouter).noquote() << "No route named" << name;
    return route;
}
} // namespace

// Shared path of the named calls. An unknown name is logged and changes nothing. True means the
// route exists, even if the change left the stacks as they were, as a repeated push does.
bool AppRouter::changeForNamed(const QString &name, const std::function<void(State &, const FFRoute &)> &change)
{
    const FFRoute *route = namedRoute(name);
    if (!route)
        return false;
    State s = state();
    change(s, *route);
    apply(std::move(s));
    return true;
}

bool AppRouter::goNamed(const QString &name, const QueryParams &queryParameters, const QVariantMap &extra)
{
    return changeForNamed(name, [&](State &s, const FFRoute &route) { goInState(s, route, queryParameters, extra); });
}

bool AppRouter::pushNamed(const QString &name, const QueryParams &queryParameters, const QVariantMap &extra)
{
    return changeForNamed(name,
                          [&](State &s, const FFRoute &route) { pushInState(s, route, queryParameters, extra); });
}

// Pop and push happen on one copy, so observers never see the state in between: [A, B] replaced by
// C gives [A, C]. A lone page cannot be popped, so [A] becomes [C] through goInState.
bool AppRouter::replaceNamed(const QString &name, const QueryParams &queryParameters, const QVariantMap &extra)
{
    return changeForNamed(name, [&](State &s, const FFRoute &route) {
        if (popState(s))
            pushInState(s, route, queryParameters, extra);
        else
            goInState(s, route, queryParameters, extra);
    });
}

void AppRouter::go(const QString &location, const QVariantMap &extra)
{
    const ParsedLocation parsed = parseLocation(location);
    State s = state();
    if (parsed.route) {
        goInState(s, *parsed.route, parsed.queryParameters, extra);
    } else {
        // An unknown location replaces everything, the shell included, with the error page.
        s.root = {makeErrorPage(parsed, extra)};
        s.branches = Branches{};
    }
    apply(std::move(s));
}

void AppRouter::push(const QString &location, const QVariantMap &extra)
{
    const ParsedLocation parsed = parseLocation(location);
    State s = state();
    if (parsed.route)
        pushInState(s, *parsed.route, parsed.queryParameters, extra);
    else
        s.root.append(makeErrorPage(parsed, extra));
    apply(std::move(s));
}

bool AppRouter::canPop() const { return canPopState(state()); }

void AppRouter::pop()
{
    State s = state();
    if (popState(s))
        apply(std::move(s));
}

// Pops if possible, otherwise goes to "/", so the user always leaves the page even when it was
// opened directly.
void AppRouter::safePop()
{
    if (canPop())
        pop();
    else
        go(QStringLiteral("/"));
}

// Does nothing until the shell has been shown once. Choosing the branch already active passes true
// and resets it to its root page; another branch keeps its pages.
void AppRouter::navigateToShelledPage(int index)
{
    if (!m_shellBuilt)
        return;
    goBranch(index, index == m_currentBranch);
}

void AppRouter::goBranch(int index, bool initialLocation)
{
    if (index < 0 || index >= RouteTable::kBranchCount) {
        qCWarning(lcRouter) << "No shell branch" << index;
        return;
    }
    State s = state();
    const int at = shellPosition(s.root);
    if (at < 0) {
        s.root = {makeShellPage()};
        s.branches = Branches{};
    } else {
        // Pages below and above the shell go; the shell page itself keeps its key.
        s.root = {s.root.at(at)};
    }
    s.currentBranch = index;
    Stack &stack = s.branches[size_t(index)];
    // A branch visited for the first time has no pages yet and gets its root even without a reset.
    if (initialLocation || stack.isEmpty())
        stack = {makePage(RouteTable::branchRoot(index), {}, {})};
    apply(std::move(s));
}

// ---- locations ----

QString AppRouter::locationText(const QString &path, const QueryParams &queryParameters)
{
    QString text = path;
    for (qsizetype i = 0; i < queryParameters.size(); ++i) {
        text += QLatin1Char(i == 0 ? '?' : '&');
        text += QString::fromLatin1(QUrl::toPercentEncoding(queryParameters.at(i).first));
        text += QLatin1Char('=');
        text += QString::fromLatin1(QUrl::toPercentEncoding(queryParameters.at(i).second));
    }
    return text;
}

namespace {

QString decodeComponent(QString text, bool plusIsBlank)
{
    if (plusIsBlank)
        text.replace(QLatin1Char('+'), QLatin1Char(' '));
    return QUrl::fromPercentEncoding(text.toUtf8());
}

} // namespace

// Reads a location into path, query and route; the route is null when none matches.
// "/a/?x=1&x=2#top" loses its fragment, then its trailing slash, and gives path "/a" with x = "2".
ParsedLocation AppRouter::parseLocation(const QString &location)
{
    ParsedLocation parsed;
    QString text = location.trimmed();
    const int hash = text.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        text.truncate(hash);
    const int question = text.indexOf(QLatin1Char('?'));
    const QString rawPath = question >= 0 ? text.left(question) : text;
    const QString rawQuery = question >= 0 ? text.mid(question + 1) : QString();

    // In the path a plus is an ordinary character, hence false. Splitting came first, so an
    // encoded %3F in the path is not taken for the start of the query.
    QString path = decodeComponent(rawPath, false);
    if (path.isEmpty())
        path = QStringLiteral("/");
    // The size test leaves the root path "/" as it is.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    parsed.path = path;

    for (const QString &piece : rawQuery.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const int eq = piece.indexOf(QLatin1Char('='));
        const QString name = decodeComponent(eq >= 0 ? piece.left(eq) : piece, true);
        // A name without "=" counts as present with an empty value.
        const QString value = eq >= 0 ? decodeComponent(piece.mid(eq + 1), true) : QString();
        // A repeated name keeps its first place and its last value.
        bool replaced = false;
        for (auto &entry : parsed.queryParameters) {
            if (entry.first == name) {
                entry.second = value;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            parsed.queryParameters.append({name, value});
    }
    parsed.route = RouteTable::findByPath(path);
    return parsed;
}

// ---- QML ----

QueryParams AppRouter::paramsFromQml(const FFRoute &route, const QVariantMap &params) const
{
    NullableParams out;
    for (auto it = params.begin(); it != params.end(); ++it) {
        const QVariant &v = it.value();
        if (v.metaType().id() == QMetaType::QString) {
            out.append({it.key(), v.toString()});
            continue;
        }
        const RouteParam *p = route.param(it.key());
        out.append({it.key(), serializeParam(v, p ? p->type : ParamType::JSON)});
    }
    return NavParamExtensions::withoutNulls(out);
}

bool AppRouter::goRoute(const QString &name, const QVariantMap &params)
{
    const FFRoute *route = RouteTable::find(name);
    // An unknown name goes on with no parameters; goNamed then logs it and returns false.
    return goNamed(name, route ? paramsFromQml(*route, params) : QueryParams());
}

bool AppRouter::pushRoute(const QString &name, const QVariantMap &params)
{
    const FFRoute *route = RouteTable::find(name);
    return pushNamed(name, route ? paramsFromQml(*route, params) : QueryParams());
}

bool AppRouter::replaceRoute(const QString &name, const QVariantMap &params)
{
    const FFRoute *route = RouteTable::find(name);
    return replaceNamed(name, route ? paramsFromQml(*route, params) : QueryParams());
}

bool AppRouter::push(const NavRequest &request, const QVariantMap &extra)
{
    // An invalid request returns false before any lookup, so nothing is logged.
    return request.isValid() && pushNamed(request.routeName, request.query, extra);
}

bool AppRouter::go(const NavRequest &request, const QVariantMap &extra)
{
    return request.isValid() && goNamed(request.routeName, request.query, extra);
}

bool AppRouter::replace(const NavRequest &request, const QVariantMap &extra)
{
    return request.isValid() && replaceNamed(request.routeName, request.query, extra);
}

QCoro::Task<QVariant> AppRouter::pushForResult(NavRequest request)
{
    if (!request.isValid())
        co_return QVariant();
    co_return co_await pushNamedForResult(request.routeName, request.query);
}

// Compares the path and not the query, so a request for the shown screen with other parameters
// counts as shown.
bool AppRouter::shows(const NavRequest &request) const
{
    const FFRoute *route = request.isValid() ? RouteTable::find(request.routeName) : nullptr;
    return route && location() == RouteTable::fullPath(*route);
}

bool AppRouter::pushOrReplaceSame(const NavRequest &request, const QVariantMap &extra)
{
    // On "/x?id=1" a request for id=2 swaps the page instead of stacking a second copy, so one
    // step back leaves the screen.
    return shows(request) ? replace(request, extra) : push(request, extra);
}
