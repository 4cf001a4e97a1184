/*
 * Brings notification events from a local tap, the plugin's signal and the launch action to
 * FCMNotificationActionsHandler. The last two meet in onNotificationActionReceived, so a launch
 * action is treated exactly like one that arrives while the application runs.
 */
#include "common/firebase/fcm/fcm_service.h"

#include "common/firebase/fcm/fcm_notification_actions_handler.h"
#include "common/platform/native_plugins.h"

void FCMService::onDidReceiveNotificationResponse(const NotificationResponse &response)
{
    NotificationAction action;
    action.id = response.id;
    action.payload = NotificationAction::payloadFromJsonText(response.payload);
    // A response carries no kind or button, so each one counts as a tap.
    action.actionType = NotificationActionType::Default;
    FCMNotificationActionsHandler::processNotificationAction(action);
}

void FCMService::onNotificationActionReceived(const NotificationAction &received)
{
    NotificationAction action;
    action.id = received.id;
    action.payload = received.payload;
    action.actionType = received.actionType;
    action.buttonKeyPressed = received.buttonKeyPressed;
    action.buttonKeyInput = received.buttonKeyInput;
    FCMNotificationActionsHandler::processNotificationAction(action);
}

QMetaObject::Connection FCMService::listenTo(RichNotificationsPlugin *source)
{
    if (!source)
        return {};
    // The plugin is also the context object: the lambda runs in its thread and the connection ends
    // with it.
    return QObject::connect(source, &RichNotificationsPlugin::actionReceived, source,
                            [](const NotificationAction &action) { onNotificationActionReceived(action); });
}

bool FCMService::processInitialAction(RichNotificationsPlugin *source)
{
    if (!source)
        return false;
    const std::optional<NotificationAction> action = source->takeInitialAction();
    if (!action)
        return false;
    onNotificationActionReceived(*action);
    return true;
}
