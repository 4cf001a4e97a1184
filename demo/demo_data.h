#pragma once

#include "demo/demo_tokens.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <optional>

struct RecordedRequest;

// The seeded data set of the demo platform: every <name>.json of the data
// folder, read once at start. Routes may change it in memory; nothing is
// written back.
class DemoData
{
public:
    bool load(const QString &folder, QString *error = nullptr);
    QString folder() const { return m_folder; }
    // When the data was read: the seeded drops' hours count from here.
    QDateTime loadedAt() const { return m_loadedAt; }

    QJsonValue value(const QString &name) const; // the contents of name.json
    QJsonArray array(const QString &name) const;
    QJsonObject object(const QString &name) const;
    void setValue(const QString &name, const QJsonValue &value);

    // users.json: a list of users with "user_id", "profile_id", "keyword",
    // "name", "email" and "password_hash" (see hashPassword).
    QJsonArray users() const { return array(QStringLiteral("users")); }
    std::optional<QJsonObject> userByEmail(const QString &email) const; // case-insensitive
    std::optional<QJsonObject> userByProfileId(qint64 profileId) const;
    std::optional<QJsonObject> userByKeyword(const QString &keyword) const;
    bool checkPassword(const QJsonObject &user, const QString &password) const;

    DemoTokens &tokens() { return m_tokens; }
    const DemoTokens &tokens() const { return m_tokens; }

    // The user whose valid access token the request carries as "Bearer ...".
    std::optional<QJsonObject> bearerUser(const RecordedRequest &request) const;

    // Browser-style sessions set at login as the "sessionid" cookie.
    QByteArray openSession(qint64 profileId);
    void closeSession(const QByteArray &sessionId);
    std::optional<QJsonObject> sessionUser(const RecordedRequest &request) const;

    // "pbkdf2_sha256$<iterations>$<salt>$<base64 key>"
    static QByteArray hashPassword(const QString &password, int iterations = 20000);
    static bool verifyPassword(const QString &password, const QByteArray &encoded);

private:
    std::optional<QJsonObject> findUser(const std::function<bool(const QJsonObject &)> &match) const;

    QString m_folder;
    QDateTime m_loadedAt = QDateTime::currentDateTimeUtc();
    QHash<QString, QJsonValue> m_values;
    DemoTokens m_tokens;
    QHash<QByteArray, qint64> m_sessions;
};
