#pragma once
// Reads the expiry of a compact JSON Web Token. The signature is not checked:
// the platform does that; the client only needs to know when to refresh.

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace JwtUtils {
// The payload (second part) as a JSON object; nullopt when the token is not
// three parts or the payload is not base64url-encoded JSON.
std::optional<QJsonObject> payload(const QString &token);

enum class Expiry { Never, At, Undecodable };
struct ExpiryInfo {
    Expiry kind = Expiry::Undecodable;
    QDateTime at; // UTC, when kind is At
};
ExpiryInfo expiry(const QString &token);

// True when now is after the token's `exp`. A token without `exp` never
// expires; one that cannot be decoded counts as expired, so it is never sent.
bool isExpired(const QString &token, const QDateTime &now = QDateTime::currentDateTimeUtc());
} // namespace JwtUtils
