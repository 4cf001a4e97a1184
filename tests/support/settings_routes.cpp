/*
 * Answers the settings, support, password, account closing and identity routes from an Account
 * that accountOf finds for each request. Most handlers run through route(), which turns away a
 * missing or closed account; the support, recovery and provider routes do their own lookup.
 * Several flows take two requests joined by state in the Account: a code is sent and then checked,
 * a device is added and then confirmed, a phone is verified before the identity details are taken.
 * Changes to devices, to the transfer switch and to the account's closing are passed on through
 * callbacks.
 */
#include "support/settings_routes.h"

#include "support/totp.h"

#include <QDateTime>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace SettingsRoutes {

namespace {

const QString kApi = QStringLiteral("/api/v1");

ScriptedReply ok(QJsonObject body = {}, const QString &message = {})
{
    // Inserted into the caller's body last, so it overrides a "success" already there.
    body.insert(QStringLiteral("success"), true);
    if (!message.isEmpty())
        body.insert(QStringLiteral("message"), message);
    return ScriptedReply::json(body);
}

ScriptedReply refused(const QString &message, int status = 400)
{
    return ScriptedReply::json(QJsonObject{{"success", false}, {"message", message}}, status);
}

ScriptedReply unauthorized()
{
    return ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Authentication required"}}, 401);
}

QString nowText()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

void reportAuthenticators(const Account &a)
{
    // The callback is optional. It gets the whole list of confirmed secrets after each change, not
    // the one that changed, so an empty list means no authenticator is left.
    if (!a.authenticatorsChanged)
        return;
    QStringList secrets;
    for (const TotpDevice &device : a.devices)
        if (device.confirmed)
            secrets.append(device.secret);
    a.authenticatorsChanged(secrets);
}

QJsonObject deviceJson(const TotpDevice &device)
{
    // The secret is left out: it is sent only once, in the reply to setup/initiate.
    return {{"id", device.id}, {"name", device.name}, {"created", device.created}, {"last_used", QJsonValue::Null}};
}

bool wholeNumber(const QString &text)
{
    // Nine digits at most, so toInt() cannot overflow: 999999999 is below 2147483647. An empty
    // text or a minus sign does not match.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    return digits.match(text).hasMatch();
}

QString pageHtml(const QString &token)
{
    // The provider's steps stand in as one button; the page tells the
    // platform when the user has finished.
    const QString done = kProviderDone + QStringLiteral("?access_token=")
                         + QString::fromLatin1(QUrl::toPercentEncoding(token));
    // The address sits in a quoted script string inside an attribute, and percent-encoding leaves
    // no quote in the token to end either. A single arg() puts it in, so its own percent signs are
    // not read as place markers.
    return QStringLiteral("<!doctype html><html><head><meta charset=\"utf-8\">"
                          // No icon of its own: the browser asks for none.
                          "<link rel=\"icon\" href=\"data:,\"><title>Identity check</title></head>"
                          "<body><h1>Identity check</h1><p id=\"state\">Take a photo of your ID, then finish.</p>"
                          "<button id=\"finish\" onclick=\"fetch('%1',{method:'POST'}).then(function(r){"
                          "document.getElementById('state').textContent=r.ok?'Submitted':'Failed';})\">Finish</button>"
                          "</body></html>")
        .arg(done);
}

} // namespace

