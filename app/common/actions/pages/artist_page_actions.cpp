/*
 * Runs the artist page actions as coroutines: each awaits its request, then turns the reply into a
 * toast and a result for the caller. Most end in report(), which ties the toast to the holder but
 * not the result, so a caller still learns the outcome after its screen has gone. Arguments are
 * taken by value because they must outlive the suspension, and the QPointer turns null by itself
 * if the model dies meanwhile.
 */
#include "common/actions/pages/artist_page_actions.h"

#include "common/actions/api/global_api_actions.h"
#include "common/actions/pages/artist_page_requests.h"
#include "ff/haptic_feedback.h"
#include "common/utils/snack_bar_helper.h"

namespace {

void success(const QPointer<QObject> &holder, const QVariant &message)
{
    if (holder)
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"), message, 3000);
}

// The reply's outcome shown while the holder lives: its message on success
// (or `successMessage` when given), the error toast otherwise.
bool report(const QPointer<QObject> &holder, const ApiReply &reply, const QString &successMessage = QString())
{
    if (reply.success()) {
        // An empty `successMessage` means the platform's own message is shown.
        success(holder, successMessage.isEmpty() ? reply.message() : QVariant(successMessage));
        return true;
    }
    if (holder)
        reply.showErrorToast(5000);
    return false;
}

} // namespace

namespace ArtistPageActions {

QCoro::Task<std::optional<QString>> switchTo(QPointer<QObject> holder, ArtistPage page)
{
    HapticFeedback::instance().lightImpact();
    const ApiReply reply = co_await ArtistPageRequests::switchTo(page.id);
    if (!reply.success()) {
        // Called for its error toast; the false it returns is already known here.
        report(holder, reply);
        co_return std::nullopt;
    }
    // Awaited before the toast and the return, so the caller continues after the profile read has
    // finished.
    co_await GlobalAPIActions::getUserProfile(false);
    success(holder, reply.message());
    // A filled optional means the switch succeeded; the text in it can still be empty.
    co_return reply.value(QLatin1String("profileKeyword")).toString();
}

QCoro::Task<bool> join(QPointer<QObject> holder, ArtistPage page)
{
    HapticFeedback::instance().lightImpact();
    const ApiReply reply = co_await ArtistPageRequests::join(page.groupId);
    co_return report(holder, reply, QStringLiteral("You've successfully joined ") + page.name);
}

QCoro::Task<bool> leave(QPointer<QObject> holder, ArtistPage page)
{
    // Leaving is the member removal request aimed at the viewer's own profile in the group.
    const ApiReply reply = co_await ArtistPageRequests::removeMember(page.groupId, page.viewerProfileId);
    co_return report(holder, reply, QStringLiteral("You've left ") + page.name);
}

QCoro::Task<bool> remove(QPointer<QObject> holder, ArtistPage page)
{
    const ApiReply reply = co_await ArtistPageRequests::deletePage(page.groupId);
    co_return report(holder, reply);
}

QCoro::Task<bool> invite(QPointer<QObject> holder, QString groupId, QString inviteeId)
{
    const ApiReply reply = co_await ArtistPageRequests::invite(groupId, inviteeId);
    co_return report(holder, reply);
}

QCoro::Task<bool> saveSplit(QPointer<QObject> holder, QString groupId, PageMember member, QString split)
{
    // Runs before the first suspension, so the holder has had no time to vanish and is not tested.
    if (const std::optional<QString> problem = PageSplits::problem(split)) {
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeInfo(), QStringLiteral("Oops"), *problem, 5000);
        co_return false;
    }
    // The split is keyed by `personId`, while the role changes and removal below use `id`; do not
    // swap them.
    const ApiReply reply = co_await ArtistPageRequests::setSplit(groupId, member.personId, split);
    co_return report(holder, reply);
}

QCoro::Task<bool> makeAdmin(QPointer<QObject> holder, QString groupId, PageMember member)
{
    const ApiReply reply = co_await ArtistPageRequests::makeAdmin(groupId, member.id);
    co_return report(holder, reply);
}

QCoro::Task<bool> removeAdmin(QPointer<QObject> holder, QString groupId, PageMember member)
{
    const ApiReply reply = co_await ArtistPageRequests::removeAdmin(groupId, member.id);
    co_return report(holder, reply);
}

QCoro::Task<bool> removeMember(QPointer<QObject> holder, QString groupId, PageMember member)
{
    const ApiReply reply = co_await ArtistPageRequests::removeMember(groupId, member.id);
    co_return report(holder, reply);
}

} // namespace ArtistPageActions
