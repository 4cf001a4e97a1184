#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QSet>
#include <QString>

#include <functional>

// Session tokens of the demo platform: compact JWTs signed with HMAC-SHA256
// under a key made at random for each run, so tokens of an earlier run fail.
class DemoTokens
{
public:
    enum class Check { Valid, Expired, Invalid };

    DemoTokens();

    void setLifetimes(int accessSeconds, int refreshSeconds);
    int accessLifetime() const { return m_accessSeconds; }
    int refreshLifetime() const { return m_refreshSeconds; }
    // Seconds since the epoch; tests move it to expire tokens.
    void setClock(std::function<qint64()> now);
    qint64 now() const;

    // type is "access" or "refresh"; claims carry the user's ids.
    QString issue(const QJsonObject &user, const QByteArray &type);
    // An empty type accepts either kind.
    Check check(const QString &token, const QByteArray &type = {}, QJsonObject *claims = nullptr) const;
    void revoke(const QString &token);

    // The claims of a compact JWT without checking it; empty when malformed.
    static QJsonObject readClaims(const QString &token);

private:
    QByteArray sign(const QByteArray &signingInput) const;

    QByteArray m_key;
    int m_accessSeconds = 15 * 60;
    int m_refreshSeconds = 7 * 24 * 3600;
    std::function<qint64()> m_now;
    QSet<QString> m_revoked; // token ids
};
