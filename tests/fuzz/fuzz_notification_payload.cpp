// Notification payloads: any text read as a payload. A payload is a JSON map
// read as texts; written back as a map of those texts it reads the same, and
// its "data_payload", when it is JSON, reads as a payload of its own.

#include "fuzz_check.h"

#include "common/models/notification_action.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>

namespace {

QString asJsonText(const NotificationPayload &payload)
{
    QJsonObject object;
    for (auto it = payload.cbegin(); it != payload.cend(); ++it)
        object.insert(it.key(), it.value());
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<NotificationPayload> payload = NotificationAction::payloadFromJsonText(text);
    if (text.trimmed().isEmpty())
        FUZZ_CHECK(!payload);
    if (!payload)
        return 0;
    // Keys the map holds once each, texts as they stand.
    const std::optional<NotificationPayload> again = NotificationAction::payloadFromJsonText(asJsonText(*payload));
    FUZZ_CHECK(again == payload);
    const auto inner = payload->constFind(QStringLiteral("data_payload"));
    if (inner != payload->cend()) {
        const std::optional<NotificationPayload> nested = NotificationAction::payloadFromJsonText(*inner);
        if (nested)
            FUZZ_CHECK(NotificationAction::payloadFromJsonText(asJsonText(*nested)) == nested);
    }
    return 0;
}
