// Sign-up, registration, e-mail verification, password recovery and the
// suggestion lists of the registration screens. The demo mails nothing: every
// code it "sends" is the one in onboarding.json.
#include "demo/demo_data.h"
#include "demo/demo_reply.h"
#include "demo/demo_routes.h"

#include "support/fake_platform.h"

#include <QHash>
#include <QJsonArray>
#include <QRegularExpression>

#include <memory>

namespace {

// Serves account creation, e-mail verification, password reset and the pick lists of the forms.
// Two hashes shared by the handlers remember which lower-cased addresses asked for a registration
// or a recovery code; asking adds an address, and a successful registration or reset takes it out
// again. A code must therefore be requested before registering or resetting, even though the
// expected codes are fixed values in the data. Account changes are made on a copy of the user
// object, which replaceUser writes back, and registration and reset both end by opening a session.
QString code(const DemoData &data, const char *name)
{
    return data.object(QStringLiteral("onboarding")).value(QLatin1String(name)).toString();
}

bool plausibleEmail(const QString &email)
{
    static const QRegularExpression pattern(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[A-Za-z]{2,}$"));
    return pattern.match(email).hasMatch();
}

// Matches on profile_id and appends when no user has it, so registration can add its new account
// through the same call. The whole list is stored again each time.
void replaceUser(DemoData &data, const QJsonObject &user)
{
    QJsonArray users = data.users();
    for (qsizetype i = 0; i < users.size(); ++i) {
        if (users.at(i).toObject().value("profile_id") == user.value("profile_id")) {
            users.replace(i, user);
            data.setValue(QStringLiteral("users"), users);
            return;
        }
    }
    users.append(user);
    data.setValue(QStringLiteral("users"), users);
}

// The session values of a new account (which says whether its address still
// waits for a code) or of a reset password.
ScriptedReply session(DemoData &data, const QJsonObject &user, const QString &message, bool registration)
{
    QJsonObject body{
        {"message", message},
        {"profile_id", user.value("profile_id")},
        {"profile_keyword", user.value("keyword")},
        {"access_token", data.tokens().issue(user, "access")},
        {"refresh_token", data.tokens().issue(user, "refresh")},
    };
    // The code was already checked by registrationProblem, so a new account has no further
    // verification step.
    if (registration)
        body.insert(QStringLiteral("email_verification_required"), false);
    return DemoReply::ok(body)
        .withCookie("sessionid", data.openSession(user.value("profile_id").toInteger()),
                    "Path=/; HttpOnly; SameSite=Lax");
}

// The checks that validation and the register request share; empty when all pass.
QString registrationProblem(const DemoData &data, const QHash<QString, bool> &codesSent, const RecordedRequest &r)
{
    // The checks run in a fixed order and the first failure is the only one reported, so the form
    // shows one message at a time.
    const QString email = r.field("email").trimmed();
    if (r.field("name").trimmed().isEmpty())
        return QStringLiteral("Please enter your name.");
    if (!plausibleEmail(email))
        return QStringLiteral("Please enter a valid email address.");
    if (data.userByEmail(email))
        return QStringLiteral("An account with this email already exists.");
    // The password is not trimmed, so spaces count towards the 8 characters; resetPassword applies
    // the same minimum.
    if (r.field("password").size() < 8)
        return QStringLiteral("Your password must be at least 8 characters long.");
    // The lower-cased key has to match the way sendRegistrationCode stores it, or an address typed
    // in another case would be refused.
    if (!codesSent.contains(email.toLower()))
        return QStringLiteral("Please request a verification code for this email first.");
    if (r.field("code").trimmed() != code(data, "registration_code"))
        return QStringLiteral("Invalid email verification code.");
    return {};
}

// Each run of other characters becomes one dash and dashes at the ends go: "Zoé Lee!" becomes
// "zo-lee". If that is taken, "zo-lee-2" is tried, then "zo-lee-3", until no user has it.
QString uniqueKeyword(const DemoData &data, const QString &name)
{
    QString base = name.toLower();
    base.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
    base.remove(QRegularExpression(QStringLiteral("^-+|-+$")));
    // A name without any ASCII letter or digit leaves nothing after the trimming.
    if (base.isEmpty())
        base = QStringLiteral("member");
    QString keyword = base;
    for (int n = 2; data.userByKeyword(keyword); ++n)
        keyword = base + u'-' + QString::number(n);
    return keyword;
}

// Runs the shared checks again, since a client may register without validating first. The account
// type is checked only here, so validation can pass and this still fail.
ScriptedReply registerUser(DemoData &data, QHash<QString, bool> &codesSent, const RecordedRequest &r)
{
    const QString problem = registrationProblem(data, codesSent, r);
    if (!problem.isEmpty())
        return DemoReply::fail(problem);
    const QString accountType = r.field("account_type");
    bool known = false;
    for (const QJsonValue &type : data.array(QStringLiteral("account_types")))
        known = known || type.toObject().value("value").toString() == accountType;
    if (!known)
        return DemoReply::fail(QStringLiteral("Please select your account type."));

    // The two ids are counted separately, each one above its highest: 7 and 12 give 8 and 13, and
    // an empty list gives 1 and 1.
    qint64 lastUser = 0;
    qint64 lastProfile = 0;
    for (const QJsonValue &u : data.users()) {
        lastUser = qMax(lastUser, u.toObject().value("user_id").toInteger());
        lastProfile = qMax(lastProfile, u.toObject().value("profile_id").toInteger());
    }
    const QString name = r.field("name").trimmed();
    // Each specialization arrives as a form field of its own, named by its value and "t" when
    // chosen. Going through the known list means other fields are ignored.
    QJsonArray specializations;
    for (const QJsonValue &s : data.array(QStringLiteral("specializations"))) {
        const QString value = s.toObject().value("value").toString();
        if (r.field(value) == QLatin1String("t"))
            specializations.append(value);
    }
    // The password is kept only as a hash, and every account type but "fan" counts as an artist.
    const QJsonObject user{
        {"user_id", lastUser + 1},
        {"profile_id", lastProfile + 1},
        {"keyword", uniqueKeyword(data, name)},
        {"name", name},
        {"email", r.field("email").trimmed()},
        {"password_hash", QString::fromLatin1(DemoData::hashPassword(r.field("password")))},
        {"account_type", accountType},
        {"is_artist", accountType != QLatin1String("fan")},
        {"city", r.field("city")},
        {"genre", r.field("genre")},
        {"instruments", r.field("instruments")},
        {"specializations", specializations},
        {"change_password_required", false},
    };
    // Removed only after all checks have passed, so a failed attempt can be repeated without
    // asking for a new code.
    codesSent.remove(user.value("email").toString().toLower());
    replaceUser(data, user);
    return session(data, user, QStringLiteral("Welcome to Ondrix."), true);
}

// Refuses an address that already has an account, as registration would, so the user learns of it
// before filling in a code.
ScriptedReply sendRegistrationCode(DemoData &data, QHash<QString, bool> &codesSent, const RecordedRequest &r)
{
    const QString email = r.field("email").trimmed();
    if (!plausibleEmail(email))
        return DemoReply::fail(QStringLiteral("Please enter a valid email address."));
    if (data.userByEmail(email))
        return DemoReply::fail(QStringLiteral("An account with this email already exists."));
    // Only the presence of the key is ever tested; the value true has no meaning of its own.
    codesSent.insert(email.toLower(), true);
    return DemoReply::ok(QJsonObject{{"message", QStringLiteral("A verification code was sent to %1.").arg(email)}});
}

// An unknown address and a wrong code get the same answer. Success sets the flag but opens no
// session, so the user still has to sign in.
ScriptedReply verifyEmail(DemoData &data, const RecordedRequest &r)
{
    std::optional<QJsonObject> user = data.userByEmail(r.field("email").trimmed());
    if (!user || r.field("code").trimmed() != code(data, "email_verification_code"))
        return DemoReply::fail(QStringLiteral("Invalid verification code."));
    user->insert("email_verified", true);
    replaceUser(data, *user);
    return DemoReply::ok(QJsonObject{{"message", "Your email address is verified. Please sign in."}});
}

ScriptedReply resendEmailCode(DemoData &data, const RecordedRequest &r)
{
    const QString email = r.field("email").trimmed();
    const std::optional<QJsonObject> user = data.userByEmail(email);
    if (!user)
        return DemoReply::fail(QStringLiteral("No account uses this email address."));
    // An account without the flag counts as verified, which covers those made by registerUser;
    // only an explicit false gets past this check.
    if (user->value("email_verified").toBool(true))
        return DemoReply::fail(QStringLiteral("This email address is already verified."));
    // Nothing is recorded, because verifyEmail compares with the fixed code and does not ask
    // whether one was requested.
    return DemoReply::ok(QJsonObject{{"message", QStringLiteral("A new verification code was sent to %1.").arg(email)}});
}

// Unlike registration, this needs an existing account. Its hash is separate, so a code asked for
// at sign-up does not open a password reset.
ScriptedReply sendRecoveryCode(DemoData &data, QHash<QString, bool> &recoveries, const RecordedRequest &r)
{
    const QString email = r.field("email").trimmed();
    if (!data.userByEmail(email))
        return DemoReply::fail(QStringLiteral("No account uses this email address."));
    recoveries.insert(email.toLower(), true);
    return DemoReply::ok(QJsonObject{{"message", QStringLiteral("A recovery code was sent to %1.").arg(email)}});
}

// Every check comes before the first change, so a wrong code or a mistyped confirmation leaves
// both the old password and the recovery request in place for another try.
ScriptedReply resetPassword(DemoData &data, QHash<QString, bool> &recoveries, const RecordedRequest &r)
{
    const QString email = r.field("email").trimmed();
    std::optional<QJsonObject> user = data.userByEmail(email);
    if (!user || !recoveries.contains(email.toLower()))
        return DemoReply::fail(QStringLiteral("Please request a recovery code first."));
    if (r.field("code").trimmed() != code(data, "password_recovery_code"))
        return DemoReply::fail(QStringLiteral("Invalid recovery code."));
    const QString password = r.field("password");
    if (password.size() < 8)
        return DemoReply::fail(QStringLiteral("Your password must be at least 8 characters long."));
    if (password != r.field("confirm_password"))
        return DemoReply::fail(QStringLiteral("Passwords do not match."));
    // One request allows one reset; the next needs sendRecoveryCode again.
    recoveries.remove(email.toLower());
    user->insert("password_hash", QString::fromLatin1(DemoData::hashPassword(password)));
    // The user has just chosen a password, so a pending demand to change it is settled too.
    user->insert("change_password_required", false);
    replaceUser(data, *user);
    return session(data, *user, QStringLiteral("Password reset successfully."), false);
}

// Finds the text anywhere in a place name, whatever the case, and keeps the first 8 matches in
// list order. An empty value would be contained in every place, so it is answered with no matches
// instead.
ScriptedReply locationSearch(const DemoData &data, const RecordedRequest &r)
{
    const QString value = r.queryValue(QStringLiteral("value")).trimmed();
    QJsonArray matches;
    if (!value.isEmpty()) {
        for (const QJsonValue &place : data.array(QStringLiteral("locations"))) {
            if (place.toString().contains(value, Qt::CaseInsensitive) && matches.size() < 8)
                matches.append(place);
        }
    }
    return DemoReply::ok(QJsonObject{{"locations", QJsonArray{matches}}});
}

// The "info" parameter can be repeated, and each known list is returned under its own name.
// Unknown names are skipped, and the request fails only when none is known.
ScriptedReply autocomplete(const DemoData &data, const RecordedRequest &r)
{
    const QJsonObject lists = data.object(QStringLiteral("suggestions"));
    QJsonObject body;
    for (const QString &info : r.queryValues(QStringLiteral("info"))) {
        if (lists.contains(info))
            body.insert(info, lists.value(info));
    }
    if (body.isEmpty())
        return DemoReply::fail(QStringLiteral("Unknown suggestion list."));
    return DemoReply::ok(body);
}

void registerOnboardingRoutes(FakePlatform &platform, DemoData &data)
{
    // E-mail addresses (lower case) that asked for a code.
    auto codesSent = std::make_shared<QHash<QString, bool>>();
    // The handlers share ownership of these hashes, which must outlive this function, and each
    // copy of a pointer reaches the same entries.
    auto recoveries = std::make_shared<QHash<QString, bool>>();

    platform.on("GET", "/api/v1/profile/account-types",
                [&data](const RecordedRequest &) { return ScriptedReply::json(data.array("account_types")); });
    platform.on("GET", "/api/v1/profile/specializations",
                [&data](const RecordedRequest &) { return ScriptedReply::json(data.array("specializations")); });
    platform.on("GET", "/api/v1/dashboard/profile/autocomplete",
                [&data](const RecordedRequest &r) { return autocomplete(data, r); });
    platform.on("GET", "/api/v1/dashboard/profile/location-search",
                [&data](const RecordedRequest &r) { return locationSearch(data, r); });

    platform.on("POST", "/api/v1/auth/send-registration-email-verification-code",
                [&data, codesSent](const RecordedRequest &r) { return sendRegistrationCode(data, *codesSent, r); });
    // Changes nothing and leaves the address in codesSent, so a form can validate repeatedly and
    // then register with the same code.
    platform.on("POST", "/api/v1/auth/validate-registration-data", [&data, codesSent](const RecordedRequest &r) {
        const QString problem = registrationProblem(data, *codesSent, r);
        return problem.isEmpty() ? DemoReply::ok() : DemoReply::fail(problem);
    });
    platform.on("POST", "/api/v1/auth/register",
                [&data, codesSent](const RecordedRequest &r) { return registerUser(data, *codesSent, r); });
    platform.on("POST", "/api/v1/auth/verify-email-code",
                [&data](const RecordedRequest &r) { return verifyEmail(data, r); });
    platform.on("POST", "/api/v1/auth/resend-verify-email",
                [&data](const RecordedRequest &r) { return resendEmailCode(data, r); });
    platform.on("POST", "/api/v1/password/send-recovery-code",
                [&data, recoveries](const RecordedRequest &r) { return sendRecoveryCode(data, *recoveries, r); });
    platform.on("POST", "/api/v1/password/reset-password-login-user",
                [&data, recoveries](const RecordedRequest &r) { return resetPassword(data, *recoveries, r); });
}

const DemoRouteArea onboardingArea("onboarding", registerOnboardingRoutes);

} // namespace
