/*
 * Opens panels over the pages, keeps them in a stack with the newest last, and takes them away
 * again. open fixes a panel's form and size from the window and the options, then puts it on the
 * stack and announces it. The back action, pop, closeAll and a page that went away all end in
 * DropupRoute::close, whose closed signal leads to onClosed, where the panel leaves the stack. The
 * router gets the new list of ids after each such change. The shared showingMobileDropup flag
 * follows a frame later, so the delayed steps look at the current state before touching it.
 */
#include "common/utils/sheet_presenter.h"

#include "common/constants/global_constants.h"
#include "common/notifiers/app_state.h"
#include "ff/window_metrics.h"
#include "ff/frame_scheduler.h"
#include "ff/nav/app_router.h"

#include <QJSEngine>

#include <algorithm>
#include <QQmlEngine>

namespace {

// Full-window pages (the video players, the visualizer) stay without the
// bottom bar after a sheet.
bool keepsBottomBarHidden(const QString &location)
{
    const FFRoute *route = RouteTable::findByPath(location);
    return route && route->fullWindow;
}

} // namespace

void DropupRoute::close(const QVariant &result)
{
    if (!m_open)
        return;
    // Cleared before anything is told, so a slot that closes the panel again returns at the check
    // above and the promise gets one result. The future is finished before closed goes out, so a
    // slot can already read it.
    m_open = false;
    m_promise.addResult(result);
    m_promise.finish();
    Q_EMIT closed(result);
}

SheetPresenter &SheetPresenter::instance()
{
    static SheetPresenter *s = [] {
        auto *presenter = new SheetPresenter;
        // The router's back action closes the top sheet first.
        AppRouter::setSheetBackHandler([presenter] {
            if (!presenter->anyOpen())
                return false;
            presenter->pop();
            return true;
        });
        // A sheet belongs to the page it opened over: when that page is no
        // longer shown (popped, replaced, another branch, a new location),
        // the sheet goes with it.
        QObject::connect(&CurrentRouter::instance(), &CurrentRouter::routerChanged, presenter,
                         [presenter] { presenter->watchRouter(); });
        // The connection reports only later changes; a router that is already current is picked up
        // here.
        presenter->watchRouter();
        return presenter;
    }();
    return *s;
}

SheetPresenter *SheetPresenter::create(QQmlEngine *, QJSEngine *)
{
    SheetPresenter *p = &instance();
    QJSEngine::setObjectOwnership(p, QJSEngine::CppOwnership);
    return p;
}

// With a page area of 900 and a player of 100, a request of 500 leaves 400 of 800, which is 50%,
// and becomes 640.
double SheetPresenter::sideSheetHeight(double requestedHeight, double pageContainerHeight,
                                       double desktopBottomPlayerHeight)
{
    const double available = pageContainerHeight - desktopBottomPlayerHeight;
    const double wanted = requestedHeight - desktopBottomPlayerHeight;
    const double percent = wanted / available * 100.0;
    double height = wanted;
    if (available <= 500 && percent < 95)
        height = 0.95 * available;
    // Comes after the 95% rule and overrides it: with 460 available, a request worth 50% is first
    // set to 437 and ends as 368.
    if (percent <= 60)
        height = 0.8 * available;
    // With no room above the player the percentages turn negative: -50 available and 300 wanted
    // would end as -40, so the wanted 300 is kept.
    if (!(height > 0))
        height = wanted;
    return height;
}

DropupRoute *SheetPresenter::open(const DropupWidget &widget, double height, const DropupOptions &options)
{
    auto *route = new DropupRoute(this);
    route->m_sheetId = m_nextId++;
    route->m_sideSheet = GlobalConstants::isLargeScreen();
    route->m_view = widget.view;
    route->m_source = widget.source;
    route->m_component = widget.component;
    route->m_properties = widget.properties;
    route->m_requestedHeight = height;
    route->m_manipulate = options.manipulateMobileBottomPlayerDisplay;
    route->m_unfocusNode = options.unfocusNode;
    // Without a router the key stays 0, and closeUncovered leaves such a panel alone.
    if (const AppRouter *router = AppRouter::current())
        route->m_pageKey = router->topPageKey();
    const QSizeF window = WindowMetrics::instance().windowSize();
    // Tested first, so a dialog wins over the side sheet's options. A window of 479 by 800 gives a
    // width of 439; from 520 on the width stays 480. A requested height of 900 is cut to 720.
    if (options.dialogWhenWide && window.width() >= kDialogMinWidth) {
        route->m_sideSheet = false;
        route->m_dialog = true;
        // Over the whole window: the floating player stays as it is.
        route->m_manipulate = false;
        route->m_width = std::min(window.width() - 40, kDialogMaxWidth);
        route->m_height = std::min(height, 0.9 * window.height());
    } else if (route->m_sideSheet && options.sideWidthFactor) {
        route->m_width = WindowMetrics::instance().windowSize().width() * *options.sideWidthFactor;
        route->m_height = height;
        route->m_fromLeft = options.sideFromLeft;
    } else if (route->m_sideSheet) {
        route->m_width = WindowMetrics::instance().windowSize().width() * kSideSheetWidthFactor;
        route->m_height = sideSheetHeight(height, WindowMetrics::instance().pageContainerHeight(), WindowMetrics::instance().desktopBottomPlayerHeight());
    } else {
        route->m_width = WindowMetrics::instance().windowSize().width();
        route->m_height = height;
    }
    route->m_promise.start();
    route->m_future = route->m_promise.future();
    // Connected before the signals below hand the route out, so a slot that closes it at once
    // still gets it off the stack.
    connect(route, &DropupRoute::closed, this, [this, route] { onClosed(route); });

    m_stack.append(route);
    tellRouter();
    Q_EMIT sheetOpened(route);
    Q_EMIT sheetsChanged();

    if (!route->m_sideSheet && route->m_manipulate) {
        // Visible from the first frame it is drawn in.
        FrameScheduler::afterFrame([route] {
            // The panel may have closed before this runs; it must not raise the flag then.
            if (route->isOpen() && !AppState::instance().showingMobileDropup())
                AppState::instance().setShowingMobileDropup(true);
        }, route);
    }
    return route;
}

