/*
 * Sorts each notification action by the "type_of_message" entry of its payload and turns it into
 * either a page or a request. processNotificationAction picks the handler of the type; for a tap,
 * the handler gives a click function to onTap, which queues it for after the current frame, and
 * the click function decodes "data_payload" and ends in loadSingletonPage. The two fan-mail
 * buttons leave that path and start coroutines that post straight away. No state is kept between
 * these steps: what a later step needs travels in its own copy of the payload.
 */
#include "common/firebase/fcm/fcm_notification_actions_handler.h"
#include "common/services/api_reply.h"

#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "ff/frame_scheduler.h"
#include "common/utils/notification_utils.h"
#include "common/utils/sheet_presenter.h"
#include "ff/value_text.h"
#include "ff/nav/app_router.h"
#include "ff/nav/navigation.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <functional>
#include <initializer_list>

namespace {

const QString kTypeOfMessage = QStringLiteral("type_of_message");
const QString kDataPayload = QStringLiteral("data_payload");

// The decoded "data_payload"; none when it is missing or not a JSON object.
std::optional<QJsonObject> dataPayload(const NotificationPayload &payload)
{
    // The payload holds text only, so the nested object arrives as JSON text and needs a parse of
    // its own.
    const auto it = payload.constFind(kDataPayload);
    if (it == payload.constEnd())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(it->toUtf8(), &error);
    // Valid JSON is not enough: "[]" parses without error but is an array and gives none. "{}"
    // passes, and the caller then stops at the member it fails to find.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

// The member at `path` (objects all the way down); undefined when any step is missing.
QJsonValue member(const QJsonObject &object, std::initializer_list<const char *> path)
{
    // The walk starts from the whole object. With the path to_profile, id and the object
    // {"to_profile":{"id":7}}, value becomes the outer object, then {"id":7}, then 7.
    QJsonValue value(object);
    for (const char *key : path) {
        // Tested before each step and not after the last, so the final value may be of any kind. A
        // missing key yields undefined, which is not an object, so a longer path stops here on the
        // next pass.
        if (!value.isObject())
            return QJsonValue(QJsonValue::Undefined);
        value = value.toObject().value(QLatin1String(key));
    }
    return value;
}

// JSON null and a missing member are different values in Qt; both count as absent here, while an
// empty object counts as present.
bool present(const QJsonValue &value) { return !value.isUndefined() && !value.isNull(); }

// A text member, or none when it is missing or not text.
std::optional<QString> textMember(const QJsonObject &object, std::initializer_list<const char *> path)
{
    const QJsonValue value = member(object, path);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

// A tap registers `click` with the payload for after the current frame; other kinds do nothing.
void onTap(const NotificationAction &action, std::function<void(const NotificationPayload &)> click)
{
    if (action.actionType != NotificationActionType::Default || !action.payload)
        return;
    // The closure owns a copy of the payload because it runs after this call has returned, when
    // the action behind the reference may be gone.
    FrameScheduler::afterFrame([click = std::move(click), payload = *action.payload] { click(payload); });
}

} // namespace

void FCMNotificationActionsHandler::processNotificationAction(const NotificationAction &action)
{
    if (!action.payload)
        return;
    // A payload without the key gives an empty string, which equals none of the names below, so
    // the action falls through and is ignored.
    const QString type = action.payload->value(kTypeOfMessage);
    if (type == QLatin1String("fanmail_message"))
        handleFanmailNotificationEvents(action);
    else if (type == QLatin1String("bought_token") || type == QLatin1String("sold_token")
             || type == QLatin1String("swapped_tokens"))
        handleBuySellSwapNotificationEvents(action);
    else if (type == QLatin1String("bought_nft"))
        handleBuyNFTNotificationEvents(action);
    else if (type == QLatin1String("new_review"))
        handleReviewNotificationEvents(action);
    else if (type == QLatin1String("new_fan") || type == QLatin1String("music_fanned"))
        handleNewFansNotificationEvents(action);
    else if (type == QLatin1String("music_played"))
        handleMusicPlayedNotificationEvents(action);
}

void FCMNotificationActionsHandler::handleFanmailNotificationEvents(const NotificationAction &action)
{
    if (!action.payload)
        return;
    // A button press ends inside this block even when its key is unknown; it never goes on to open
    // the chat page.
    if (action.actionType == NotificationActionType::SilentAction) {
        // The returned tasks are dropped on purpose: a QCoro task starts running at the call and
        // carries on without its handle.
        if (action.buttonKeyPressed == QLatin1String("REPLY"))
            onFanmailNotificationReply(action.id, *action.payload, action.buttonKeyInput);
        else if (action.buttonKeyPressed == QLatin1String("MARK_AS_READ"))
            onFanmailNotificationMarkAsRead(action.id, *action.payload);
        return;
    }
    onTap(action, &onFanmailNotificationClick);
}

void FCMNotificationActionsHandler::handleBuySellSwapNotificationEvents(const NotificationAction &action)
{
    // The wallet needs nothing from the payload, so this tap works even when "data_payload" is
    // missing or malformed. The lambda only drops the argument that onTap passes.
    onTap(action, [](const NotificationPayload &) { onBuySellSwapNotificationClick(); });
}

void FCMNotificationActionsHandler::handleBuyNFTNotificationEvents(const NotificationAction &action)
{
    onTap(action, &onBuyNFTNotificationClick);
}

void FCMNotificationActionsHandler::handleReviewNotificationEvents(const NotificationAction &action)
{
    onTap(action, &onReviewNotificationClick);
}

void FCMNotificationActionsHandler::handleNewFansNotificationEvents(const NotificationAction &action)
{
    onTap(action, &onNewFanNotificationClick);
}

void FCMNotificationActionsHandler::handleMusicPlayedNotificationEvents(const NotificationAction &action)
{
    onTap(action, &onMusicPlayedNotificationClick);
}

void FCMNotificationActionsHandler::onFanmailNotificationClick(const NotificationPayload &payload)
{
    const std::optional<QJsonObject> data = dataPayload(payload);
    if (!data)
        return;
    const QJsonValue sender = member(*data, {"sender_profile"});
    const QJsonValue own = member(*data, {"own_profile"});
    // Both profiles are handed on whole, and one without the other opens nothing. Only their
    // presence is tested here, not what they contain.
    if (present(sender) && present(own))
        loadSingletonPage(NavRequest::fanmailChat(sender, own));
}

void FCMNotificationActionsHandler::onBuySellSwapNotificationClick()
{
    loadSingletonPage(NavRequest::wallet());
}

void FCMNotificationActionsHandler::onBuyNFTNotificationClick(const NotificationPayload &payload)
{
    const std::optional<QJsonObject> data = dataPayload(payload);
    if (!data)
        return;
    // The token id has to be JSON text; a number is ignored, the reverse of the profile id in
    // onReviewNotificationClick.
    if (const std::optional<QString> token = textMember(*data, {"token_id"}))
        loadSingletonPage(NavRequest::mintedCollectible(*token));
}

void FCMNotificationActionsHandler::onReviewNotificationClick(const NotificationPayload &payload)
{
    const std::optional<QJsonObject> data = dataPayload(payload);
    if (!data)
        return;
    const QJsonValue profileId = member(*data, {"to_profile", "id"});
    // Only a JSON number is accepted: 12 opens the reviews, "12" does nothing.
    if (profileId.isDouble())
        loadSingletonPage(NavRequest::reviews(QStringLiteral("profile"), profileId));
}

void FCMNotificationActionsHandler::onNewFanNotificationClick(const NotificationPayload &payload)
{
    const std::optional<QJsonObject> data = dataPayload(payload);
    if (!data)
        return;
    if (const std::optional<QString> keyword = textMember(*data, {"from_profile", "keyword"}))
        loadSingletonPage(NavRequest::profile(*keyword));
}

void FCMNotificationActionsHandler::onMusicPlayedNotificationClick(const NotificationPayload &payload)
{
    const std::optional<QJsonObject> data = dataPayload(payload);
    if (!data)
        return;
    // Reads to_profile, where the new-fan click reads from_profile; exchanging the two would open
    // the other party's profile.
    if (const std::optional<QString> keyword = textMember(*data, {"to_profile", "keyword"}))
        loadSingletonPage(NavRequest::profile(*keyword));
}

// The parameters are taken by value because the coroutine outlives the caller's statement:
// references could dangle once it suspends at the request.
QCoro::Task<void> FCMNotificationActionsHandler::onFanmailNotificationReply(std::optional<int> id,
                                                                           NotificationPayload payload,
                                                                           QString typedText)
{
    const std::optional<QJsonObject> data = dataPayload(payload);
    // Checked before anything is sent, since without an id the notification could not be dismissed
    // after a successful post.
    if (!id || !data)
        co_return;
    const QJsonValue ownName = member(*data, {"own_profile", "name"});
    const QJsonValue senderKeyword = member(*data, {"sender_profile", "keyword"});
    // toString() on a value that is not text gives an empty string, so without this test the
    // message could go out with no recipient keyword or an incomplete subject.
    if (!ownName.isString() || !senderKeyword.isString())
        co_return;

    const ApiMap fields{
        {QStringLiteral("subject"), QStringLiteral("New message from ") + ownName.toString()},
        {QStringLiteral("keyword"), senderKeyword.toString()},
        {QStringLiteral("message"), typedText},
    };
    const ApiReply reply(co_await APIService::postRequest(FanMailEndpoints::chatMessage(), true, fields));
    if (reply.success()) {
        NotificationUtils::dismissNotification(*id);
        co_return;
    }
    // The notification stays, so the reply can be typed again from it.
    reply.showErrorToast(5000);
}

QCoro::Task<void> FCMNotificationActionsHandler::onFanmailNotificationMarkAsRead(std::optional<int> id,
                                                                                NotificationPayload payload)
{
    const std::optional<QJsonObject> data = dataPayload(payload);
    if (!id || !data)
        co_return;
    const QJsonValue messageId = member(*data, {"message", "id"});
    // The id may come as text or as a number; ValueText::of below makes form text of either.
    if (!messageId.isString() && !messageId.isDouble())
        co_return;

    const ApiMap fields{{QStringLiteral("message_ids"), ValueText::of(messageId)}};
    co_await APIService::postRequest(FanMailEndpoints::markMessagesAsRead(), true, fields);
    NotificationUtils::dismissNotification(*id);
}

void FCMNotificationActionsHandler::loadSingletonPage(const NavRequest &request)
{
    const QVariantMap extra{{kTransitionInfoKey, QVariant::fromValue(TransitionInfo{})}};
    AppRouter *router = AppRouter::current();
    // Tested before the sheets are closed, so a request that cannot be shown leaves the screen as
    // it was. Such a request is dropped, not kept for later.
    if (!Navigation::instance().isShown(Navigation::kRootNavigator) || !router)
        return;
    // The page a notification opens is not opened from a sheet: none stays under it.
    SheetPresenter::instance().closeAll();
    router->pushOrReplaceSame(request, extra);
}
