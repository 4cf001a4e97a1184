#pragma once
// One tap on a platform notification, or one press of one of its buttons, as
// a notification source delivers it.

#include <QMap>
#include <QMetaType>
#include <QString>

#include <optional>

// A notification's payload: "type_of_message" and "data_payload" (JSON text).
using NotificationPayload = QMap<QString, QString>;

enum class NotificationActionType {
    // A tap on the notification (the application comes forward).
    Default,
    // A button pressed without bringing the application forward.
    SilentAction,
    // Anything else a source reports (a dismissal, ...); not acted on.
    Other,
};

struct NotificationAction {
    // The notification's id, used to dismiss it.
    std::optional<int> id{};
    // Absent when the notification had none.
    std::optional<NotificationPayload> payload{};
    NotificationActionType actionType = NotificationActionType::Default;
    // Key of the pressed button ("" for a tap).
    QString buttonKeyPressed{};
    // Text typed into an input button ("" when none).
    QString buttonKeyInput{};

    // A JSON object read as a payload: texts as they stand, other values as
    // their compact JSON text. None for empty text or anything but an object.
    static std::optional<NotificationPayload> payloadFromJsonText(const QString &json);
};

Q_DECLARE_METATYPE(NotificationAction)