Account defaultAccount(const QString &email, const QString &password)
{
    Account account;
    // The keys present here are also the ones the save route accepts, so a new setting must be
    // added here first. In privacy_options true means private: the profile starts public and the
    // wallet private.
    account.record = QJsonObject{
        {"user_settings", QJsonObject{{"receive_weekly_digest", true}, {"receive_monthly_digest", false},
                                      {"notify_fan_mail", true}, {"notify_review", true}, {"notify_fan", true},
                                      {"notify_fan_threshold", 10}, {"notify_play", false},
                                      {"notify_play_threshold", 25}}},
        {"privacy_options", QJsonObject{{"profile", false}, {"wallet", true}}},
        {"profile", QJsonObject{{"email", email}, {"reference_code", QJsonValue::Null}}},
    };
    // Both callbacks hold the same string, so a password set through one is seen by the other, and
    // copies of the Account share it too.
    auto stored = std::make_shared<QString>(password);
    account.checkPassword = [stored](const QString &typed) { return typed == *stored; };
    account.setPassword = [stored](const QString &next) { *stored = next; };
    // The level starts at 1 and saved details raise it to 2; the GET route reports approval only
    // at 3. The three lists offer the choices for the form.
    account.kyc = QJsonObject{
        {"kyc_level", 1},
        {"kyc_status", "NOTREQUESTED"},
        {"kyc_first_name", QJsonValue::Null},
        {"kyc_middle_name", QJsonValue::Null},
        {"kyc_last_name", QJsonValue::Null},
        {"kyc_dob", ""},
        {"kyc_nationality", QJsonValue::Null},
        {"kyc_country", QJsonValue::Null},
        {"kyc_state", QJsonValue::Null},
        {"kyc_city", QJsonValue::Null},
        {"kyc_address", QJsonValue::Null},
        {"kyc_postal_code", QJsonValue::Null},
        {"kyc_phone", ""},
        {"nationalities", QJsonArray{"American", "Bahamian", "British", "Nigerian"}},
        {"countries", QJsonArray{"Bahamas", "Nigeria", "United Kingdom", "United States"}},
        {"states", QJsonArray{"California", "New York", "Texas"}},
    };
    return account;
}

