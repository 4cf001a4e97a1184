/*
 * Two models for an account's pages: one reads the active and pending lists and offers joining,
 * sheets and the create form, the other offers one page's actions. Lists come in through load(),
 * which is started on init, by a pull, after a join and by callbacks, and land in members that
 * tabs() and rows() turn into display values on each read. Row indexes count within the selected
 * tab, so a call from the view means the list shown at that moment. Work that outlives a co_await
 * holds a QPointer to its model, because the screen or sheet can close meanwhile.
 */
#include "components/settings/pages/pages_dashboard_model.h"

#include "common/actions/pages/artist_page_actions.h"
#include "common/actions/pages/artist_page_requests.h"
#include "common/app_tour/app_tour_utils.h"
#include "common/constants/global_constants.h"
#include "common/firebase/firebase_utils.h"
#include "common/utils/ui_timing.h"
#include "components/settings/pages/artist_page_views.h"
#include "common/models/json_fields.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/formatters.h"
#include "common/utils/utils_media.h"
#include "components/shared/dropups/dropup_actions.h"
#include "ff/frame_scheduler.h"
#include "ff/haptic_feedback.h"
#include "ff/nav/app_router.h"
#include "ff/nav/nav_request.h"
#include "ff/window_metrics.h"

#include <QPointer>
#include <QTimer>

#include <QCoroTimer>

namespace {

// Read at each call, so a sheet takes its height from the window as it is when opened: at 800
// high, the members sheet gets 720, the actions sheet 480 and the prompt 400.
double windowHeight() { return WindowMetrics::instance().windowSize().height(); }

} // namespace

PagesDashboardModel::PagesDashboardModel(QObject *parent) : FFModel(parent) {}

// The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
// handle.
void PagesDashboardModel::initState(QObject *) { load(true); }

QList<PagesDashboardTab> PagesDashboardModel::tabs() const
{
    QList<PagesDashboardTab> out;
    // Both counts come from the stored lists whichever tab is selected, so three invitations read
    // "Pending Invites (3)" while "Active" is shown.
    for (const auto &[title, count] : {std::pair{kActive, m_active.size()}, std::pair{kPending, m_pending.size()}})
        out.append(PagesDashboardTab{title, QStringLiteral("%1 (%2)").arg(title).arg(count), title == m_tab});
    return out;
}

QList<PagesDashboardRow> PagesDashboardModel::rows() const
{
    QList<PagesDashboardRow> out;
    const QList<ArtistPage> &list = shown();
    for (int i = 0; i < list.size(); ++i) {
        const ArtistPage &page = list.at(i);
        // The index given here is what the view hands back to join(), openMembers() and
        // openActions(), so rows must keep the order of shown(). The joining mark also needs the
        // pending tab, or the active row with the same number would show it.
        out.append(PagesDashboardRow{i, page.name, page.roleLine(m_actingId), ArtistPageViews::pictureUrl(page.imagePath),
                                     m_tab == kPending, m_tab == kPending && m_joining == i});
    }
    return out;
}

QString PagesDashboardModel::emptyText() const
{
    return m_tab == kActive ? QStringLiteral("No Active Pages") : QStringLiteral("No Pending Invites");
}

void PagesDashboardModel::selectTab(const QString &title)
{
    // Unknown titles are ignored, which keeps m_tab at one of the two constants; shown() would
    // treat anything but kActive as the pending list.
    if (title != kActive && title != kPending)
        return;
    m_tab = title;
    Q_EMIT changed();
}

QCoro::QmlTask PagesDashboardModel::reload(bool showLoader)
{
    // The model and flag are parameters, not captures: parameters are copied into the coroutine's
    // frame, while captures would die with this temporary lambda at the first suspension. The
    // other QmlTask methods here follow the same pattern.
    return [](QPointer<PagesDashboardModel> self, bool showLoader) -> QCoro::Task<void> {
        if (self)
            co_await self->load(showLoader);
    }(this, showLoader);
}

QCoro::QmlTask PagesDashboardModel::pullToRefresh()
{
    HapticFeedback::instance().lightImpact();
    return reload(false);
}

