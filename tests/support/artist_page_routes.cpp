/*
 * Answers the artist-page endpoints of a fake platform from one shared in-memory ArtistPageState.
 * install() registers the handlers, and pageSignedIn() wraps them so that a request without a
 * signed-in user gets 401 before a handler runs. The handlers take ids from fields, the query or
 * the path, check the page and the user's role, then change pages, memberships and acting in
 * place, so the next request sees the result. Pages go by two ids: memberships refer to the group
 * id, while acting holds the page's profile id.
 */
#include "support/artist_page_routes.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

// The pointer refers to the element inside pages, so it holds only until that list is changed.
// Null means no page has this group id.
const ArtistPageState::Page *ArtistPageState::page(const QString &groupId) const
{
    for (const Page &p : pages) {
        if (p.groupId == groupId)
            return &p;
    }
    return nullptr;
}

// Looks up by the page's own profile id, which serveSwitch and serveMembers receive. serveSearch
// uses a null result to tell a person's profile from a page's.
const ArtistPageState::Page *ArtistPageState::pageByProfile(const QString &profileId) const
{
    for (const Page &p : pages) {
        if (p.id == profileId)
            return &p;
    }
    return nullptr;
}

// Finds the row whether it is joined or still pending, so callers that care must check pending
// themselves. The pointer is writable, which lets handlers change the row in place, but appending
// to or removing from memberships can invalidate it.
ArtistPageState::Membership *ArtistPageState::membership(const QString &groupId, const QString &profileId)
{
    for (Membership &m : memberships) {
        if (m.groupId == groupId && m.profileId == profileId)
            return &m;
    }
    return nullptr;
}

// An invitation gives no rights: a row with admin set counts only once pending is false.
bool ArtistPageState::isAdmin(const QString &groupId, const QString &profileId) const
{
    for (const Membership &m : memberships) {
        if (m.groupId == groupId && m.profileId == profileId)
            return m.admin && !m.pending;
    }
    return false;
}

namespace {

using PageStatePtr = std::shared_ptr<ArtistPageState>;

// The flag is inserted last, so it overrides a success key already in the body.
ScriptedReply pageOk(QJsonObject body = {})
{
    body.insert(QStringLiteral("success"), true);
    return ScriptedReply::json(body);
}

ScriptedReply pageFail(const QString &message, int status = 400)
{
    return ScriptedReply::json(QJsonObject{{"success", false}, {"message", message}}, status);
}

// Ids are kept as text but sent as JSON numbers when the whole text parses as an integer: "901"
// becomes 901, while "nova" stays a string.
QJsonValue pageIdValue(const QString &id)
{
    bool whole = false;
    const qint64 n = id.toLongLong(&whole);
    return whole ? QJsonValue(n) : QJsonValue(id);
}

// Text that is not a number becomes null rather than 0, so it can be told from a real split of 0.
QJsonValue pageSplitValue(const QString &split)
{
    bool number = false;
    const double value = split.toDouble(&number);
    return number ? QJsonValue(value) : QJsonValue(QJsonValue::Null);
}

// The view block describes the user who asks, not the page, so the caller has to work out
// viewerAdmin from the memberships.
QJsonObject pageEntryOf(const ArtistPageState::Page &page, bool viewerAdmin, const QString &viewer)
{
    return QJsonObject{{"id", pageIdValue(page.id)},
                       {"group_id", pageIdValue(page.groupId)},
                       {"name", page.name},
                       {"img_path", page.imagePath},
                       {"account_type", page.accountType},
                       {"view", QJsonObject{{"is_page_admin", viewerAdmin}, {"profile_id", pageIdValue(viewer)}}}};
}

// The split checked as the client checks it: digits with at most one point, 0 to 100.
bool pageSplitInRange(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!number.match(text).hasMatch())
        return false;
    const double value = text.toDouble();
    return value >= 0.0 && value <= 100.0;
}

using PageHandler = std::function<ScriptedReply(ArtistPageState &, const QString &viewer, const RecordedRequest &)>;

// The returned handler holds its own shared pointer, so the state lives as long as the platform
// keeps the route.
FakePlatform::Handler pageSignedIn(const PageStatePtr &state, PageHandler handler)
{
    return [state, handler](const RecordedRequest &request) {
        // An unset viewer function counts as signed out; calling it would throw. It is read again
        // on each request, so a test can change the user after install().
        const std::optional<QString> viewer = state->viewer ? state->viewer(request) : std::nullopt;
        if (!viewer)
            return ScriptedReply::json(QJsonObject{{"detail", "Authentication credentials were not provided."}}, 401);
        return handler(*state, *viewer, request);
    };
}

