#pragma once

#include "demo/demo_data.h"
#include "demo/demo_reply.h"

#include "support/fake_platform.h"

#include <QJsonObject>

#include <utility>

// A route of the signed-in user: `handle(user, request)` runs only for a
// request with a valid access token; any other request is refused as the
// platform refuses it.
template<typename Handle>
FakePlatform::Handler withBearerUser(DemoData &data, Handle handle)
{
    return [&data, handle = std::move(handle)](const RecordedRequest &request) -> ScriptedReply {
        const std::optional<QJsonObject> user = data.bearerUser(request);
        if (!user)
            return DemoReply::unauthorized();
        return handle(*user, request);
    };
}

// The keyword of a user record.
inline QString keywordOf(const QJsonObject &user) { return user.value(QStringLiteral("keyword")).toString(); }