QCoro::Task<bool> PagesDashboardModel::load(bool showLoader)
{
    QPointer<PagesDashboardModel> self(this);
    // Each load takes the next number. If load 1 waits while a pull starts load 2, the reply to 1
    // finds 1 != 2 and leaves both the lists and the loading flag to load 2.
    const quint64 generation = ++m_generation;
    if (showLoader) {
        m_loading = true;
        Q_EMIT changed();
    }
    const ApiReply reply = co_await ArtistPageRequests::userPages();
    // A reply of an earlier load is dropped: the later one tells the lists as they are.
    if (!self || self->isDisposed() || generation != self->m_generation)
        co_return false;
    // A failed read keeps the lists already held. The flag is cleared even when this load did not
    // raise it, since it may have overtaken one that did.
    if (!reply.success()) {
        reply.showErrorToast(5000);
        m_loading = false;
        Q_EMIT changed();
        co_return false;
    }
    ArtistPagesReply pages = ArtistPagesReply::fromJson(reply.map());
    // Stored before the signal below, because rows() needs the acting profile to word each role
    // line.
    m_actingId = pages.actingProfileId;
    m_active = std::move(pages.active);
    m_pending = std::move(pages.pending);
    Q_EMIT changed();
    // The placeholder stays a moment below the rows that came.
    co_await QCoro::sleepFor(std::chrono::milliseconds(UiTiming::ms(kPlaceholderHoldMs)));
    // The model may have gone during the hold. A newer load is no reason to fail here: this one's
    // lists were taken over, so it still goes on to return true.
    if (!self || self->isDisposed())
        co_return false;
    // A later load owns the flag now.
    if (generation == m_generation && m_loading) {
        m_loading = false;
        Q_EMIT changed();
    }
    // Reached after each successful load, pulls included; checkPageTutorial() decides whether
    // anything is shown.
    initPageTutorial();
    co_return true;
}

void PagesDashboardModel::initPageTutorial()
{
    QPointer<PagesDashboardModel> self(this);
    // Waiting for a frame lets the view take up the new rows before the tour is considered.
    FrameScheduler::afterFrame([self] {
        if (self && !self->isDisposed())
            FirebaseUtils::runDetached(self->checkPageTutorial(), "pages dashboard tour");
    }, this);
}

QCoro::Task<void> PagesDashboardModel::checkPageTutorial()
{
    QPointer<PagesDashboardModel> self(this);
    const bool show = co_await AppTourUtils::checkIfShouldShowAppTourOnPageAndMarkViewed(QStringLiteral("seenPagesDashboardPageTour"));
    // Only the first check of a user says yes; the keys stay until the tour ends.
    if (!self || self->isDisposed() || !show)
        co_return;
    // The anchors are switched on first and the tour is requested kTourDelayMs later, so the view
    // has time to put them on its controls.
    m_tourKeysOn = true;
    Q_EMIT tourChanged();
    QTimer::singleShot(UiTiming::ms(kTourDelayMs), this, [self] {
        if (self && !self->isDisposed())
            Q_EMIT self->showTourRequested();
    });
}

QList<AppTourStep> PagesDashboardModel::tourSteps()
{
    // Only the first step depends on the screen size. It is read when the list is built, and
    // bindings read the list again only on tourChanged.
    const bool large = GlobalConstants::isLargeScreen();
    const Qt::Alignment end = Qt::AlignRight;
    const Qt::Alignment corner = Qt::AlignBottom | Qt::AlignRight;
    return {AppTourStep::placed(QStringLiteral("createPage"),
                                QStringLiteral("Create a new page (sub-account) that will fall under your main account"),
                                large ? 0.6 : 0.7, 0, end, end,
                                large ? Qt::AlignTop | Qt::AlignRight : Qt::AlignBottom | Qt::AlignLeft),
            AppTourStep::placed(QStringLiteral("managePage"), QStringLiteral("Invite and manage members of a page (sub-account)"),
                                -1, 280, end, end, corner),
            AppTourStep::placed(QStringLiteral("pageDropdown"), QStringLiteral("Edit page, switch to page or leave page"), -1,
                                280, end, end, corner),
            AppTourStep::placed(QStringLiteral("pendingInvitesTab"), QStringLiteral("View your invites to other pages"), -1, 300,
                                Qt::AlignLeft, Qt::AlignLeft, corner)};
}

void PagesDashboardModel::tourFinished()
{
    // Calling this without a running tour, or twice, changes nothing and sends no signal.
    if (!m_tourKeysOn)
        return;
    m_tourKeysOn = false;
    Q_EMIT tourChanged();
}