// The page's admin asks, or the platform refuses.
std::optional<ScriptedReply> refuseUnlessPageAdmin(const ArtistPageState &s, const QString &groupId, const QString &viewer)
{
    // The page is checked first so that an unknown group gives 404; isAdmin() alone would answer
    // 403. After an empty result the caller may dereference s.page(groupId).
    if (!s.page(groupId))
        return pageFail(QStringLiteral("Page not found."), 404);
    if (!s.isAdmin(groupId, viewer))
        return pageFail(QStringLiteral("Only page admins can do this."), 403);
    return std::nullopt;
}

ScriptedReply servePageList(ArtistPageState &s, const QString &viewer, const RecordedRequest &)
{
    QJsonArray groups;
    QJsonArray pending;
    for (const ArtistPageState::Membership &m : s.memberships) {
        // Rows of other users give null without a lookup, and a row whose group has no page is
        // skipped the same way.
        const ArtistPageState::Page *page = m.profileId == viewer ? s.page(m.groupId) : nullptr;
        if (!page)
            continue;
        (m.pending ? pending : groups).append(pageEntryOf(*page, m.admin && !m.pending, viewer));
    }
    return pageOk({{"profile", QJsonObject{{"id", pageIdValue(s.actingProfile(viewer))}}}, {"groups", groups}, {"pending_groups", pending}});
}

// Only a pending row can be joined, so joining twice fails the second time. The row keeps the
// split and role it was given while pending.
ScriptedReply serveJoin(ArtistPageState &s, const QString &viewer, const RecordedRequest &r)
{
    ArtistPageState::Membership *m = s.membership(r.field("groupid"), viewer);
    if (!m || !m->pending)
        return pageFail(QStringLiteral("There is no invitation to this page."));
    m->pending = false;
    return pageOk({{"message", QStringLiteral("Joined")}});
}

ScriptedReply serveSwitch(ArtistPageState &s, const QString &viewer, const RecordedRequest &r)
{
    const QString target = r.queryValue("profileid");
    // Returning to one's own profile removes the entry instead of storing it, because
    // actingProfile() falls back to the user's own id when there is none.
    if (target == viewer) {
        s.acting.remove(viewer);
        return pageOk({{"message", QStringLiteral("Profile switched")}, {"profileKeyword", s.people.value(viewer).keyword}});
    }
    const ArtistPageState::Page *page = s.pageByProfile(target);
    // The target is a profile id but memberships are keyed by group, so the page has to be found
    // first. An unknown page and a missing membership end in the same 403.
    const ArtistPageState::Membership *m = page ? s.membership(page->groupId, viewer) : nullptr;
    if (!m || m->pending)
        return pageFail(QStringLiteral("You are not a member of this page."), 403);
    s.acting.insert(viewer, target);
    return pageOk({{"message", QStringLiteral("Profile switched to ") + page->name}, {"profileKeyword", page->keyword}});
}

// Counts by the same rule as isAdmin(), so an invited admin does not allow the last joined one to
// leave.
int pageAdminCount(const ArtistPageState &s, const QString &groupId)
{
    int count = 0;
    for (const ArtistPageState::Membership &m : s.memberships)
        count += m.groupId == groupId && m.admin && !m.pending ? 1 : 0;
    return count;
}

// Covers both leaving and removing someone else. A user may remove their own row without being
// admin, which also lets an invited user decline; removing another row needs the admin role.
ScriptedReply serveRemoveMember(ArtistPageState &s, const QString &viewer, const RecordedRequest &r)
{
    const QString groupId = r.field("groupid");
    const QString profileId = r.field("profileid");
    if (!s.page(groupId))
        return pageFail(QStringLiteral("Page not found."), 404);
    ArtistPageState::Membership *m = s.membership(groupId, profileId);
    if (!m)
        return pageFail(QStringLiteral("Not a member of this page."));
    if (profileId == viewer) {
        // Leaving: a page keeps at least one admin.
        if (m->admin && pageAdminCount(s, groupId) == 1)
            return pageFail(QStringLiteral("Make another member admin before you leave this page."));
    } else if (!s.isAdmin(groupId, viewer)) {
        return pageFail(QStringLiteral("Only page admins can do this."), 403);
    }
    // This ends the life of the row m points to, so m must not be used from here on.
    s.memberships.removeIf([&](const ArtistPageState::Membership &x) { return x.groupId == groupId && x.profileId == profileId; });
    // Someone removed from the page must stop acting as it. The page was found above and is not
    // deleted here, so the lookup cannot be null.
    if (s.acting.value(profileId) == s.page(groupId)->id)
        s.acting.remove(profileId);
    return pageOk({{"message", QStringLiteral("Member removed")}});
}

