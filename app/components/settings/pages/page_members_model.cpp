/*
 * Keeps the three member lists of a page and runs the searches and changes made on them. Views get
 * rows built from the lists, and refer back to a member by section title and index. Typing
 * restarts a timer that leads to one search, with a generation counter guarding against late
 * replies. Invitations, split changes and confirmed role changes share one ending: if something
 * changed, the owner's callback is awaited and then the lists are loaded again.
 */
#include "components/settings/pages/page_members_model.h"

#include "common/actions/pages/artist_page_actions.h"
#include "common/actions/pages/artist_page_requests.h"
#include "common/firebase/firebase_analytics_utils.h"
#include "components/settings/pages/artist_page_views.h"
#include "common/models/json_fields.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/formatters.h"
#include "common/utils/utils_media.h"
#include "components/shared/dropups/dropup_actions.h"
#include "ff/nav/nav_request.h"
#include "ff/window_metrics.h"

#include <QPointer>

namespace {

// Shared by all instances. A new value applies from the next keystroke, as a timer already running
// keeps its interval.
int g_searchDelayMs = 1200;

} // namespace

int PageMembersModel::searchDelayMs() { return g_searchDelayMs; }
void PageMembersModel::setSearchDelayMs(int ms) { g_searchDelayMs = ms; }

PageMembersModel::PageMembersModel(QObject *parent) : FFModel(parent)
{
    m_searchTimer.setSingleShot(true);
    // Reads m_query when the timer fires, so the search uses the latest text.
    connect(&m_searchTimer, &QTimer::timeout, this, [this] { search(m_query); });
}

void PageMembersModel::setPage(const ArtistPage &page)
{
    m_page = page;
    Q_EMIT changed();
}

void PageMembersModel::initState(QObject *) { load(); }

// The section titles double as lookup keys, so they must match those used in sections(). The
// pointer refers to a member list, whose contents the next successful load replaces.
const QList<PageMember> *PageMembersModel::listOf(const QString &section) const
{
    if (section == QLatin1String("Admins"))
        return &m_admins;
    if (section == QLatin1String("Members"))
        return &m_members;
    if (section == QLatin1String("Pending"))
        return &m_pending;
    return nullptr;
}

const PageMember *PageMembersModel::at(const QString &section, int index) const
{
    const QList<PageMember> *list = listOf(section);
    // Returns null for an unknown section or an index out of range, for example index 2 in a list
    // of two. Callers must test for it.
    return list && index >= 0 && index < list->size() ? &list->at(index) : nullptr;
}

QList<PageMemberSection> PageMembersModel::sections() const
{
    QList<PageMemberSection> out;
    for (const QString &title : {QStringLiteral("Admins"), QStringLiteral("Members"), QStringLiteral("Pending")}) {
        // The dereference relies on listOf knowing each of the three titles in this loop.
        const QList<PageMember> &list = *listOf(title);
        PageMemberSection section{title, title == QLatin1String("Pending"), {}};
        for (int i = 0; i < list.size(); ++i) {
            const PageMember &m = list.at(i);
            const MemberControls c = MemberControls::of(m, section.pending);
            // The row carries its section title and its index within that section, which is what
            // the member actions expect back. The last field marks the row whose change is under
            // way.
            section.rows.append(PageMemberRow{title, i, m.id, m.name, ArtistPageViews::pictureUrl(m.imagePath),
                                              m.splitText, m.isAdmin, c.split, c.makeAdmin, c.removeAdmin, c.remove,
                                              m_busyId == m.id});
        }
        out.append(section);
    }
    return out;
}

QCoro::QmlTask PageMembersModel::reload()
{
    // The lambda captures nothing and takes its data as parameters. Parameters are copied into the
    // coroutine frame, while captures would vanish with the temporary lambda at the first
    // suspension.
    return [](QPointer<PageMembersModel> self) -> QCoro::Task<void> {
        if (self)
            co_await self->load();
    }(this);
}