// Gives null for an index outside the shown list: with three rows, 0 to 2 are valid. The pointer
// leads into the stored list and dangles once a load replaces it, so callers must copy the page
// before they suspend.
const ArtistPage *PagesDashboardModel::at(int index) const
{
    const QList<ArtistPage> &list = shown();
    return index >= 0 && index < list.size() ? &list.at(index) : nullptr;
}

QCoro::QmlTask PagesDashboardModel::join(int index)
{
    return [](QPointer<PagesDashboardModel> self, int index) -> QCoro::Task<void> {
        const ArtistPage *page = self ? self->at(index) : nullptr;
        // One join at a time: m_joining holds the running row's index, or -1 when none runs.
        if (!page || self->m_joining >= 0)
            co_return;
        // Copied because the lists may be replaced while the join waits.
        const ArtistPage joining = *page;
        self->m_joining = index;
        Q_EMIT self->changed();
        const QPointer<QObject> holder(self.data());
        const bool joined = co_await ArtistPageActions::join(holder, joining);
        // The ring stays until the lists are read again.
        if (joined && self)
            co_await self->load(true);
        if (!self)
            co_return;
        // Reset after a failed join too, so that the row can be tried again.
        self->m_joining = -1;
        Q_EMIT self->changed();
    }(this, index);
}

QCoro::QmlTask PagesDashboardModel::openMembers(int index)
{
    return [](QPointer<PagesDashboardModel> self, int index) -> QCoro::Task<void> {
        const ArtistPage *page = self ? self->at(index) : nullptr;
        if (!page)
            co_return;
        HapticFeedback::instance().lightImpact();
        // The sheet returns nothing and the dashboard is not read again when
        // it closes: its list shows no members.
        const DropupWidget sheet =
            DropupWidget::named(QStringLiteral("PageMembersDropupWidget"), {{QStringLiteral("page"), QVariant::fromValue(*page)}});
        co_await DropupUtils::showDropup(sheet, self.data(), 0.9 * windowHeight());
    }(this, index);
}

QCoro::QmlTask PagesDashboardModel::openActions(int index)
{
    return [](QPointer<PagesDashboardModel> self, int index) -> QCoro::Task<void> {
        const ArtistPage *page = self ? self->at(index) : nullptr;
        if (!page)
            co_return;
        HapticFeedback::instance().lightImpact();
        // The callback holds only a QPointer, so calling it after the dashboard has gone does
        // nothing.
        const QVariant onRefresh = DropupCallback::wrap([self]() -> QCoro::Task<void> {
            if (self)
                co_await self->load(true);
        }, self.data());
        const DropupWidget sheet = DropupWidget::named(PageActionsDropupModel::view(),
                                                       {{QStringLiteral("page"), QVariant::fromValue(*page)},
                                                        {QStringLiteral("actingProfileId"), self->m_actingId},
                                                        {QStringLiteral("refreshCallback"), onRefresh}});
        co_await DropupUtils::showDropup(sheet, self.data(), 0.6 * windowHeight());
    }(this, index);
}

QCoro::QmlTask PagesDashboardModel::createPage()
{
    return [](QPointer<PagesDashboardModel> self) -> QCoro::Task<void> {
        HapticFeedback::instance().lightImpact();
        AppRouter *router = AppRouter::current();
        if (!router)
            co_return;
        const NavRequest request = NavRequest::createPage();
        const QVariant result = co_await router->pushForResult(request);
        // Only the result "refreshPages" causes a new read; leaving the form with any other result
        // keeps the lists as they are.
        if (self && result.toString() == QLatin1String("refreshPages"))
            co_await self->load(true);
    }(this);
}

// ---- the actions sheet ----

void PageActionsDropupModel::setPage(const ArtistPage &page)
{
    m_page = page;
    Q_EMIT changed();
}

void PageActionsDropupModel::setActingProfileId(const QString &id)
{
    // The switch action depends on this id, so the signal makes bindings compute actions() again.
    // That way the order in which the sheet's properties are set does not matter.
    m_actingId = id;
    Q_EMIT changed();
}

void PageActionsDropupModel::setRefreshCallback(const QVariant &callback)
{
    m_onRefresh = callback;
    Q_EMIT changed();
}

void PageActionsDropupModel::initState(QObject *) {}

