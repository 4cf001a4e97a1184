#pragma once
// Fan mail as typed values, read once from the platform's maps: a profile
// one writes to, one message of a conversation and one row of the
// conversation list. A profile keeps the map the platform sent beside what
// is read out of it, because the map travels on unchanged (route
// parameters, the sheets' parameters).

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

// A profile of a conversation or of the new-conversation search.
struct FanMailProfile {
    Q_GADGET
    QML_VALUE_TYPE(fanMailProfile)
    Q_PROPERTY(QString keyword MEMBER keyword CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    // Empty for the shipped picture.
    Q_PROPERTY(QString avatarUrl READ avatarUrl CONSTANT)
    // "Artist · Lisbon": the capitalised account type and the location's name.
    Q_PROPERTY(QString details READ details CONSTANT)

public:
    // The profile's id as text ("" when the map has none): 5 and "5" are one id.
    QString id;
    QString keyword;
    QString name;
    QString image;
    QString accountType;
    QString locationName;
    // The ids of the profiles this one blocked, as text; none when the map
    // does not say (a list that is no list says "nobody").
    std::optional<QStringList> blockedChatProfileIds;
    // As the platform sent it.
    QJsonObject json;

    QString avatarUrl() const;
    QString details() const;
    bool isEmpty() const { return json.isEmpty(); }

    static FanMailProfile fromJson(const QJsonObject &map);
    // The profiles of a profile search's reply ("users") in order;
    // elements that are no map are skipped.
    static QList<FanMailProfile> searchResultsFromJson(const QJsonObject &reply);
    bool operator==(const FanMailProfile &) const = default;
};

struct FanMailMessage {
    Q_GADGET
    QML_VALUE_TYPE(fanMailMessage)
    Q_PROPERTY(QString body MEMBER body CONSTANT)
    Q_PROPERTY(bool isYou READ mine CONSTANT)
    Q_PROPERTY(bool read MEMBER read CONSTANT)
    Q_PROPERTY(bool unread READ unreadByMe CONSTANT)
    Q_PROPERTY(QString shortTimestamp MEMBER shortTimestamp CONSTANT)
    // The list's line: "You: " before the user's own.
    Q_PROPERTY(QString preview READ preview CONSTANT)

public:
    // 0 when the map carries no usable id; such a message is never taken
    // for a duplicate of another.
    qint64 id = 0;
    QString body;
    // Absent in channel frames until the screen decides it from `fromProfile`.
    std::optional<bool> isYou;
    bool read = false;
    QString displayTimestamp;
    QString shortTimestamp;
    QString fromProfile;

    bool hasId() const { return id != 0; }
    bool mine() const { return isYou.value_or(false); }
    // A received message the user has not read yet.
    bool unreadByMe() const { return !mine() && !read; }
    QString preview() const;

    static FanMailMessage fromJson(const QJsonObject &map);
    QJsonObject toJson() const;
    // What a bubble or a row binds to.
    QVariantMap toVariantMap() const;
};

struct FanMailChat {
    Q_GADGET
    QML_VALUE_TYPE(fanMailChat)
    Q_PROPERTY(FanMailProfile profile MEMBER profile CONSTANT)
    Q_PROPERTY(FanMailMessage message MEMBER message CONSTANT)
    Q_PROPERTY(QString keyword READ keyword CONSTANT)

public:
    FanMailProfile profile;
    FanMailMessage message;

    QString keyword() const { return profile.keyword; }

    static FanMailChat fromJson(const QJsonObject &map);
    // A list's conversations in order; elements that are no map are skipped.
    static QList<FanMailChat> listFromJson(const QJsonValue &list);
};

// A page of the conversation list, and the user's own profile when it came.
struct FanMailChatsPage {
    QList<FanMailChat> chats;
    std::optional<FanMailProfile> ownProfile;

    static FanMailChatsPage fromJson(const QJsonObject &reply);
};

// A page of one conversation's messages, newest last as sent.
struct FanMailHistoryPage {
    QList<FanMailMessage> messages;
    // The platform holds older messages.
    bool showLoadMore = false;

    static FanMailHistoryPage fromJson(const QJsonObject &reply);
};

// A conversation's context: both sides as the platform records them.
struct FanMailPageContext {
    std::optional<FanMailProfile> profile;
    std::optional<FanMailProfile> profileToMessage;

    static FanMailPageContext fromJson(const QJsonObject &reply);
};

// A text frame of a conversation's live channel as the channel reads it.
namespace FanMailFrames {
enum class Kind { Ignored, Typing, Message, Other };
// A typing signal ("user_typing"), a message (a map under "message") or any other object.
Kind classify(const QJsonObject &frame);
// The object the text holds; `ok` false (and an empty object) for anything else.
QJsonObject parse(const QString &text, bool *ok);
} // namespace FanMailFrames

namespace FanMailValues {
// A map handed over from a view (a JavaScript object, a variant map or a
// JSON object) as a JSON object; empty for anything else.
QJsonObject objectFromVariant(const QVariant &value);
// The profile's "keyword"; empty when it has none.
QString keywordOf(const QJsonObject &profile);
// The room both sides of a conversation join: the two keywords in plain code
// unit order, joined by "_".
QString roomName(const QString &ownKeyword, const QString &counterpartyKeyword);
// A message id as the platform's paths and fields take it.
QString idText(qint64 id);
// Links in messages open only over http and https; a web address written
// without a scheme opens as https. Empty when the link is not to be opened.
QString openableWebLink(const QString &link);
// The avatar's address: empty (the shipped picture) when the image is
// absent, empty or not an image address; else the absolute address.
QString avatarUrl(const QString &image);

// A message body as styled text: escaped, with e-mail addresses, web
// addresses (with or without a scheme, a closing full stop left out) and
// telephone numbers as links ("mailto:", "https://...", "tel:"), in that
// order of precedence, drawn in `linkColor` without underline.
QString linkedHtml(const QString &body, const QString &linkColor);
} // namespace FanMailValues