ScriptedReply serveDeletePage(ArtistPageState &s, const QString &viewer, const RecordedRequest &r)
{
    // The group id is the last path segment: a path ending in "/page/901" gives "901".
    const QString groupId = r.path.section(QLatin1Char('/'), -1);
    if (auto refused = refuseUnlessPageAdmin(s, groupId, viewer))
        return *refused;
    // The profile id is copied before the page is erased, since the loop over acting needs it and
    // the lookup would then return null.
    const QString pageId = s.page(groupId)->id;
    s.memberships.removeIf([&](const ArtistPageState::Membership &m) { return m.groupId == groupId; });
    s.pages.removeIf([&](const ArtistPageState::Page &p) { return p.groupId == groupId; });
    // Everyone acting as the deleted page falls back to their own profile. erase() returns the
    // next iterator, so the loop advances only in the other case.
    for (auto it = s.acting.begin(); it != s.acting.end();)
        it = it.value() == pageId ? s.acting.erase(it) : std::next(it);
    return pageOk({{"message", QStringLiteral("Page deleted")}});
}

ScriptedReply serveMembers(ArtistPageState &s, const QString &viewer, const RecordedRequest &r)
{
    const ArtistPageState::Page *page = s.pageByProfile(r.field("profileid"));
    if (!page)
        return pageFail(QStringLiteral("Page not found."), 404);
    // A pending row is enough here, so an invited user can see the member list before joining.
    if (!s.membership(page->groupId, viewer))
        return pageFail(QStringLiteral("You are not a member of this page."), 403);
    const bool viewerAdmin = s.isAdmin(page->groupId, viewer);
    // Pending is tested before admin when a row is sorted, so an invited admin is listed under
    // pending, not under admins.
    QJsonArray admins, plain, pending;
    for (const ArtistPageState::Membership &m : s.memberships) {
        if (m.groupId != page->groupId)
            continue;
        // A profile missing from people gives an empty Person, and the row is still listed.
        const ArtistPageState::Person person = s.people.value(m.profileId);
        QJsonObject entry{{"id", pageIdValue(m.profileId)},
                          {"person_id", pageIdValue(person.personId)},
                          {"name", person.name},
                          {"keyword", person.keyword},
                          {"img_path", person.imagePath},
                          {"percentage_split", pageSplitValue(m.split)},
                          {"is_page_admin", m.admin},
                          {"view", QJsonObject{{"is_page_admin", viewerAdmin}, {"id", pageIdValue(viewer)}}}};
        (m.pending ? pending : m.admin ? admins : plain).append(entry);
    }
    return pageOk({{"admins", admins}, {"members", plain}, {"pending", pending}});
}

ScriptedReply serveSearch(ArtistPageState &s, const QString &viewer, const RecordedRequest &r)
{
    const QString groupId = r.field("groupid");
    if (auto refused = refuseUnlessPageAdmin(s, groupId, viewer))
        return *refused;
    const QString query = r.field("query").trimmed();
    QJsonArray people;
    for (const ArtistPageState::Person &p : std::as_const(s.people)) {
        // Pages, members and people already invited are left out, which matches what serveInvite
        // would refuse. An empty query matches every name.
        if (s.pageByProfile(p.profileId) || s.membership(groupId, p.profileId) || !p.name.contains(query, Qt::CaseInsensitive))
            continue;
        people.append(QJsonObject{{"id", pageIdValue(p.profileId)}, {"name", p.name}, {"img_path", p.imagePath}});
    }
    return pageOk({{"people", people}});
}

ScriptedReply serveInvite(ArtistPageState &s, const QString &viewer, const RecordedRequest &r)
{
    const QString groupId = r.field("groupid");
    if (auto refused = refuseUnlessPageAdmin(s, groupId, viewer))
        return *refused;
    const QString invitee = r.field("invitee_id");
    if (!s.people.contains(invitee))
        return pageFail(QStringLiteral("User not found."), 404);
    if (s.membership(groupId, invitee))
        return pageFail(QStringLiteral("This user is a member or invited already."));
    // The new row is not admin, is pending and has a split of "0". The check above keeps one row
    // per profile and group, which membership() relies on by returning the first match.
    s.memberships.append({groupId, invitee, false, true, QStringLiteral("0")});
    return pageOk({{"message", QStringLiteral("Invitation sent to ") + s.people.value(invitee).name}});
}

ScriptedReply serveSplit(ArtistPageState &s, const QString &viewer, const RecordedRequest &r)
{
    // The path ends in group id and person id: "/membership-split/901/77" gives "901" here and
    // "77" below.
    const QString groupId = r.path.section(QLatin1Char('/'), -2, -2);
    const QString personId = r.path.section(QLatin1Char('/'), -1);
    if (auto refused = refuseUnlessPageAdmin(s, groupId, viewer))
        return *refused;
    const QString split = r.field("percentage_split");
    if (!pageSplitInRange(split))
        return pageFail(QStringLiteral("The split must be between 0 and 100."));
    for (ArtistPageState::Membership &m : s.memberships) {
        // The path carries a person id, while rows hold profile ids, so each row is resolved
        // through people. Pending rows are passed over and keep their split.
        if (m.groupId == groupId && !m.pending && s.people.value(m.profileId).personId == personId) {
            m.split = split;
            return pageOk({{"message", QStringLiteral("Split updated")}});
        }
    }
    return pageFail(QStringLiteral("Not a member of this page."));
}

