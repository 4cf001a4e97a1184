/*
 * Reads the acting profile, the identity check's data and the settings record, keeping each source
 * map beside the fields read from it. The settings need two inputs, because a QJsonObject sorts
 * its keys and loses the platform's order: privacyOrderOf takes the option names from the raw
 * reply text, and UserSettings::fromJson lays the parsed values out in that order. privacyOrder
 * gives the names back from a record, in the form fromJson accepts.
 */
#include "common/models/session_values.h"

#include "common/models/json_fields.h"
#include "common/utils/ordered_json.h"

#include <QJsonArray>

SessionProfile SessionProfile::ofReply(const QJsonObject &reply)
{
    return fromJson(reply.value(QLatin1String("profile")));
}

SessionProfile SessionProfile::fromJson(const QJsonValue &value)
{
    SessionProfile p;
    // A value that is no object gives an empty map here, so the fields below find nothing and
    // isValid() is false.
    p.json = value.toObject();
    p.id = JsonFields::idText(p.json.value(QLatin1String("id")));
    p.keyword = JsonFields::textOr(p.json.value(QLatin1String("keyword")));
    p.name = JsonFields::textOr(p.json.value(QLatin1String("name")));
    p.imagePath = JsonFields::textOr(p.json.value(QLatin1String("img_path")));
    p.hederaAccountId = JsonFields::textOr(p.json.value(QLatin1String("hedera_account_id")));
    const QJsonValue unread = p.json.value(QLatin1String("unread_message_count"));
    // A count sent as the text "3" is not a JSON number and leaves the flag false.
    p.hasUnreadMessages = unread.isDouble() && unread.toDouble() > 0;
    p.kycApproved = p.json.value(QLatin1String("kyc_approved")) == QJsonValue(true);
    return p;
}

QList<SessionProfile> SessionProfile::listFromJson(const QJsonValue &value)
{
    QList<SessionProfile> list;
    for (const QJsonValue &entry : value.toArray())
        if (entry.isObject())
            list.append(fromJson(entry));
    return list;
}

IdentityData IdentityData::fromJson(const QJsonValue &value)
{
    IdentityData d;
    // Anything but a map leaves loaded false. An empty map does count as loaded, unlike a profile,
    // whose isValid() wants content.
    if (!value.isObject())
        return d;
    d.json = value.toObject();
    d.loaded = true;
    d.approved = d.json.value(QLatin1String("kyc_approved")) == QJsonValue(true);
    d.level = JsonFields::whole(d.json.value(QLatin1String("kyc_level")));
    d.status = JsonFields::textOr(d.json.value(QLatin1String("kyc_status")));
    return d;
}

UserSettings UserSettings::fromJson(const QJsonValue &value, const QStringList &privacyOrder)
{
    UserSettings s;
    if (!value.isObject())
        return s;
    s.json = value.toObject();
    s.loaded = true;
    const QJsonObject privacy = s.json.value(QLatin1String("privacy_options")).toObject();
    QStringList names;
    for (const QString &name : privacyOrder) {
        // Names the map lacks are dropped and a repeated name keeps its first place. With the
        // order b, x, b and the options a, b, c this loop gives b, and the next one adds a and c.
        if (privacy.contains(name) && !names.contains(name))
            names.append(name);
    }
    for (auto it = privacy.begin(); it != privacy.end(); ++it) {
        if (!names.contains(it.key()))
            names.append(it.key());
    }
    for (const QString &name : names)
        s.privacyOptions.append({name, JsonFields::flag(privacy.value(name)).value_or(false)});
    s.notifications = s.json.value(QLatin1String("user_settings")).toObject();
    s.profile = s.json.value(QLatin1String("profile")).toObject();
    return s;
}

QStringList UserSettings::privacyOrderOf(const QByteArray &replyText)
{
    const std::optional<OrderedJson::Members> members =
        OrderedJson::objectMembers(replyText, {QStringLiteral("privacy_options")});
    // Text that yields no members gives an empty list, and fromJson then falls back to the map's
    // sorted keys.
    return members ? OrderedJson::keys(*members) : QStringList();
}

QStringList UserSettings::privacyOrder() const
{
    QStringList names;
    for (const PrivacyOption &option : privacyOptions)
        names.append(option.name);
    return names;
}