QCoro::Task<bool> PageMembersModel::load()
{
    QPointer<PageMembersModel> self(this);
    m_loading = true;
    Q_EMIT changed();
    const ApiReply reply = co_await ArtistPageRequests::members(m_page.id);
    if (!self || self->isDisposed())
        co_return false;
    if (reply.success()) {
        PageMembersReply sections = PageMembersReply::fromJson(reply.map());
        m_admins = std::move(sections.admins);
        m_members = std::move(sections.members);
        m_pending = std::move(sections.pending);
    } else {
        // On failure the lists already shown stay in place.
        reply.showErrorToast(5000);
    }
    m_loading = false;
    Q_EMIT changed();
    co_return reply.success();
}

void PageMembersModel::setQuery(const QString &text)
{
    m_query = text;
    // Makes the reply to an earlier search stale at once, not only when the next search starts.
    ++m_searchGeneration;
    // A query of spaces asks nothing.
    if (text.trimmed().isEmpty()) {
        m_searchTimer.stop();
        m_suggestions.clear();
        m_searching = false;
    } else {
        // Starting a running timer restarts it. With a delay of 1200 ms, keys at 0 and 500 ms lead
        // to a single search at 1700 ms.
        m_searchTimer.start(g_searchDelayMs);
    }
    Q_EMIT searchChanged();
}

QCoro::Task<void> PageMembersModel::search(QString query)
{
    QPointer<PageMembersModel> self(this);
    // Raised again so that each search has its own number. In a new model, typing gives 1 and the
    // search 2. Typing again during the wait gives 3, and reply 2 is dropped.
    const quint64 generation = ++m_searchGeneration;
    m_searching = true;
    // Old suggestions go before the request, so results for a different query are not shown while
    // waiting.
    m_suggestions.clear();
    Q_EMIT searchChanged();
    const ApiReply reply = co_await ArtistPageRequests::searchInvitees(m_page.groupId, query);
    // Only the reply to the last query typed lands.
    if (!self || self->isDisposed() || generation != self->m_searchGeneration)
        co_return;
    m_searching = false;
    if (reply.success()) {
        for (const PageInvitee &person : PageInvitee::searchResultsFromJson(reply.map()))
            m_suggestions.append(
                PageInviteSuggestion{person.id, person.name, ArtistPageViews::pictureUrl(person.imagePath)});
    } else {
        reply.showErrorToast(5000);
    }
    Q_EMIT searchChanged();
}

QCoro::Task<void> PageMembersModel::afterChange(bool changed)
{
    if (!changed)
        co_return;
    QPointer<PageMembersModel> self(this);
    // A local copy, because the model and its member may be gone before the callback finishes.
    const QVariant onChange = m_onChange;
    // The callback is awaited before loading, so the owner's own follow-up is complete when the
    // lists are read again.
    co_await DropupActions::awaitCallback(this, onChange);
    if (self)
        co_await self->load();
}

QCoro::QmlTask PageMembersModel::invite(const QVariant &id)
{
    return [](QPointer<PageMembersModel> self, QString id) -> QCoro::Task<void> {
        if (!self || id.isEmpty())
            co_return;
        // The search is reset before the invitation is sent: stopping the timer prevents a pending
        // search, and the new generation drops a reply under way.
        self->m_query.clear();
        self->m_suggestions.clear();
        self->m_searchTimer.stop();
        ++self->m_searchGeneration;
        Q_EMIT self->searchChanged();
        const QPointer<QObject> holder(self.data());
        // Copied before the wait, so the request does not depend on the model staying alive.
        const QString groupId = self->m_page.groupId;
        self->m_inviting = true;
        Q_EMIT self->changed();
        const bool invited = co_await ArtistPageActions::invite(holder, groupId, id);
        // The flag is cleared after success and failure alike, but only if the model still exists.
        if (self) {
            self->m_inviting = false;
            Q_EMIT self->changed();
        }
        // The first invitation this screen sends is reported, once.
        if (self && invited && !self->m_inviteLogged) {
            // Set only after a successful invitation, so a failed first attempt does not use up
            // the single report.
            self->m_inviteLogged = true;
            FirebaseAnalyticsUtils::instance().logScreenView(
                {{QStringLiteral("description"), QStringLiteral("add_member_action")}});
        }
        if (self)
            co_await self->afterChange(invited);
    }(this, id.toString());
}

