/*
 * Flattens a notification's JSON object into a map of texts. Only the top level is split into
 * keys; nested objects and lists stay JSON text, for a later parse by whoever needs them.
 */
#include "common/models/notification_action.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

std::optional<NotificationPayload> NotificationAction::payloadFromJsonText(const QString &json)
{
    if (json.trimmed().isEmpty())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    NotificationPayload payload;
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QJsonValue value = it.value();
        // Texts are stored without JSON quotes or escapes. A null matches none of the branches, so
        // its key is left out.
        if (value.isString()) {
            payload.insert(it.key(), value.toString());
        } else if (value.isObject() || value.isArray()) {
            const QJsonDocument inner = value.isObject() ? QJsonDocument(value.toObject()) : QJsonDocument(value.toArray());
            payload.insert(it.key(), QString::fromUtf8(inner.toJson(QJsonDocument::Compact)));
        } else if (!value.isNull() && !value.isUndefined()) {
            // Numbers and booleans: their JSON text, read back through an array.
            const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
            // Cuts off the array's brackets: [5] has three characters, so mid(1, 1) leaves 5.
            payload.insert(it.key(), QString::fromUtf8(text.mid(1, text.size() - 2)));
        }
    }
    return payload;
}