// The account is looked up anew for each request and no pointer is kept between them.
// checkPassword and setPassword are called without a test, so an Account must have both set;
// onClosed may be empty.
void install(FakePlatform &platform, AccountOf accountOf, std::function<void(Account &, bool)> onClosed,
             bool recoveryRoute)
{
    // Wraps a handler so that it runs only with an open account and otherwise answers 401. Both
    // functions are captured by value because the routes are used after install() has returned.
    auto route = [accountOf](std::function<ScriptedReply(Account &, const RecordedRequest &)> handle) {
        return [accountOf, handle](const RecordedRequest &request) -> ScriptedReply {
            Account *account = accountOf(request);
            if (!account || account->closed)
                return unauthorized();
            return handle(*account, request);
        };
    };

    platform.on("GET", kApi + QStringLiteral("/settings/user-settings"),
                route([](Account &a, const RecordedRequest &) { return ok(a.record); }));

    platform.on("POST", kApi + QStringLiteral("/settings/save-privacy-and-notification-settings"),
                route([](Account &a, const RecordedRequest &request) {
                    QStringList names = request.fieldNames();
                    // Dropped before the count, since this field may come along with the one
                    // setting being saved.
                    names.removeAll(QStringLiteral("is_mobile_app"));
                    if (names.size() != 1)
                        return refused(QStringLiteral("Send one setting at a time"));
                    const QString key = names.first();
                    const QString value = request.field(key);
                    if (key.endsWith(QStringLiteral("_privacy"))) {
                        QJsonObject privacy = a.record.value("privacy_options").toObject();
                        // "_privacy" has 8 characters, so "wallet_privacy" becomes "wallet".
                        const QString option = key.chopped(8);
                        if (!privacy.contains(option) || (value != "Public" && value != "Private"))
                            return refused(QStringLiteral("Unknown privacy option"));
                        // Stored as a flag: "Private" becomes true and "Public" false. The object
                        // is a copy, so it has to be put back into the record afterwards.
                        privacy.insert(option, value == "Private");
                        a.record.insert("privacy_options", privacy);
                        return ok({}, QStringLiteral("Privacy settings saved"));
                    }
                    QJsonObject settings = a.record.value("user_settings").toObject();
                    if (!settings.contains(key))
                        return refused(QStringLiteral("Unknown setting"));
                    // The name decides the type: notify_fan_threshold with "12" stores the number
                    // 12, while notify_fan takes only "t" or "f" and stores a boolean.
                    if (key.endsWith(QStringLiteral("_threshold"))) {
                        if (!wholeNumber(value))
                            return refused(QStringLiteral("Please enter a whole number"));
                        settings.insert(key, value.toInt());
                    } else if (value == "t" || value == "f") {
                        settings.insert(key, value == "t");
                    } else {
                        return refused(QStringLiteral("Invalid value"));
                    }
                    // The changes so far were made to a copy, so a refusal above leaves the record
                    // as it was.
                    a.record.insert("user_settings", settings);
                    return ok({}, QStringLiteral("Notification settings saved"));
                }));

    platform.on("GET", kApi + QStringLiteral("/settings/generate-referral-code"),
                route([](Account &a, const RecordedRequest &) {
                    QJsonObject profile = a.record.value("profile").toObject();
                    // A null code reads as an empty string, so the first request makes one and
                    // later requests keep it. The reply carries no code; the client finds it in
                    // the profile that user-settings returns.
                    if (profile.value("reference_code").toString().isEmpty()) {
                        // The upper bound is exclusive, so the number runs from 1000 to 9998.
                        profile.insert("reference_code",
                                       QStringLiteral("NOVA%1").arg(QRandomGenerator::global()->bounded(1000, 9999)));
                        a.record.insert("profile", profile);
                    }
                    return ok({}, QStringLiteral("Referral code generated"));
                }));

    // Not wrapped in route(), so someone without an account gets the same thanks; their message is
    // just not kept.
    platform.on("POST", QStringLiteral("/lead-message"), [accountOf](const RecordedRequest &request) {
        for (const char *field : {"name", "email", "message"}) {
            // A field of spaces counts as empty, though the message itself is stored untrimmed.
            if (request.field(QString::fromLatin1(field)).trimmed().isEmpty())
                return refused(QStringLiteral("Please fill in every field"));
        }
        if (Account *a = accountOf(request))
            a->supportMessages.append(request.field("message"));
        return ok({}, QStringLiteral("Thank you, we will get back to you soon"));
    });

    // The transfer switch: a mailed code confirms the change to the other state.
    platform.on("GET", kApi + QStringLiteral("/settings/two-factor-authentication-status"),
                route([](Account &a, const RecordedRequest &) {
                    return ok(QJsonObject{{"two_factor_auth", a.transferTwoFactor}});
                }));
    platform.on("POST", kApi + QStringLiteral("/settings/send-two-factor-code"),
                route([](Account &a, const RecordedRequest &) {
                    // The change-password route reads this same field, so whichever of the two
                    // accepts the code first uses it up.
                    a.mailedCode = kMailedCode;
                    return ok({}, QStringLiteral("A code was sent to your e-mail"));
                }));
    platform.on("POST", kApi + QStringLiteral("/settings/verify-two-factor-code"),
                route([](Account &a, const RecordedRequest &request) {
                    // Without the empty test, a request with no code would match once the code has
                    // been used. A wrong code leaves the mailed one in place for another try.
                    if (a.mailedCode.isEmpty() || request.field("code") != a.mailedCode)
                        return refused(QStringLiteral("Invalid code"));
                    a.mailedCode.clear();
                    // The request does not name the wanted state: each accepted code flips the
                    // switch, so two in a row bring it back.
                    a.transferTwoFactor = !a.transferTwoFactor;
                    // Called after the flip, with the new state.
                    if (a.transferTwoFactorChanged)
                        a.transferTwoFactorChanged(a.transferTwoFactor);
                    return ok({}, a.transferTwoFactor ? QStringLiteral("Two factor authentication enabled")
                                                      : QStringLiteral("Two factor authentication disabled"));
                }));

    // Authenticator devices.
    platform.on("GET", kApi + QStringLiteral("/settings/two-factor/devices"),
                route([](Account &a, const RecordedRequest &) {
                    QJsonArray devices;
                    for (const TotpDevice &device : a.devices) {
                        // A device whose setup was begun but not confirmed stays hidden.
                        if (device.confirmed)
                            devices.append(deviceJson(device));
                    }
                    return ok(QJsonObject{{"devices", devices}});
                }));
    platform.on("POST", kApi + QStringLiteral("/settings/two-factor/setup/initiate"),
                route([](Account &a, const RecordedRequest &request) {
                    // 20 bytes are 160 bits, which base32 writes as 32 characters with no padding.
                    QByteArray key(20, '\0');
                    for (char &c : key)
                        c = char(QRandomGenerator::global()->bounded(256));
                    TotpDevice device;
                    // Taken before the name, which falls back on it: device 3 becomes
                    // "Authenticator 3". The counter only grows, so the id of a deleted device
                    // does not come back.
                    device.id = a.nextDeviceId++;
                    device.name = request.hasField("name") ? request.field("name")
                                                           : QStringLiteral("Authenticator %1").arg(device.id);
                    device.secret = Totp::base32Encode(key);
                    device.created = nowText();
                    // Added unconfirmed and therefore not reported yet; starting setup again adds
                    // another entry and leaves this one.
                    a.devices.append(device);
                    const QString email = a.record.value("profile").toObject().value("email").toString();
                    QUrlQuery query;
                    query.addQueryItem("secret", device.secret);
                    query.addQueryItem("issuer", "Ondrix");
                    // The e-mail is part of the path here, so it is encoded separately from the
                    // query: a@b becomes a%40b.
                    const QString uri = QStringLiteral("otpauth://totp/Ondrix:")
                                        + QString::fromLatin1(QUrl::toPercentEncoding(email)) + QLatin1Char('?')
                                        + query.toString(QUrl::FullyEncoded);
                    return ok(QJsonObject{{"secret", device.secret}, {"otpauth_url", uri}, {"device_id", device.id}});
                }));
    platform.on("POST", kApi + QStringLiteral("/settings/two-factor/setup/confirm"),
                route([](Account &a, const RecordedRequest &request) {
                    // A missing field or one that is not a number reads as 0.
                    const int id = request.field("device_id").toInt();
                    for (TotpDevice &device : a.devices) {
                        // Confirmed devices are passed over, so confirming the same one twice ends
                        // in the 404 below.
                        if (device.id != id || device.confirmed)
                            continue;
                        // A wrong code ends the request but keeps the device waiting, so the user
                        // can try the next code.
                        if (!Totp::accepts(device.secret, request.field("token"),
                                           QDateTime::currentSecsSinceEpoch()))
                            return refused(QStringLiteral("Invalid code. Please try again"));
                        // Must be set before the report, which collects confirmed devices only.
                        device.confirmed = true;
                        reportAuthenticators(a);
                        return ok({}, QStringLiteral("Authenticator app set up"));
                    }
                    return refused(QStringLiteral("Device not found"), 404);
                }));
    platform.onPrefix("DELETE", kApi + QStringLiteral("/settings/two-factor/device/delete/"),
                      route([](Account &a, const RecordedRequest &request) {
                          // The id is the last part of the path; empty parts are skipped, so
                          // ".../delete/7" and ".../delete/7/" both give 7.
                          const QStringList parts = request.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
                          const int id = parts.isEmpty() ? -1 : parts.last().toInt();
                          for (qsizetype i = 0; i < a.devices.size(); ++i) {
                              // A device still waiting for its confirmation is answered as not
                              // found.
                              if (a.devices.at(i).id == id && a.devices.at(i).confirmed) {
                                  // The removal shifts the later entries, but the handler returns
                                  // without going on through the list. The report comes after it
                                  // so that the removed secret is no longer included.
                                  a.devices.removeAt(i);
                                  reportAuthenticators(a);
                                  return ok({}, QStringLiteral("Device deleted"));
                              }
                          }
                          return refused(QStringLiteral("Device not found"), 404);
                      }));

    // Password.
    if (recoveryRoute)
        platform.on("POST", kApi + QStringLiteral("/password/send-recovery-code"),
                [accountOf](const RecordedRequest &request) {
                    // The code is stored only if the e-mail is the account's own, yet the reply is
                    // the same either way, so a test must look at the account to tell the cases
                    // apart.
                    if (Account *a = accountOf(request)) {
                        if (request.field("email")
                            == a->record.value("profile").toObject().value("email").toString())
                            a->mailedCode = kMailedCode;
                    }
                    return ok({}, QStringLiteral("A verification code was sent to your e-mail"));
                });
    platform.on("POST", kApi + QStringLiteral("/settings/change-password"),
                route([](Account &a, const RecordedRequest &request) {
                    // The checks run in the order current password, new password, code. A refusal
                    // at any of them leaves the mailed code usable.
                    if (!a.checkPassword(request.field("curpass")))
                        return refused(QStringLiteral("Current password is incorrect"));
                    // A new password under 8 characters gets the same message as two that differ,
                    // even when both fields agree.
                    if (request.field("pass") != request.field("pass2") || request.field("pass").size() < 8)
                        return refused(QStringLiteral("Passwords do not match"));
                    const QString code = request.field("code");
                    // Either the mailed code or the account's recovery code will do. Each is
                    // tested for being empty first, as an empty field would otherwise match an
                    // unset code.
                    const bool mailed = !a.mailedCode.isEmpty() && code == a.mailedCode;
                    if (!mailed && (a.recoveryCode.isEmpty() || code != a.recoveryCode))
                        return refused(QStringLiteral("Invalid verification code"));
                    // Cleared even when the recovery code was the one given; the recovery code
                    // itself stays and can be used again.
                    a.mailedCode.clear();
                    a.setPassword(request.field("pass"));
                    return ok({}, QStringLiteral("Password changed"));
                }));

    // Closing the account.
    for (const bool deleted : {false, true}) {
        // The two ways of closing differ only in the path, the message and the flag given to
        // onClosed.
        const QString path = kApi + (deleted ? QStringLiteral("/settings/delete-account")
                                             : QStringLiteral("/settings/deactivate-account"));
        platform.on("POST", path, route([deleted, onClosed](Account &a, const RecordedRequest &request) {
                        if (!a.checkPassword(request.field("password")))
                            return refused(QStringLiteral("Incorrect password"));
                        // Set before onClosed runs, so the callback sees the account closed. From
                        // here on route() answers 401 for it.
                        a.closed = true;
                        if (onClosed)
                            onClosed(a, deleted);
                        return ok(QJsonObject{{"logoutUser", true}},
                                  deleted ? QStringLiteral("Your account has been deleted")
                                          : QStringLiteral("Your account has been deactivated"));
                    }));
    }

    // Identity verification.
    platform.on("GET", kApi + QStringLiteral("/kyc"), route([](Account &a, const RecordedRequest &) {
                    QJsonObject data = a.kyc;
                    // Worked out for each reply in a copy, so kyc_approved is not stored and
                    // cannot drift from the level.
                    data.insert("kyc_approved", data.value("kyc_level").toInt() == 3);
                    return ok(data);
                }));
    platform.on("POST", kApi + QStringLiteral("/send-otp-to-phone-number"),
                route([](Account &a, const RecordedRequest &request) {
                    const QString number = request.field("phone_number");
                    // A plus, a first digit that is not 0, then 6 to 14 more, making 7 to 15
                    // digits: +1234567 is the shortest that passes.
                    static const QRegularExpression e164(QStringLiteral("^\\+[1-9][0-9]{6,14}$"));
                    if (!e164.match(number).hasMatch())
                        return refused(QStringLiteral("Enter the number with its country code"));
                    a.phoneCodeSentTo = number;
                    // Asking for a code drops an earlier verification, even for the same number,
                    // so the details cannot be saved until the new code is entered.
                    a.verifiedPhone.clear();
                    return ok({}, QStringLiteral("A code was sent to ") + number);
                }));
    platform.on("POST", kApi + QStringLiteral("/verify-otp"), route([](Account &a, const RecordedRequest &request) {
                    // The number must be the one the code was sent to. The empty test refuses a
                    // request made before any code was sent, and the sent number is kept, so the
                    // same code can be entered again.
                    if (a.phoneCodeSentTo.isEmpty() || request.field("phone_number") != a.phoneCodeSentTo
                        || request.field("code") != kPhoneCode)
                        return refused(QStringLiteral("Invalid verification code"));
                    a.verifiedPhone = a.phoneCodeSentTo;
                    return ok({}, QStringLiteral("Phone number verified"));
                }));
    platform.on("POST", kApi + QStringLiteral("/kyc"), route([](Account &a, const RecordedRequest &request) {
                    static const char *const keys[] = {"kyc_first_name", "kyc_last_name", "kyc_dob",
                                                       "kyc_city",       "kyc_state",     "kyc_address",
                                                       "kyc_phone",      "kyc_country",   "kyc_nationality",
                                                       "kyc_postal_code"};
                    // All ten fields are checked before any is written, so a refusal saves
                    // nothing. The middle name is not among them and may be empty.
                    for (const char *key : keys) {
                        if (request.field(QString::fromLatin1(key)).trimmed().isEmpty())
                            return refused(QStringLiteral("Missing ") + QString::fromLatin1(key));
                    }
                    // Compared as text with the verified number, so the same number written with
                    // spaces is refused.
                    if (a.verifiedPhone.isEmpty() || request.field("kyc_phone") != a.verifiedPhone)
                        return refused(QStringLiteral("Please verify your phone number"));
                    for (const char *key : keys)
                        a.kyc.insert(QString::fromLatin1(key), request.field(QString::fromLatin1(key)));
                    a.kyc.insert("kyc_middle_name", request.field("kyc_middle_name"));
                    // Raises level 1 to 2 but leaves a 3 alone, so sending the details again does
                    // not undo an approval.
                    a.kyc.insert("kyc_level", qMax(2, a.kyc.value("kyc_level").toInt()));
                    return ok({}, QStringLiteral("Your details were saved"));
                }));
    platform.on("GET", kApi + QStringLiteral("/access-token"), route([](Account &a, const RecordedRequest &) {
                    // The position in the list keeps tokens of one account distinct even if the
                    // random part repeats. That part is padded to 8 hex digits: 42 in the first
                    // token gives prv-1-0000002a.
                    const QString token = QStringLiteral("prv-%1-%2")
                                              .arg(a.providerTokens.size() + 1)
                                              .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
                    // Earlier tokens stay in the list, so a page opened with an older one can
                    // still report.
                    a.providerTokens.append(token);
                    return ok(QJsonObject{{"accessToken", token}});
                }));
    // The provider page and its report come from the browser window: the token
    // in the address names the account.
    auto byToken = [accountOf](const RecordedRequest &request) -> std::pair<Account *, QString> {
        const QString token = request.queryValue("access_token");
        Account *a = accountOf(request);
        return {a, token};
    };
    // The page is served for whatever token comes in; the token is checked only when the page
    // reports back.
    platform.on("GET", kProviderPage, [byToken](const RecordedRequest &request) {
        const auto [a, token] = byToken(request);
        Q_UNUSED(a);
        return ScriptedReply::text(pageHtml(token).toUtf8(), 200, "text/html; charset=utf-8");
    });
    platform.on("POST", kProviderDone, [byToken](const RecordedRequest &request) {
        const auto [a, token] = byToken(request);
        // The token must be one handed out to this very account, so finding the account is not
        // enough.
        if (!a || token.isEmpty() || !a->providerTokens.contains(token))
            return refused(QStringLiteral("Unknown token"), 403);
        // Only the status moves to requested; the level, and with it kyc_approved, stays as it
        // was.
        a->kyc.insert("kyc_status", "REQUESTED");
        return ok();
    });
}

} // namespace SettingsRoutes