QCoro::QmlTask PageMembersModel::saveSplit(const QString &section, int index, const QString &split)
{
    return [](QPointer<PageMembersModel> self, QString section, int index, QString split) -> QCoro::Task<void> {
        const PageMember *found = self ? self->at(section, index) : nullptr;
        if (!found)
            co_return;
        // Copied because the pointer leads into a list that a reload during the wait could
        // replace.
        const PageMember member = *found;
        const QPointer<QObject> holder(self.data());
        const QString groupId = self->m_page.groupId;
        const bool saved = co_await ArtistPageActions::saveSplit(holder, groupId, member, split);
        if (self)
            co_await self->afterChange(saved);
    }(this, section, index, split);
}

QCoro::QmlTask PageMembersModel::ask(const QString &section, int index, const QString &what)
{
    return [](QPointer<PageMembersModel> self, QString section, int index, QString what) -> QCoro::Task<void> {
        const PageMember *found = self ? self->at(section, index) : nullptr;
        // Refuses a new prompt while another member's change is running, since m_busyId holds only
        // one id.
        if (!found || !self->m_busyId.isEmpty())
            co_return;
        const PageMember member = *found;
        // The permission is worked out again from the member itself, so an action its controls do
        // not offer ends in the last branch without a prompt.
        const MemberControls controls = MemberControls::of(member, section == QLatin1String("Pending"));
        QString title, text, button;
        if (what == QLatin1String("remove") && controls.remove) {
            title = QStringLiteral("Remove Member?");
            text = QStringLiteral("Are you sure you want to remove ") + member.name + QStringLiteral(" from page?");
            button = QStringLiteral("Remove member");
        } else if (what == QLatin1String("removeAdmin") && controls.removeAdmin) {
            title = QStringLiteral("Remove as Admin?");
            text = QStringLiteral("Are you sure you want to remove ") + member.name + QStringLiteral(" from being a page admin?");
            button = QStringLiteral("Remove as admin");
        } else if (what == QLatin1String("makeAdmin") && controls.makeAdmin) {
            title = QStringLiteral("Make an Admin?");
            text = QStringLiteral("Are you sure you want to make ") + member.name + QStringLiteral(" a page admin?");
            button = QStringLiteral("Make admin");
        } else {
            co_return;
        }
        // Shared between the confirm callback, which writes the result, and the code after the
        // prompt, which reads it. It stays false if the prompt is closed without confirming.
        auto done = std::make_shared<bool>(false);
        const QString groupId = self->m_page.groupId;
        const QVariant onAction = DropupCallback::wrap([self, what, member, groupId, done]() -> QCoro::Task<void> {
            const QPointer<QObject> holder(self.data());
            // Only the busy mark needs the model. The request below works from captured copies of
            // the member and the group id.
            if (self) {
                self->m_busyId = member.id;
                Q_EMIT self->changed();
            }
            if (what == QLatin1String("remove"))
                *done = co_await ArtistPageActions::removeMember(holder, groupId, member);
            else if (what == QLatin1String("removeAdmin"))
                *done = co_await ArtistPageActions::removeAdmin(holder, groupId, member);
            else
                *done = co_await ArtistPageActions::makeAdmin(holder, groupId, member);
            // The model is checked again because it may have been destroyed during the request.
            // Clearing the id lets ask() open prompts again.
            if (self) {
                self->m_busyId.clear();
                Q_EMIT self->changed();
            }
        }, self.data());
        const QVariantMap properties{{QStringLiteral("title"), title},
                                     {QStringLiteral("message"), text},
                                     {QStringLiteral("confirmButtonText"), button},
                                     {QStringLiteral("confirmCallback"), onAction}};
        const DropupWidget prompt = DropupWidget::named(QStringLiteral("PageActionPromptDropupWidget"), properties);
        co_await DropupUtils::showDropup(prompt, self.data(), 0.5 * WindowMetrics::instance().windowSize().height());
        // A prompt that was dismissed, or an action that failed, passes false here and causes no
        // reload.
        if (self)
            co_await self->afterChange(*done);
    }(this, section, index, what);
}

void PageMembersModel::openProfile(const QString &section, int index) const
{
    const PageMember *member = at(section, index);
    // A stale index or a member without a keyword opens nothing, as the keyword is what the
    // profile route is built from.
    if (member && !member->keyword.isEmpty())
        NavRequest::profile(member->keyword).push();
}
