/*
 * Holds the demo's JSON files in a map keyed by file name and answers user lookups, password
 * checks, bearer tokens and sessions from it. load has to run first, as each user lookup scans the
 * "users" entry. Tokens and sessions yield only a profile id, and the record is fetched anew on
 * each request, so a change made through setValue is seen at once.
 */
#include "demo/demo_data.h"

#include "support/fake_platform.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace {

// Collects the differences of all bytes instead of stopping at the first, so the time taken does
// not tell where two keys of equal length diverge.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return difference == 0;
}

// Returns eight hex characters per 32-bit word, so 3 words give 24 characters. Hex never contains
// '$', which keeps a salt from breaking the fields of an encoded password.
QByteArray randomToken(int words)
{
    QByteArray bytes(words * 4, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), words);
    return bytes.toHex();
}

} // namespace

// Stops at the first problem and reports it through error, which may be null. Old values are
// dropped once the folder is known to exist, so a failure after that leaves only the files read so
// far. Open sessions are not touched.
bool DemoData::load(const QString &folder, QString *error)
{
    const auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    m_loadedAt = QDateTime::currentDateTimeUtc();
    const QDir dir(folder);
    if (!dir.exists())
        return fail(QStringLiteral("no data folder at %1").arg(folder));
    m_folder = dir.absolutePath();
    m_values.clear();
    // Sorted by name, so with several bad files the same one is reported each time.
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QFileInfo &info : files) {
        QFile file(info.absoluteFilePath());
        if (!file.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("cannot read %1").arg(info.fileName()));
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
        if (parseError.error != QJsonParseError::NoError)
            return fail(QStringLiteral("%1: %2 at offset %3")
                            .arg(info.fileName(), parseError.errorString())
                            .arg(parseError.offset));
        m_values.insert(info.completeBaseName(),
                        document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()));
    }
    // Only the presence of each key is checked, not its type. Without a users.json the list is
    // empty and this check passes.
    for (const QJsonValue &user : users()) {
        const QJsonObject record = user.toObject();
        for (const char *key : {"user_id", "profile_id", "keyword", "email", "password_hash"}) {
            if (!record.contains(QLatin1String(key)))
                return fail(QStringLiteral("users.json: a user lacks \"%1\"").arg(QLatin1String(key)));
        }
    }
    return true;
}

// An unknown name gives a null value here, and an empty array or object from the two methods
// below.
QJsonValue DemoData::value(const QString &name) const
{
    return m_values.value(name);
}

QJsonArray DemoData::array(const QString &name) const
{
    return m_values.value(name).toArray();
}

QJsonObject DemoData::object(const QString &name) const
{
    return m_values.value(name).toObject();
}

void DemoData::setValue(const QString &name, const QJsonValue &value)
{
    m_values.insert(name, value);
}

// A linear scan in file order: if two users match, the first one wins.
std::optional<QJsonObject>
DemoData::findUser(const std::function<bool(const QJsonObject &)> &match) const
{
    for (const QJsonValue &user : users()) {
        if (match(user.toObject()))
            return user.toObject();
    }
    return std::nullopt;
}

std::optional<QJsonObject> DemoData::userByEmail(const QString &email) const
{
    return findUser([&](const QJsonObject &user) {
        return user.value("email").toString().compare(email, Qt::CaseInsensitive) == 0;
    });
}

std::optional<QJsonObject> DemoData::userByProfileId(qint64 profileId) const
{
    return findUser([&](const QJsonObject &user) { return user.value("profile_id").toInteger() == profileId; });
}

std::optional<QJsonObject> DemoData::userByKeyword(const QString &keyword) const
{
    return findUser([&](const QJsonObject &user) { return user.value("keyword").toString() == keyword; });
}

bool DemoData::checkPassword(const QJsonObject &user, const QString &password) const
{
    return verifyPassword(password, user.value("password_hash").toString().toLatin1());
}

std::optional<QJsonObject> DemoData::bearerUser(const RecordedRequest &request) const
{
    const QByteArray authorization = request.header("authorization");
    if (!authorization.startsWith("Bearer "))
        return std::nullopt;
    QJsonObject claims;
    // Skips the 7 characters of "Bearer ", whose case and space must match exactly.
    const QString token = QString::fromLatin1(authorization.mid(7).trimmed());
    if (m_tokens.check(token, "access", &claims) != DemoTokens::Check::Valid)
        return std::nullopt;
    return userByProfileId(claims.value("profile_id").toInteger());
}

QByteArray DemoData::openSession(qint64 profileId)
{
    const QByteArray id = randomToken(8);
    m_sessions.insert(id, profileId);
    return id;
}

void DemoData::closeSession(const QByteArray &sessionId)
{
    m_sessions.remove(sessionId);
}

std::optional<QJsonObject> DemoData::sessionUser(const RecordedRequest &request) const
{
    const QByteArray id = request.cookie("sessionid");
    // The contains check matters: value() on an unknown id would return 0 and be looked up as a
    // profile id.
    if (id.isEmpty() || !m_sessions.contains(id))
        return std::nullopt;
    return userByProfileId(m_sessions.value(id));
}

// The salt goes into the derivation as its hex text, not as decoded bytes, and verifyPassword
// passes the stored field on in the same form. Neither hex nor base64 uses '$', so the result
// always splits into four fields.
QByteArray DemoData::hashPassword(const QString &password, int iterations)
{
    const QByteArray salt = randomToken(3);
    const QByteArray key = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(),
                                                              salt, iterations, 32);
    return "pbkdf2_sha256$" + QByteArray::number(iterations) + '$' + salt + '$' + key.toBase64();
}

bool DemoData::verifyPassword(const QString &password, const QByteArray &encoded)
{
    const QList<QByteArray> parts = encoded.split('$');
    if (parts.size() != 4 || parts.at(0) != "pbkdf2_sha256")
        return false;
    bool ok = false;
    const int iterations = parts.at(1).toInt(&ok);
    // The iteration count comes from the stored text, so it is bounded before it decides how long
    // the derivation runs.
    if (!ok || iterations <= 0 || iterations > 5'000'000)
        return false;
    const QByteArray expected = QByteArray::fromBase64(parts.at(3));
    // An empty stored key must be refused: a derived key of length 0 would equal it for any
    // password.
    if (expected.isEmpty())
        return false;
    // Deriving as many bytes as were stored makes both sizes agree, so sameBytes gets as far as
    // comparing contents.
    const QByteArray key = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(),
                                                              parts.at(2), iterations, expected.size());
    return sameBytes(key, expected);
}