void SheetPresenter::tellRouter()
{
    QList<int> ids;
    for (const QPointer<DropupRoute> &r : std::as_const(m_stack)) {
        if (r)
            ids.append(r->sheetId());
    }
    AppRouter::setOpenSheetIds(ids);
}

void SheetPresenter::watchRouter()
{
    // The previous router must no longer close panels. On the first call there is no connection
    // yet and this does nothing.
    disconnect(m_routerWatch);
    if (AppRouter *router = AppRouter::current())
        m_routerWatch = connect(router, &AppRouter::navigationChanged, this, &SheetPresenter::closeUncovered);
}

void SheetPresenter::closeUncovered()
{
    const AppRouter *router = AppRouter::current();
    if (!router)
        return;
    // Finds the lowest panel whose page is gone. With panels A, B and C where only B's page is
    // gone, C closes first, then B, and A stays.
    qsizetype first = -1;
    for (qsizetype i = 0; i < m_stack.size(); ++i) {
        const DropupRoute *route = m_stack.at(i);
        if (route && route->m_pageKey != 0 && !router->showsPage(route->m_pageKey)) {
            first = i;
            break;
        }
    }
    if (first < 0)
        return;
    const QList<QPointer<DropupRoute>> gone = m_stack.mid(first);
    for (auto it = gone.crbegin(); it != gone.crend(); ++it) {
        if (*it)
            (*it)->close();
    }
}

void SheetPresenter::pop(const QVariant &result)
{
    if (DropupRoute *route = top())
        route->close(result);
}

void SheetPresenter::closeAll()
{
    // A copy: each close takes its panel off the stack.
    const QList<QPointer<DropupRoute>> open = m_stack;
    // A panel opened by a slot during this loop is not in the copy and stays open; one that a slot
    // has already closed ignores the second close.
    for (auto it = open.crbegin(); it != open.crend(); ++it) {
        if (*it)
            (*it)->close();
    }
}

QList<QObject *> SheetPresenter::sheets() const
{
    QList<QObject *> list;
    for (const QPointer<DropupRoute> &r : m_stack)
        list.append(r.data());
    return list;
}

// Dialogs are not side sheets, but open switches their reporting off, so they do not count here.
bool SheetPresenter::reportingBottomSheetOpen() const
{
    for (const QPointer<DropupRoute> &r : m_stack) {
        if (r && !r->isSideSheet() && r->manipulateMobileBottomPlayerDisplay())
            return true;
    }
    return false;
}

void SheetPresenter::onClosed(DropupRoute *route)
{
    // Removed before the router and the slots are told, so they see the stack without it.
    m_stack.removeAll(route);
    tellRouter();
    Q_EMIT sheetClosed(route);
    Q_EMIT sheetsChanged();
    if (!route->isSideSheet() && route->manipulateMobileBottomPlayerDisplay()) {
        // Hidden once the frame without it is drawn. A reporting sheet still
        // open below keeps the flag: the floating player must not come back over it.
        FrameScheduler::afterFrame([this] {
            // Read when the frame is over, not at the close: a reporting sheet opened in between
            // also keeps the flag.
            AppState &state = AppState::instance();
            if (reportingBottomSheetOpen() || !state.showingMobileDropup())
                return;
            state.setShowingMobileDropup(false);
            if (keepsBottomBarHidden(state.currentRouterLocation()))
                WindowMetrics::instance().setShowMobileBottomNavigationBar(false);
        });
    }
    // The route is still emitting closed at this point, so deleting it directly would destroy the
    // sender inside its own signal.
    route->deleteLater();
}
