/*
 * Reads fan mail replies and live-channel frames into typed messages, profiles and pages, and
 * prepares the texts, links and names built from them. The page readers rest on the profile, chat
 * and message readers, which handle one map each. Lists drop elements that are no map, but a map
 * with missing fields still gives a value filled with defaults. For a live frame,
 * `FanMailFrames::parse` comes first, and `classify` then sorts the resulting object by its keys.
 * No state is kept between calls.
 */
#include "common/models/fan_mail_values.h"

#include <QJSValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include "common/models/json_fields.h"
#include "common/utils/formatters.h"
#include "common/utils/linked_text.h"
#include "common/utils/utils_media.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

// Uses 0 for "no usable id", the value `hasId()` tests for. 12 and "12" both give 12; a fraction
// such as 1.5, a text such as "abc" or a number too large for 64 bits gives 0.
qint64 idOf(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toInteger();
    if (value.isString()) {
        bool ok = false;
        const qint64 id = value.toString().toLongLong(&ok);
        return ok ? id : 0;
    }
    return 0;
}

} // namespace

FanMailMessage FanMailMessage::fromJson(const QJsonObject &map)
{
    FanMailMessage m;
    m.id = idOf(map.value(QLatin1String("id")));
    m.body = map.value(QLatin1String("body")).toString();
    // Set only from a real boolean, so that a missing flag stays undecided instead of turning into
    // "not mine".
    const QJsonValue isYou = map.value(QLatin1String("isYou"));
    if (isYou.isBool())
        m.isYou = isYou.toBool();
    m.read = map.value(QLatin1String("read")).toBool();
    m.displayTimestamp = map.value(QLatin1String("message_display_timestamp")).toString();
    m.shortTimestamp = map.value(QLatin1String("short_timestamp")).toString();
    m.fromProfile = map.value(QLatin1String("from_profile")).toString();
    return m;
}

// Writes the keys `fromJson` reads, so a message survives the round trip. An undecided `isYou` is
// left out rather than written as false, which would read back as decided; empty timestamps and
// sender are left out too and read back as empty.
QJsonObject FanMailMessage::toJson() const
{
    QJsonObject map{{"id", id}, {"body", body}, {"read", read}};
    if (isYou)
        map.insert(QStringLiteral("isYou"), *isYou);
    if (!displayTimestamp.isEmpty())
        map.insert(QStringLiteral("message_display_timestamp"), displayTimestamp);
    if (!shortTimestamp.isEmpty())
        map.insert(QStringLiteral("short_timestamp"), shortTimestamp);
    if (!fromProfile.isEmpty())
        map.insert(QStringLiteral("from_profile"), fromProfile);
    return map;
}

// Uses its own key names for the timestamps, so the result is not meant for `fromJson`. An
// undecided `isYou` appears as false here, because `mine()` settles it.
QVariantMap FanMailMessage::toVariantMap() const
{
    return {{"id", id},
            {"body", body},
            {"isYou", mine()},
            {"read", read},
            {"displayTimestamp", displayTimestamp},
            {"shortTimestamp", shortTimestamp}};
}

QString FanMailMessage::preview() const { return mine() ? QStringLiteral("You: ") + body : body; }

FanMailProfile FanMailProfile::fromJson(const QJsonObject &map)
{
    FanMailProfile p;
    p.id = JsonFields::idText(map.value(QLatin1String("id")));
    const QLatin1String blocked("blocked_chat_profile_ids");
    // The key's presence decides whether the list is set at all. Without the key it stays unset;
    // with a value that is no array it is set but empty. Unusable ids are skipped, so [5, "7", ""]
    // gives "5" and "7".
    if (map.contains(blocked)) {
        QStringList ids;
        for (const QJsonValue &item : map.value(blocked).toArray()) {
            if (const std::optional<QString> id = JsonFields::id(item))
                ids << *id;
        }
        p.blockedChatProfileIds = ids;
    }
    p.keyword = map.value(QLatin1String("keyword")).toString();
    p.name = map.value(QLatin1String("name")).toString();
    p.image = map.value(QLatin1String("image")).toString();
    p.accountType = map.value(QLatin1String("account_type")).toString();
    p.locationName = map.value(QLatin1String("location")).toObject().value(QLatin1String("name")).toString();
    // `isEmpty()` looks at this map alone, so a profile filled in without it would count as empty.
    p.json = map;
    return p;
}

QString FanMailProfile::avatarUrl() const { return FanMailValues::avatarUrl(image); }

QString FanMailProfile::details() const
{
    QString line = Formatters::capitalizeString(accountType);
    if (!locationName.isEmpty())
        line += QStringLiteral(" · ") + locationName;
    return line;
}

// A missing profile or message map is read as an empty object, so the chat still exists, with an
// empty profile or a message whose id is 0.
FanMailChat FanMailChat::fromJson(const QJsonObject &map)
{
    return FanMailChat{FanMailProfile::fromJson(map.value(QLatin1String("profile")).toObject()),
                       FanMailMessage::fromJson(map.value(QLatin1String("message")).toObject())};
}

