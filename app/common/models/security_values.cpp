/*
 * Reads the platform's JSON replies into the login's devices, a started set-up, the identity
 * check's status and two optional single answers. A device list is read from the outside in: the
 * reply's "devices" value, then its elements, then the fields of one map. A missing key reads as
 * an undefined value and ends in a fallback or an empty optional. Date texts stay as received and
 * are formatted only when a getter is read.
 */
#include "common/models/security_values.h"

#include "common/models/json_fields.h"
#include "common/utils/utils_values.h"

#include <QJsonArray>

QString AuthenticatorDevice::createdText() const
{
    return Utils::formatDateToReadableString(createdAt);
}

QString AuthenticatorDevice::lastUsedText() const
{
    return Utils::formatDateToReadableString(lastUsedAt);
}

AuthenticatorDevice AuthenticatorDevice::fromJson(const QJsonObject &map)
{
    AuthenticatorDevice d;
    d.id = JsonFields::idText(map.value(QLatin1String("id")));
    d.name = JsonFields::textOr(map.value(QLatin1String("name")));
    d.createdAt = JsonFields::text(map.value(QLatin1String("created")));
    d.lastUsedAt = JsonFields::text(map.value(QLatin1String("last_used")));
    return d;
}

QList<AuthenticatorDevice> AuthenticatorDevice::listFromJson(const QJsonValue &devices)
{
    QList<AuthenticatorDevice> out;
    for (const QJsonValue &device : devices.toArray()) {
        // Without this test an element such as null would become a device with no id, since
        // toObject() gives an empty map for it.
        if (device.isObject())
            out.append(fromJson(device.toObject()));
    }
    return out;
}

QList<AuthenticatorDevice> AuthenticatorDevice::listOfReply(const QJsonObject &reply)
{
    return listFromJson(reply.value(QLatin1String("devices")));
}

AuthenticatorSetup AuthenticatorSetup::fromJson(const QJsonObject &reply)
{
    AuthenticatorSetup s;
    s.secret = JsonFields::textOr(reply.value(QLatin1String("secret")));
    s.otpauthUrl = JsonFields::textOr(reply.value(QLatin1String("otpauth_url")));
    s.deviceId = JsonFields::idText(reply.value(QLatin1String("device_id")));
    return s;
}

KycStatus KycStatus::fromJson(const QJsonObject &data)
{
    const QJsonValue status = data.value(QLatin1String("kyc_status"));
    // toInt(0) takes whole JSON numbers only: 2 stays 2, while 2.5 or the text "2" gives 0. An
    // empty status text is still text and is kept as "".
    return KycStatus{data.value(QLatin1String("kyc_level")).toInt(0),
                     status.isString() ? status.toString() : QStringLiteral("NOTREQUESTED")};
}

namespace SecurityValues {

std::optional<bool> twoFactorEnabled(const QJsonObject &reply)
{
    const QJsonValue status = reply.value(QLatin1String("two_factor_auth"));
    // No boolean stays apart from false, so a caller can tell "off" from "not told".
    return status.isBool() ? std::optional<bool>(status.toBool()) : std::nullopt;
}

std::optional<QString> kycAccessToken(const QJsonObject &reply)
{
    const QJsonValue token = reply.value(QLatin1String("accessToken"));
    return token.isString() ? std::optional<QString>(token.toString()) : std::nullopt;
}

} // namespace SecurityValues
