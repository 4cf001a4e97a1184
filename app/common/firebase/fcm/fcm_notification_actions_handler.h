#pragma once
// What a tap on a platform notification, or a press of one of its buttons,
// does: a tap opens the screen of the message type; the fan-mail
// notification's "REPLY" and "MARK_AS_READ" buttons post to the platform
// without opening the application.
//
// Message types ("type_of_message") and the screens their taps open:
//   "fanmail_message"                              FanmailChatScreen
//   "bought_token", "sold_token", "swapped_tokens" WalletScreen
//   "bought_nft"                                   ViewMintedNFTScreen
//   "new_review"                                   ReviewsScreen
//   "new_fan", "music_fanned", "music_played"      ProfileScreen
// A payload without a type, of another type, or whose "data_payload" is not a
// JSON object holding what the action reads, is ignored.

#include "common/models/notification_action.h"
#include "ff/nav/nav.h"
#include "ff/nav/nav_request.h"

#include <QString>

#include <QCoroTask>

#include <optional>

class FCMNotificationActionsHandler {
public:
    FCMNotificationActionsHandler() = delete;

    // The single entry for every tap or button press; returns at once (pages
    // open after the current frame, requests run asynchronously).
    static void processNotificationAction(const NotificationAction &action);

    // Per type: a tap registers the type's click operation for after the
    // current frame; the fan-mail one also runs the two buttons.
    static void handleFanmailNotificationEvents(const NotificationAction &action);
    static void handleBuySellSwapNotificationEvents(const NotificationAction &action);
    static void handleBuyNFTNotificationEvents(const NotificationAction &action);
    static void handleReviewNotificationEvents(const NotificationAction &action);
    static void handleNewFansNotificationEvents(const NotificationAction &action);
    static void handleMusicPlayedNotificationEvents(const NotificationAction &action);

    // Read "data_payload", build the route's parameters and open it.
    static void onFanmailNotificationClick(const NotificationPayload &payload);
    static void onBuySellSwapNotificationClick();
    static void onBuyNFTNotificationClick(const NotificationPayload &payload);
    static void onReviewNotificationClick(const NotificationPayload &payload);
    static void onNewFanNotificationClick(const NotificationPayload &payload);
    static void onMusicPlayedNotificationClick(const NotificationPayload &payload);

    // "REPLY": posts the typed text to the sender. The notification is removed
    // once the platform accepted the message; when it did not, the
    // notification stays (the typed text is not lost) and a toast tells the user.
    static QCoro::Task<void> onFanmailNotificationReply(std::optional<int> id, NotificationPayload payload,
                                                        QString typedText);
    // "MARK_AS_READ": posts the message id; the notification is removed
    // whatever the reply.
    static QCoro::Task<void> onFanmailNotificationMarkAsRead(std::optional<int> id, NotificationPayload payload);

    // Shows the request's page for a notification: replaces the top page when
    // it is the same route, else pushes it. Nothing while the root navigator
    // is not registered.
    static void loadSingletonPage(const NavRequest &request);
};
