/*
 * Builds the platform's page requests and wraps most raw JSON answers in an ApiReply for the
 * caller to judge. Form requests share post(), which sends them authenticated, while deletion and
 * the split put their ids in the URL path instead. Ids placed in a form or query pass through
 * idValue(), so they have one wire type wherever they appear. Errors are not handled or shown
 * here; that is left to the callers.
 */
#include "common/actions/pages/artist_page_requests.h"

#include "common/services/api_payload.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"

namespace {

// Ids travel as the platform gave them: whole numbers as numbers.
ApiValue idValue(const QString &id)
{
    // "42" is sent as the number 42; "a42", an empty id or one too large for qint64 stays text.
    bool whole = false;
    const qint64 number = id.toLongLong(&whole);
    return whole ? ApiValue(number) : ApiValue(id);
}

// `form` is a by-value parameter, so it lives in the coroutine frame until the request has
// completed.
QCoro::Task<ApiReply> post(QString url, ApiMap form)
{
    const QJsonValue raw = co_await APIService::postRequest(url, true, form);
    co_return ApiReply(raw);
}

} // namespace

namespace ArtistPageRequests {

QCoro::Task<ApiReply> userPages()
{
    const QJsonValue raw = co_await APIService::getRequest(PageEndpoints::getUserPages(), true);
    co_return ApiReply(raw);
}

QCoro::Task<ApiReply> join(QString groupId)
{
    ApiMap form;
    form.set(QStringLiteral("groupid"), idValue(groupId));
    co_return co_await post(PageEndpoints::joinPage(), form);
}

QCoro::Task<ApiReply> switchTo(QString profileId)
{
    ApiMap query;
    query.set(QStringLiteral("profileid"), idValue(profileId));
    // A GET with the id in the query, although it changes which profile is acting.
    const QJsonValue raw = co_await APIService::getRequest(ProfileEndpoints::switchProfile(), true, query);
    co_return ApiReply(raw);
}

QCoro::Task<ApiReply> removeMember(QString groupId, QString profileId)
{
    ApiMap form;
    form.set(QStringLiteral("profileid"), idValue(profileId));
    form.set(QStringLiteral("groupid"), idValue(groupId));
    co_return co_await post(PageEndpoints::removePageMember(), form);
}

QCoro::Task<ApiReply> deletePage(QString groupId)
{
    // The id is appended as it stands, without idValue() or escaping: group 17 gives the page URL
    // followed by "/17".
    const QString url = PageEndpoints::page() + QLatin1Char('/') + groupId;
    const QJsonValue raw = co_await APIService::deleteRequest(url);
    co_return ApiReply(raw);
}

QCoro::Task<ApiReply> members(QString pageId)
{
    ApiMap form;
    // Takes the page's own profile id, not the group id that the neighbouring requests use.
    form.set(QStringLiteral("profileid"), idValue(pageId));
    co_return co_await post(PageEndpoints::getPageMembers(), form);
}

QCoro::Task<ApiReply> searchInvitees(QString groupId, QString query)
{
    ApiMap form;
    form.set(QStringLiteral("groupid"), idValue(groupId));
    // The search text skips idValue(), so a typed "123" stays text rather than becoming a number.
    form.set(QStringLiteral("query"), query);
    co_return co_await post(PageEndpoints::searchUsersToInviteToPage(), form);
}

QCoro::Task<ApiReply> invite(QString groupId, QString inviteeId)
{
    ApiMap form;
    form.set(QStringLiteral("groupid"), idValue(groupId));
    form.set(QStringLiteral("invitee_id"), idValue(inviteeId));
    co_return co_await post(PageEndpoints::inviteUserToPage(), form);
}

QCoro::Task<ApiReply> setSplit(QString groupId, QString personId, QString split)
{
    // Group first, then person: group 17 and person 42 end the URL in "/17/42". Swapping them
    // would address another membership.
    const QString url = PageEndpoints::membershipSplit() + QLatin1Char('/') + groupId + QLatin1Char('/') + personId;
    ApiMap form;
    // " 25 " goes out as the text "25". The split's rules are not checked here; saveSplit()
    // applies them before calling.
    form.set(QStringLiteral("percentage_split"), split.trimmed());
    const QJsonValue raw = co_await APIService::putRequest(url, form);
    co_return ApiReply(raw);
}

QCoro::Task<ApiReply> makeAdmin(QString groupId, QString profileId)
{
    ApiMap form;
    form.set(QStringLiteral("profileid"), idValue(profileId));
    form.set(QStringLiteral("groupid"), idValue(groupId));
    co_return co_await post(PageEndpoints::makeMemberPageAdmin(), form);
}

QCoro::Task<ApiReply> removeAdmin(QString groupId, QString profileId)
{
    ApiMap form;
    form.set(QStringLiteral("profileid"), idValue(profileId));
    form.set(QStringLiteral("groupid"), idValue(groupId));
    co_return co_await post(PageEndpoints::removeMemberAsAdmin(), form);
}

QCoro::Task<ApiReply> create(NewPageForm pageForm)
{
    ApiMap form;
    // Field names and values come from the form object, so a new field is added there and needs no
    // change here.
    for (const auto &[name, value] : pageForm.fields())
        form.set(name, value);
    co_return co_await post(PageEndpoints::createPage(), form);
}

QCoro::Task<QJsonValue> accountTypes()
{
    // Returns the raw value rather than an ApiReply because the answer is a bare array, so the
    // caller checks its type.
    co_return co_await APIService::getRequest(ProfileEndpoints::getAccountTypes(), false);
}

QCoro::Task<QJsonValue> specializations()
{
    co_return co_await APIService::getRequest(ProfileEndpoints::getSpecializations(), false);
}

QCoro::Task<ApiReply> autocomplete(QString info)
{
    ApiMap query;
    // The parameter is a list even for one name: "genres" is passed as a list with that single
    // element.
    const QStringList infos{info};
    query.set(QStringLiteral("info"), infos);
    const QJsonValue raw = co_await APIService::getRequest(SuggestionEndpoints::getAutocomplete(), false, query);
    co_return ApiReply(raw);
}

QCoro::Task<ApiReply> locations(QString typed)
{
    ApiMap query;
    // Blank input is not stopped here; it still sends a request, with an empty value.
    query.set(QStringLiteral("value"), typed.trimmed());
    const QJsonValue raw = co_await APIService::getRequest(SuggestionEndpoints::locationSearch(), false, query);
    co_return ApiReply(raw);
}

} // namespace ArtistPageRequests
