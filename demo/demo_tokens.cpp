/*
 * Issues and checks the demo's session tokens, with one random key per object used both to sign
 * and to verify. The signature covers the encoded header and payload text, so checking never has
 * to rebuild the JSON. Lifetimes and the clock may be changed at run time; expiry is fixed in a
 * token when it is issued, but compared with the clock at each check.
 */
#include "demo/demo_tokens.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace {

constexpr auto base64url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

// `count` must be a multiple of 4: the buffer starts uninitialised and is filled in 32-bit words,
// so 32 bytes take 8 words.
QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), count / 4);
    return bytes;
}

} // namespace

DemoTokens::DemoTokens()
    : m_key(randomBytes(32)), m_now([] { return QDateTime::currentSecsSinceEpoch(); })
{
}

// Applies to tokens issued from now on; those already issued keep their expiry.
void DemoTokens::setLifetimes(int accessSeconds, int refreshSeconds)
{
    m_accessSeconds = accessSeconds;
    m_refreshSeconds = refreshSeconds;
}

// `now` must hold a callable, because issuing and checking call it without a test.
void DemoTokens::setClock(std::function<qint64()> now)
{
    m_now = std::move(now);
}

qint64 DemoTokens::now() const
{
    return m_now();
}

QString DemoTokens::issue(const QJsonObject &user, const QByteArray &type)
{
    const qint64 issuedAt = now();
    // Any type other than "refresh" gets the access lifetime.
    const int lifetime = type == "refresh" ? m_refreshSeconds : m_accessSeconds;
    const QJsonObject header{{"alg", "HS256"}, {"typ", "JWT"}};
    // The random id lets one token be revoked without touching others of the same user. With the
    // default access lifetime, a token issued at 1000 has exp 1900.
    const QJsonObject payload{
        {"token_type", QString::fromLatin1(type)},
        {"exp", issuedAt + lifetime},
        {"iat", issuedAt},
        {"jti", QString::fromLatin1(randomBytes(16).toHex())},
        {"user_id", user.value("user_id")},
        {"profile_id", user.value("profile_id")},
        {"profile_keyword", user.value("keyword")},
    };
    const QByteArray input = QJsonDocument(header).toJson(QJsonDocument::Compact).toBase64(base64url)
                             + '.'
                             + QJsonDocument(payload).toJson(QJsonDocument::Compact).toBase64(base64url);
    return QString::fromLatin1(input + '.' + sign(input).toBase64(base64url));
}

DemoTokens::Check DemoTokens::check(const QString &token, const QByteArray &type,
                                    QJsonObject *claims) const
{
    const QList<QByteArray> parts = token.toLatin1().split('.');
    if (parts.size() != 3)
        return Check::Invalid;
    const QByteArray input = parts.at(0) + '.' + parts.at(1);
    const QByteArray signature = QByteArray::fromBase64(parts.at(2), QByteArray::Base64UrlEncoding);
    const QByteArray expected = sign(input);
    // Constant-time comparison of the signatures.
    if (signature.size() != expected.size())
        return Check::Invalid;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < expected.size(); ++i)
        difference |= static_cast<unsigned char>(signature.at(i) ^ expected.at(i));
    if (difference != 0)
        return Check::Invalid;

    // The payload is read after the signature has matched, so the claims used from here on are
    // those that were signed.
    const QJsonObject payload = readClaims(token);
    if (!type.isEmpty() && payload.value("token_type").toString() != QLatin1String(type))
        return Check::Invalid;
    // Comes before the expiry test, so a revoked token is Invalid even once it has expired.
    if (m_revoked.contains(payload.value("jti").toString()))
        return Check::Invalid;
    // Filled before the expiry test, so a caller also gets the claims of an Expired token. After
    // Invalid, `claims` is left as it was.
    if (claims)
        *claims = payload;
    // The expiry second itself counts as expired: exp 1900 fails at 1900 and passes at 1899.
    if (now() >= payload.value("exp").toInteger())
        return Check::Expired;
    return Check::Valid;
}

void DemoTokens::revoke(const QString &token)
{
    const QString id = readClaims(token).value("jti").toString();
    // Text that yields no token id is ignored. Ids stay in the set as long as this object lives.
    if (!id.isEmpty())
        m_revoked.insert(id);
}

QJsonObject DemoTokens::readClaims(const QString &token)
{
    const QList<QByteArray> parts = token.toLatin1().split('.');
    if (parts.size() != 3)
        return {};
    // Payload text that is not a JSON object gives an empty object, so lookups in it return empty
    // values.
    return QJsonDocument::fromJson(QByteArray::fromBase64(parts.at(1), QByteArray::Base64UrlEncoding))
        .object();
}

QByteArray DemoTokens::sign(const QByteArray &signingInput) const
{
    return QMessageAuthenticationCode::hash(signingInput, m_key, QCryptographicHash::Sha256);
}
