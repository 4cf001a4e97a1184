/*
 * Decodes the middle part of a token into a JSON object and derives from its `exp` claim whether
 * the token has expired. isExpired asks expiry, which goes through readExpiry to payload only when
 * the token differs from the last one seen on that thread. A failure on the way yields a default
 * ExpiryInfo, whose kind Undecodable isExpired reports as expired.
 */
#include "common/utils/jwt_utils.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <cmath>
#include <optional>

namespace JwtUtils {

std::optional<QJsonObject> payload(const QString &token)
{
    const QStringList parts = token.trimmed().split(QLatin1Char('.'));
    if (parts.size() != 3 || parts[1].isEmpty())
        return std::nullopt;
    QByteArray encoded = parts[1].toLatin1();
    // Padding already present is dropped and then rebuilt up to a multiple of four: 6 characters
    // get two "=", 7 get one.
    while (encoded.endsWith('='))
        encoded.chop(1);
    while (encoded.size() % 4 != 0)
        encoded += '=';
    const auto decoded = QByteArray::fromBase64Encoding(
        encoded, QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(*decoded, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

namespace {
ExpiryInfo readExpiry(const QString &token)
{
    const auto claims = payload(token);
    if (!claims)
        return {};
    const QJsonValue exp = claims->value(QLatin1String("exp"));
    // A missing or null claim means no expiry, whereas a claim of another type, such as a string,
    // gives Undecodable below.
    if (exp.isUndefined() || exp.isNull())
        return {Expiry::Never, {}};
    if (!exp.isDouble() || !std::isfinite(exp.toDouble()))
        return {};
    // Whole seconds since the epoch, as the claim is defined.
    const qint64 seconds = qint64(std::trunc(exp.toDouble()));
    return {Expiry::At, QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC)};
}
} // namespace

ExpiryInfo expiry(const QString &token)
{
    // Every request asks about the same access token until it is replaced:
    // the last answer is kept (per thread, as callers may be on any).
    thread_local std::optional<QString> lastToken;
    thread_local ExpiryInfo lastInfo;
    if (!lastToken || *lastToken != token) {
        lastInfo = readExpiry(token);
        lastToken = token;
    }
    return lastInfo;
}

bool isExpired(const QString &token, const QDateTime &now)
{
    const ExpiryInfo info = expiry(token);
    switch (info.kind) {
    case Expiry::Never:
        return false;
    case Expiry::At:
        return now > info.at;
    case Expiry::Undecodable:
        return true;
    }
    return true;
}

} // namespace JwtUtils
