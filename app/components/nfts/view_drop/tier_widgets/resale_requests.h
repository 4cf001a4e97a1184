#pragma once
// Reads of a collectible's media for the resale views. A private drop's
// access password goes in a request header, never in the address (which
// logs and proxies keep).

#include "common/services/api_payload.h"
#include "common/services/api_reply.h"

#include <QString>

#include <QCoroTask>

#include <optional>

namespace ResaleRequests {

inline const QByteArray kAccessPasswordHeader = QByteArrayLiteral("X-Drop-Access-Password");

// GET `url` with `query` (plus is_mobile_app), the access token and, when
// one is saved, the drop's access password in its header.
QCoro::Task<ApiReply> getWithAccessPassword(QString url, ApiMap query, std::optional<QString> password);

} // namespace ResaleRequests
