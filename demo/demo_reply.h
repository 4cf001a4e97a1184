#pragma once

#include "support/fake_platform.h"

#include <QJsonObject>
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

} // namespace DemoReply
