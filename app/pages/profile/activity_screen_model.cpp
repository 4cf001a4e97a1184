/*
 * Drives a profile's activity feed and the sheet for posting a status update to it.
 * setProfileJSON() supplies the profile whose keyword requestPage() sends with each page request.
 * openStatusUpdate() lets only the owner open the sheet; post() sends the text and closes the
 * sheet with refreshResult(), and afterStatusSheet() reloads the feed on that result alone.
 */
#include "pages/profile/activity_screen_model.h"

#include "common/firebase/firebase_analytics_utils.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/session_utils.h"
#include "common/utils/snack_bar_helper.h"
#include "common/utils/utils_grids.h"
#include "components/shared/dropups/dropup_actions.h"
#include "components/shared/music/listing.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"
#include "ff/haptic_feedback.h"

ActivityScreenModel::ActivityScreenModel(QObject *parent)
    : ProfileListingScreenModel(new ListingPageContext(nullptr), true, parent)
{
    // The feed has no end: an empty page is asked past again.
    setEndless();
}

void ActivityScreenModel::setProfileJSON(const QJsonValue &profileJSON)
{
    // An equal profile is ignored, so bindings are not woken; a new one does not reload the feed
    // from here.
    if (m_profileJSON == profileJSON)
        return;
    m_profileJSON = profileJSON;
    m_profile = ProfilePage::fromJson(profileJSON.toObject());
    Q_EMIT profileJSONChanged();
    Q_EMIT stateChanged();
}

QString ActivityScreenModel::profileKeyword() const
{
    return m_profile.keyword;
}

QString ActivityScreenModel::profileTitle() const { return m_profile.title; }

void ActivityScreenModel::initState(QObject *)
{
    readOwnKeyword();
    loadFirstPageAfterFrame();
    // Logs the keyword as it is now, so the profile has to be set before initState() runs.
    FirebaseAnalyticsUtils::instance().logScreenView({{QStringLiteral("profile_keyword"), profileKeyword()}});
}

QCoro::Task<void> ActivityScreenModel::readOwnKeyword()
{
    QPointer<ActivityScreenModel> self(this);
    const QString own = co_await Utils::getLoggedInUserProfileKeyword();
    if (!self || self->isDisposed())
        co_return;
    m_ownKeyword = own;
    Q_EMIT stateChanged();
}

double ActivityScreenModel::gridChildAspectRatio() const
{
    // The first listing alone decides the ratio for the whole grid; an empty feed is measured with
    // an empty listing.
    const Listing first(listings()->count() > 0 ? paged().listings().at(0).toObject() : QJsonObject());
    return Utils::calculateListingCardGridChildAspectRatio(first.isFanFeed());
}

QCoro::Task<ApiReply> ActivityScreenModel::requestPage(Pager::Page page)
{
    const ApiMap query{{QStringLiteral("keyword"), profileKeyword()},
                       {QStringLiteral("offset"), page.offset},
                       {QStringLiteral("count"), page.pageSize}};
    co_return ApiReply(co_await APIService::getRequest(ProfileEndpoints::getProfileActivityFeed(), true, query));
}

void ActivityScreenModel::openStatusUpdate(QObject *context)
{
    if (!isOwner())
        return;
    HapticFeedback::instance().lightImpact();
    QPointer<ActivityScreenModel> self(this);
    const QJsonValue id = m_profile.entityId;
    // The lambda captures nothing because its object is gone once this statement ends, while the
    // coroutine runs on. Parameters are copied into the coroutine and stay valid across the wait.
    [](QPointer<ActivityScreenModel> self, QObject *context, QJsonValue id) -> QCoro::Task<void> {
        const DropupWidget widget = PostStatusUpdateDropupModel::widget(id);
        const QVariant result = co_await DropupUtils::showDropup(widget, context, 0.9 * MediaSheet::windowHeight());
        // The screen may be deleted while the sheet is open; its result is then ignored.
        if (self)
            co_await self->afterStatusSheet(result);
    }(self, context, id);
}

QCoro::Task<void> ActivityScreenModel::afterStatusSheet(QVariant result)
{
    if (isDisposed() || result.toString() != PostStatusUpdateDropupModel::refreshResult())
        co_return;
    // The paging must be reset before loading, so that the feed is fetched anew instead of
    // continued.
    restart();
    co_await loadPage();
}

// The id keeps its JSON type here; post() turns it into text.
DropupWidget PostStatusUpdateDropupModel::widget(const QJsonValue &profileId)
{
    return DropupWidget::named(view(), {{QStringLiteral("profileId"), profileId.toVariant()}});
}

// Returns true only after the server accepted the update. Empty text and a failed request return
// false and leave the sheet open for another try. The sheet can be closed during the request: that
// does not cancel the request, but it suppresses the messages.
QCoro::Task<bool> PostStatusUpdateDropupModel::post(QPointer<DropupRoute> sheet, QJsonValue profileId, QString text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        if (DropupActions::isOpen(sheet))
            SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeInfo(), QStringLiteral("Error"),
                                                  QStringLiteral("Please write your update"), 3000);
        co_return false;
    }
    // toString() gives an empty text for a JSON number, so numbers are converted separately: 42
    // becomes "42".
    const QString id = profileId.isDouble() ? QString::number(profileId.toInteger()) : profileId.toString();
    const ApiMap form{{QStringLiteral("profile_id"), id}, {QStringLiteral("status_update"), trimmed}};
    const ApiReply reply(co_await APIService::postRequest(ProfileEndpoints::postStatusUpdate(), true, form));
    if (!reply.success()) {
        if (DropupActions::isOpen(sheet))
            reply.showErrorToast(5000);
        co_return false;
    }
    if (DropupActions::isOpen(sheet))
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"), reply.message(), 5000);
    DropupActions::close(sheet, refreshResult());
    co_return true;
}

// The entry for QML: it finds the sheet's route from the content item and wraps the other
// overload's task, so that QML can wait for the result.
QCoro::QmlTask PostStatusUpdateDropupModel::post(QObject *content, const QJsonValue &profileId, const QString &text)
{
    return post(QPointer<DropupRoute>(DropupActions::routeOf(content)), profileId, text);
}
