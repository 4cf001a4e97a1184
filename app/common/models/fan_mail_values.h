#pragma once
// Fan mail as typed values, read once from the platform's maps: one message
// of a conversation and one row of the conversation list. Profiles stay the
// maps the platform sent, because they travel on unchanged (route parameters,
// the list's own profile); only their keyword is read out of them here.

#include <QJsonObject>
#include <QString>
#include <QVariantMap>

#include <optional>

struct FanMailMessage {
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

    static FanMailMessage fromJson(const QJsonObject &map);
    QJsonObject toJson() const;
    // What a bubble or a row binds to.
    QVariantMap toVariantMap() const;
};

struct FanMailChat {
    QJsonObject profile;
    FanMailMessage message;

    QString keyword() const { return profile.value(QLatin1String("keyword")).toString(); }

    static FanMailChat fromJson(const QJsonObject &map);
    QVariantMap toVariantMap() const;
};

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