QList<FanMailProfile> FanMailProfile::searchResultsFromJson(const QJsonObject &reply)
{
    QList<FanMailProfile> profiles;
    // Without the type test, an element that is no map would become an empty profile in the
    // results. An empty map does pass the test.
    for (const QJsonValue &item : reply.value(QLatin1String("users")).toArray())
        if (item.isObject())
            profiles.append(fromJson(item.toObject()));
    return profiles;
}

QList<FanMailChat> FanMailChat::listFromJson(const QJsonValue &list)
{
    QList<FanMailChat> chats;
    for (const QJsonValue &item : list.toArray())
        if (item.isObject())
            chats.append(fromJson(item.toObject()));
    return chats;
}

namespace {

// Keeps "not sent" apart from "sent but empty": a missing or null value gives none, while an empty
// map gives a profile whose `isEmpty()` is true.
std::optional<FanMailProfile> profileIn(const QJsonObject &reply, QLatin1String key)
{
    const std::optional<QJsonObject> map = JsonFields::object(reply.value(key));
    return map ? std::optional<FanMailProfile>(FanMailProfile::fromJson(*map)) : std::nullopt;
}

} // namespace

FanMailChatsPage FanMailChatsPage::fromJson(const QJsonObject &reply)
{
    return FanMailChatsPage{FanMailChat::listFromJson(reply.value(QLatin1String("chats"))),
                            profileIn(reply, QLatin1String("own_profile"))};
}

FanMailHistoryPage FanMailHistoryPage::fromJson(const QJsonObject &reply)
{
    FanMailHistoryPage page;
    for (const QJsonValue &item : reply.value(QLatin1String("messages")).toArray())
        if (item.isObject())
            page.messages.append(FanMailMessage::fromJson(item.toObject()));
    // Needs a real boolean: a missing value or the text "true" counts as no older messages.
    page.showLoadMore = JsonFields::flag(reply.value(QLatin1String("show_load_more"))).value_or(false);
    return page;
}

FanMailPageContext FanMailPageContext::fromJson(const QJsonObject &reply)
{
    return FanMailPageContext{profileIn(reply, QLatin1String("profile")),
                              profileIn(reply, QLatin1String("profile_to_message"))};
}

namespace FanMailFrames {

QJsonObject parse(const QString &text, bool *ok)
{
    QJsonParseError error;
    // Parsing works on UTF-8 bytes. Valid JSON that is no object, such as [1], is refused along
    // with broken text. `ok` is written unconditionally, so the caller must pass a valid pointer.
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    *ok = error.error == QJsonParseError::NoError && doc.isObject();
    return *ok ? doc.object() : QJsonObject();
}

Kind classify(const QJsonObject &frame)
{
    // Tested by presence alone and before the message, so a frame with both keys is a typing
    // signal whatever "user_typing" holds. A "message" that is plain text falls through to Other.
    if (frame.contains(QLatin1String("user_typing")))
        return Kind::Typing;
    if (frame.value(QLatin1String("message")).isObject())
        return Kind::Message;
    return Kind::Other;
}

} // namespace FanMailFrames

namespace FanMailValues {

QJsonObject objectFromVariant(const QVariant &value)
{
    // A JavaScript value has to be unwrapped first, since the type checks below look at the plain
    // variant inside it. A variant map then converts to a JSON object, while a text or a number
    // ends as an empty object.
    QVariant plain = value;
    if (plain.userType() == qMetaTypeId<QJSValue>())
        plain = plain.value<QJSValue>().toVariant();
    if (plain.userType() == QMetaType::QJsonObject)
        return plain.toJsonObject();
    const QJsonValue json = QJsonValue::fromVariant(plain);
    return json.isObject() ? json.toObject() : QJsonObject();
}

QString keywordOf(const QJsonObject &profile) { return profile.value(QLatin1String("keyword")).toString(); }

QString roomName(const QString &ownKeyword, const QString &counterpartyKeyword)
{
    // Plain code unit order, so both sides build the same name.
    const bool ownFirst = QString::compare(ownKeyword, counterpartyKeyword, Qt::CaseSensitive) <= 0;
    // "beta" and "alpha" give "alpha_beta" from either side. Case counts, so "Zed" sorts before
    // "alpha". A locale-aware comparison could order the two differently on two devices and split
    // the conversation into two rooms.
    return ownFirst ? ownKeyword + QLatin1Char('_') + counterpartyKeyword
                    : counterpartyKeyword + QLatin1Char('_') + ownKeyword;
}

QString idText(qint64 id) { return QString::number(id); }

QString openableWebLink(const QString &link) { return Utils::openableWebLink(link); }

} // namespace FanMailValues

namespace FanMailValues {

QString avatarUrl(const QString &image)
{
    // A blank path is caught before it is turned into an address. The image check then runs on the
    // finished address, not on the path as sent.
    if (image.trimmed().isEmpty())
        return {};
    const QString url = Formatters::imagePathToURL(image);
    return Utils::isImageUrlExtensionCheck(url) ? url : QString();
}

QString linkedHtml(const QString &body, const QString &linkColor) { return Utils::linkedHtml(body, linkColor); }

} // namespace FanMailValues
