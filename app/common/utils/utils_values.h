#pragma once
// JSON and text values, identifiers and dates.

#include <QJsonArray>
#include <QJsonValue>
#include <QString>
#include <QVariant>

#include <optional>

namespace Utils {

// Total length of song listings ("1 hr, 5 mins"); see Formatters.
QString getAlbumLength(const QJsonArray &songs);

// An object; or a text that holds any JSON value.
bool isJSONObject(const QJsonValue &value);
bool isJSONObject(const QVariant &value);
// A list (a text holding a JSON list is a text, so false).
bool isJSONArray(const QJsonValue &value);
bool isJSONArray(const QVariant &value);
// A new version-1 (time-based) UUID, "xxxxxxxx-xxxx-1xxx-yxxx-xxxxxxxxxxxx".
QString generateUniqueTimeBasedString();
// The serial of "<token id>/<serial>"; "" without a "/".
QString getNFTTokenSerialNumber(const QString &tokenIdWithSerial);
// The text without its last "\n".
QString replaceLastAppearanceOfCharacter(const QString &text);
// Local time now, "MM-dd-yyyy HH:mm:ss".
QString getCurrentTime();
// An ISO 8601 date and time as "Jan 5, 2024 3:04 PM", in the zone the text
// carries; "" for none or empty, the text itself when it does not parse.
QString formatDateToReadableString(const std::optional<QString> &text);

} // namespace Utils