QList<PageAction> PageActionsDropupModel::actions() const
{
    // Built anew on each read from what the page's own rules allow; the order of the checks is the
    // order of the entries.
    const QString &acting = m_actingId;
    QList<PageAction> out;
    const auto add = [&](const char *key, const char *title, const char *icon) {
        out.append(PageAction{QLatin1String(key), QLatin1String(title), QLatin1String(icon)});
    };
    if (m_page.canSwitchTo(acting))
        add("switch", "Switch to profile", "ri-exchange-line");
    if (m_page.canEdit())
        add("edit", "Edit page", "ri-edit-line");
    if (m_page.canLeave())
        add("leave", "Leave page", "ri-logout-box-r-line");
    if (m_page.canDelete())
        add("delete", "Delete page", "ri-delete-bin-6-line");
    return out;
}

QCoro::QmlTask PageActionsDropupModel::run(QObject *content, const QString &key) { return runTask(QPointer<QObject>(content), key); }

QCoro::Task<void> PageActionsDropupModel::runTask(QPointer<QObject> content, QString key)
{
    // A second tap while a prompt is open is ignored, as m_busy stays set until that prompt has
    // closed.
    if (!m_busy.isEmpty())
        co_return;
    HapticFeedback::instance().lightImpact();
    QPointer<PageActionsDropupModel> self(this);
    QPointer<DropupRoute> sheet(DropupActions::routeOf(content));
    // The page, and below it the refresh callback, are copied so that the prompt acts on what it
    // named even if the sheet's properties change meanwhile.
    const ArtistPage page = m_page;
    const QString name = page.name;
    QString title, text, button;
    if (key == QLatin1String("switch")) {
        title = QStringLiteral("Switch profile");
        text = QStringLiteral("This will switch your profile to ") + name;
        button = QStringLiteral("Switch profile");
    } else if (key == QLatin1String("edit")) {
        title = QStringLiteral("Edit Page");
        text = QStringLiteral("This will switch your profile to ") + name + QStringLiteral(" to allow editing");
        button = QStringLiteral("Proceed to edit");
    } else if (key == QLatin1String("leave")) {
        title = QStringLiteral("Leave Page?");
        text = QStringLiteral("Are you sure you want to leave ") + name + QLatin1Char('?');
        button = QStringLiteral("Leave page");
    } else if (key == QLatin1String("delete")) {
        title = QStringLiteral("Delete Page?");
        text = QStringLiteral("Are you sure you want to delete ") + name + QLatin1Char('?');
        button = QStringLiteral("Delete page");
    } else {
        // An unknown key ends here, before m_busy is set, so the sheet is not left blocked.
        co_return;
    }
    // Shared between the confirm callback, which writes it, and this coroutine, which reads it
    // after the prompt closes. It stays false when the user cancels or the action fails.
    auto done = std::make_shared<bool>(false);
    const QVariant refresh = m_onRefresh;
    const QVariant onAction = DropupCallback::wrap([self, key, page, done, refresh]() -> QCoro::Task<void> {
        const QPointer<QObject> holder(self.data());
        if (key == QLatin1String("switch") || key == QLatin1String("edit")) {
            // An empty optional means the switch did not happen. Editing then goes on to the
            // profile named by the returned keyword, while a plain switch stops here.
            const std::optional<QString> keyword = co_await ArtistPageActions::switchTo(holder, page);
            *done = keyword.has_value();
            if (keyword && key == QLatin1String("edit"))
                NavRequest::profile(*keyword).push();
        } else {
            if (key == QLatin1String("leave"))
                *done = co_await ArtistPageActions::leave(holder, page);
            else
                *done = co_await ArtistPageActions::remove(holder, page);
            // Leaving or deleting changes the lists, so the opener is told, but only after success
            // and while this model still exists.
            if (*done && self)
                DropupActions::awaitCallback(self.data(), refresh);
        }
    }, this);
    m_busy = key;
    Q_EMIT changed();
    const QVariantMap properties{{QStringLiteral("title"), title},
                                 {QStringLiteral("message"), text},
                                 {QStringLiteral("confirmButtonText"), button},
                                 {QStringLiteral("confirmCallback"), onAction}};
    const DropupWidget prompt = DropupWidget::named(QStringLiteral("PageActionPromptDropupWidget"), properties);
    co_await DropupUtils::showDropup(prompt, this, 0.5 * windowHeight());
    // If the sheet went away with the prompt, there is no state to reset and nothing left to
    // close.
    if (!self)
        co_return;
    m_busy.clear();
    Q_EMIT changed();
    if (*done)
        DropupActions::close(sheet);
}

// Taken from the navigation request itself, so the name is not spelled out a second time here.
QString PagesDashboardModel::routeName() { return NavRequest::pages().routeName; }
