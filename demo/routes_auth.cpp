// Sign-in and session tokens.
#include "demo/demo_data.h"
#include "demo/demo_reply.h"
#include "demo/demo_routes.h"

#include "support/fake_platform.h"
#include "support/totp.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QRandomGenerator>

#include <memory>

namespace {

// Handles sign-in, the authenticator step, token refresh, token checks and logout over the demo
// data. A login either ends in grantSession, which issues both tokens and opens a browser session,
// or parks a random id in the pending map and hands it out as a cookie. The code step finds the
// parked login by that cookie and finishes through the same grantSession. Both handlers must
// therefore share one map, while users, tokens and sessions live in DemoData.
ScriptedReply tokenError(DemoTokens::Check check)
{
    // Only an expired token gets its own code; every other result passed in falls through to
    // token_not_valid. Both answers are 401, so a client tells them apart by the code field.
    if (check == DemoTokens::Check::Expired)
        return ScriptedReply::json(QJsonObject{{"detail", "Token is expired"}, {"code", "token_expired"}}, 401);
    return ScriptedReply::json(
        QJsonObject{{"detail", "Token is invalid or expired"}, {"code", "token_not_valid"}}, 401);
}

// Logins that wait for the authenticator code, by the value of their cookie.
using PendingLogins = QHash<QByteArray, qint64>;

QByteArray randomId()
{
    QByteArray bytes(16, Qt::Uninitialized);
    // Four 32-bit values fill exactly the 16 uninitialized bytes, giving 32 hex digits. Buffer
    // size and count must change together.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), 4);
    return bytes.toHex();
}

// A granted login: the session values and the browser session cookie.
// `login`: the login's own answer, which also says that no code is awaited
// (a code's answer says only what follows it).
ScriptedReply grantSession(DemoData &data, const QJsonObject &user, const QString &message, bool login)
{
    QJsonObject body{
        {"message", message},
        {"change_password_required", user.value("change_password_required").toBool(false)},
        {"profile_id", user.value("profile_id")},
        {"profile_keyword", user.value("keyword")},
        {"access_token", data.tokens().issue(user, "access")},
        {"refresh_token", data.tokens().issue(user, "refresh")},
    };
    if (login) {
        body.insert(QStringLiteral("two_factor_required"), false);
        body.insert(QStringLiteral("email_verification_required"), false);
    }
    // The cookie carries the id of a session opened for this profile, the same id logout later
    // reads back to close it.
    return DemoReply::ok(body).withCookie(
        "sessionid", data.openSession(user.value("profile_id").toInteger()), "Path=/; HttpOnly; SameSite=Lax");
}

ScriptedReply login(DemoData &data, PendingLogins &pending, const RecordedRequest &request)
{
    // Only the email is trimmed; spaces in a password count as part of it.
    const QString email = request.field("email").trimmed();
    const QString password = request.field("password");
    if (email.isEmpty() || password.isEmpty())
        return DemoReply::fail(QStringLiteral("Please enter your email and password."));
    const std::optional<QJsonObject> user = data.userByEmail(email);
    // An unknown email and a wrong password get the same message, so the answer doesn't reveal
    // which accounts exist.
    if (!user || !data.checkPassword(*user, password))
        return DemoReply::fail(QStringLiteral("Invalid email or password."));

    // A user without this field counts as verified. This answer ends the login before the
    // two-factor check and carries no tokens.
    if (!user->value("email_verified").toBool(true)) {
        return DemoReply::ok(QJsonObject{
            {"message", "Please verify your email address."},
            {"two_factor_required", false},
            {"email_verification_required", true},
        });
    }
    if (user->value("two_factor_enabled").toBool(false)) {
        const QByteArray id = randomId();
        // Only the profile id is parked; tokens and session wait until verifyTwoFactor accepts a
        // code.
        pending.insert(id, user->value("profile_id").toInteger());
        return DemoReply::ok(QJsonObject{
                                 {"message", "Enter the code of your authenticator app."},
                                 {"two_factor_required", true},
                             })
            .withCookie("pending_login", id, "Path=/; HttpOnly; SameSite=Lax");
    }
    return grantSession(data, *user, QStringLiteral("Login successful."), true);
}

// The code alone: the login it completes is the one named by the cookie.
ScriptedReply verifyTwoFactor(DemoData &data, PendingLogins &pending, const RecordedRequest &request)
{
    const QByteArray id = request.cookie("pending_login");
    if (id.isEmpty() || !pending.contains(id))
        return DemoReply::fail(QStringLiteral("No sign-in is waiting for a code. Please sign in again."));
    // The user is read again by id, so the code is checked against the account as it stands now,
    // not as it was at login.
    const std::optional<QJsonObject> user = data.userByProfileId(pending.value(id));
    if (!user)
        return DemoReply::fail(QStringLiteral("No sign-in is waiting for a code. Please sign in again."));
    // The code of an authenticator the user set up in the settings, or the
    // seeded account's fixed code while it has none.
    const QString token = request.field("token").trimmed();
    const QJsonArray secrets = user->value("authenticator_secrets").toArray();
    bool accepted = false;
    // One matching secret is enough; once accepted is true, the remaining secrets are no longer
    // tested.
    for (const QJsonValue &secret : secrets)
        accepted = accepted || Totp::accepts(secret.toString(), token, QDateTime::currentSecsSinceEpoch());
    if (secrets.isEmpty())
        accepted = token == data.object(QStringLiteral("onboarding")).value("two_factor_code").toString();
    // Returning here keeps the pending entry, so a mistyped code can be corrected without entering
    // the password again.
    if (!accepted)
        return DemoReply::fail(QStringLiteral("Invalid authentication code."));
    // Removed only after success, which makes each pending id good for one completed login.
    pending.remove(id);
    // Max-Age=0 makes the browser drop the cookie; the path has to match the one set at login.
    return grantSession(data, *user, QStringLiteral("Login successful."), false)
        .withCookie("pending_login", "", "Max-Age=0; Path=/");
}

ScriptedReply refresh(DemoData &data, const RecordedRequest &request)
{
    const QString token = request.field("refresh");
    QJsonObject claims;
    const DemoTokens::Check check = data.tokens().check(token, "refresh", &claims);
    // Every failure is reported as invalid, expiry included, so a stale refresh token yields
    // token_not_valid and not token_expired.
    if (check != DemoTokens::Check::Valid)
        return tokenError(DemoTokens::Check::Invalid);
    // The user is looked up before the token is revoked; if the profile is gone, the request fails
    // without spending the token.
    const std::optional<QJsonObject> user = data.userByProfileId(claims.value("profile_id").toInteger());
    if (!user)
        return tokenError(DemoTokens::Check::Invalid);
    // Refresh tokens rotate: the one just used is spent.
    data.tokens().revoke(token);
    return ScriptedReply::json(QJsonObject{
        {"access", data.tokens().issue(*user, "access")},
        {"refresh", data.tokens().issue(*user, "refresh")},
    });
}

ScriptedReply verify(DemoData &data, const RecordedRequest &request)
{
    // No token kind is passed here, unlike in refresh, and the actual result goes to tokenError,
    // so expiry shows up as token_expired.
    const DemoTokens::Check check = data.tokens().check(request.field("token"));
    if (check != DemoTokens::Check::Valid)
        return tokenError(check);
    return ScriptedReply::json(QJsonObject{});
}

// Logout answers ok whatever it is given: a missing or invalid token is skipped, and the session
// is closed independently of it.
ScriptedReply logout(DemoData &data, const RecordedRequest &request)
{
    const QString token = request.queryValue(QStringLiteral("refresh_token"));
    if (data.tokens().check(token, "refresh") == DemoTokens::Check::Valid)
        data.tokens().revoke(token);
    const QByteArray session = request.cookie("sessionid");
    if (!session.isEmpty())
        data.closeSession(session);
    return DemoReply::ok().withCookie("sessionid", "", "Max-Age=0; Path=/");
}

void registerAuthRoutes(FakePlatform &platform, DemoData &data)
{
    // Both lambdas hold a copy of this pointer, so the map outlives this function and stays common
    // to the two steps. It is kept in memory only.
    auto pending = std::make_shared<PendingLogins>();
    platform.on("POST", "/api/v1/auth/login",
                [&data, pending](const RecordedRequest &r) { return login(data, *pending, r); });
    platform.on("POST", "/api/v1/auth/verify-2fa",
                [&data, pending](const RecordedRequest &r) { return verifyTwoFactor(data, *pending, r); });
    platform.on("POST", "/api/v1/auth/token-refresh",
                [&data](const RecordedRequest &r) { return refresh(data, r); });
    platform.on("POST", "/api/v1/auth/token/verify",
                [&data](const RecordedRequest &r) { return verify(data, r); });
    platform.on("GET", "/logout", [&data](const RecordedRequest &r) { return logout(data, r); });
}

const DemoRouteArea authArea("auth", registerAuthRoutes);

} // namespace
