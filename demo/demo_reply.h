#pragma once

#include "support/fake_platform.h"

#include "common/utils/money.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// Reply shapes the platform uses throughout.
namespace DemoReply {

// The object with "success": true added.
inline ScriptedReply ok(QJsonObject body = {}, int status = 200)
{
    body.insert(QStringLiteral("success"), true);
    return ScriptedReply::json(body, status);
}

// {"success": false, "message": ...}
inline ScriptedReply fail(const QString &message, int status = 400)
{
    return ScriptedReply::json(QJsonObject{{"success", false}, {"message", message}}, status);
}

// What the platform answers to a missing or unusable bearer token.
inline ScriptedReply unauthorized()
{
    return ScriptedReply::json(
        QJsonObject{{"detail", "Given token not valid for any token type"}, {"code", "token_not_valid"}}, 401);
}

// An amount's units as a JSON number: an integer while it fits in 64 bits,
// beyond that the nearest double, as the platform's own numbers are.
inline QJsonValue units(const Money &amount)
{
    if (const std::optional<qint64> exact = amount.units64())
        return QJsonValue(*exact);
    return QJsonValue(amount.units().toDouble());
}

// An amount of whole tokens as a JSON number while the number holds it
// exactly, else as its text (an amount at 18 places has more digits than a
// double keeps).
inline QJsonValue tokens(const Money &amount)
{
    const double number = amount.toPlainText().toDouble();
    const std::optional<Money> back = Money::fromJson(QJsonValue(number), amount.decimals());
    if (back && back->compare(amount) == 0)
        return QJsonValue(number);
    return QJsonValue(amount.toPlainText());
}

} // namespace DemoReply