ScriptedReply serveAdmin(ArtistPageState &s, const QString &viewer, const RecordedRequest &r, bool admin)
{
    const QString groupId = r.field("groupid");
    const QString profileId = r.field("profileid");
    if (auto refused = refuseUnlessPageAdmin(s, groupId, viewer))
        return *refused;
    // The caller is a joined admin at this point and cannot drop their own role, so removing roles
    // never leaves the page without an admin.
    if (!admin && profileId == viewer)
        return pageFail(QStringLiteral("You cannot remove yourself as admin."));
    ArtistPageState::Membership *m = s.membership(groupId, profileId);
    if (!m)
        return pageFail(QStringLiteral("Not a member of this page."));
    // A pending row can take the flag too; isAdmin() ignores it until the invitation is accepted.
    m->admin = admin;
    return pageOk({{"message", admin ? QStringLiteral("Member is now an admin") : QStringLiteral("Admin role removed")}});
}

ScriptedReply serveCreate(ArtistPageState &s, const QString &viewer, const RecordedRequest &r)
{
    const QString name = r.field("name").trimmed();
    if (name.isEmpty() || r.field("account_type").isEmpty() || r.field("city").trimmed().isEmpty())
        return pageFail(QStringLiteral("Name, account type and city are required."));
    ArtistPageState::Page page;
    // The counters advance with each page, so ids are not reused after a deletion. With the
    // default counters the first page gets profile 9601 and group 901.
    page.id = QString::number(s.nextProfile++);
    page.groupId = QString::number(s.nextGroup++);
    page.name = name;
    // Each run of other characters becomes one hyphen, also at the end: "Night Owls!" gives
    // "night-owls-".
    page.keyword = name.toLower().replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
    page.accountType = r.field("account_type");
    page.genres = r.field("genre").split(QStringLiteral(", "), Qt::SkipEmptyParts);
    s.pages.append(page);
    // The creator joins at once as admin with the whole split, so a new page starts with an admin.
    s.memberships.append({page.groupId, viewer, true, false, QStringLiteral("100")});
    return pageOk({{"message", QStringLiteral("Page created")}});
}

} // namespace

namespace ArtistPageRoutes {

void install(FakePlatform &platform, PageStatePtr state)
{
    platform.on("GET", QStringLiteral("/api/v1/dashboard/pages/user-pages"), pageSignedIn(state, servePageList));
    platform.on("POST", QStringLiteral("/api/v1/dashboard/pages/join-page"), pageSignedIn(state, serveJoin));
    platform.on("GET", QStringLiteral("/api/v1/profile/switch-profile"), pageSignedIn(state, serveSwitch));
    platform.on("POST", QStringLiteral("/api/v1/dashboard/pages/remove-page-member"), pageSignedIn(state, serveRemoveMember));
    // A prefix route is used because the group id is part of the path; the split route below does
    // the same.
    platform.onPrefix("DELETE", QStringLiteral("/api/v1/dashboard/pages/page/"), pageSignedIn(state, serveDeletePage));
    platform.on("POST", QStringLiteral("/api/v1/dashboard/pages/page-members"), pageSignedIn(state, serveMembers));
    platform.on("POST", QStringLiteral("/api/v1/dashboard/pages/search-users-to-invite-to-page"), pageSignedIn(state, serveSearch));
    platform.on("POST", QStringLiteral("/api/v1/dashboard/pages/invite-user-to-page"), pageSignedIn(state, serveInvite));
    platform.onPrefix("PUT", QStringLiteral("/api/v1/dashboard/pages/membership-split/"), pageSignedIn(state, serveSplit));
    platform.on("POST", QStringLiteral("/api/v1/dashboard/pages/make-member-page-admin"),
                pageSignedIn(state, [](ArtistPageState &s, const QString &v, const RecordedRequest &r) { return serveAdmin(s, v, r, true); }));
    platform.on("POST", QStringLiteral("/api/v1/dashboard/pages/remove-member-as-admin"),
                pageSignedIn(state, [](ArtistPageState &s, const QString &v, const RecordedRequest &r) { return serveAdmin(s, v, r, false); }));
    platform.on("POST", QStringLiteral("/api/v1/dashboard/pages/create-page"), pageSignedIn(state, serveCreate));
}

} // namespace ArtistPageRoutes
