// Fan mail as the client reads it: a text frame of the live channel (as the
// channel parses and sorts it), and the history, conversation-list and
// context pages, with each message's body as the bubble's styled text.
//
// Invariants:
// - a frame is an object exactly when the channel takes it as JSON; a
//   message frame's message written back reads as the same message;
// - a history page holds one message per map in "messages", in order;
//   a conversation list one row per map in "chats";
// - a message without a usable id is never taken for another message;
// - a body as styled text holds no markup but the client's own links and
//   line breaks, every link goes to mailto:, tel:, http:// or https://, and
//   every character of the body that is no link is still there (escaped).

#include "fuzz_check.h"

#include "common/models/fan_mail_values.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cstdint>

namespace {

bool sameMessage(const FanMailMessage &a, const FanMailMessage &b)
{
    return a.id == b.id && a.body == b.body && a.isYou == b.isYou && a.read == b.read
        && a.displayTimestamp == b.displayTimestamp && a.shortTimestamp == b.shortTimestamp
        && a.fromProfile == b.fromProfile;
}

void checkMessage(const FanMailMessage &m)
{
    FUZZ_CHECK(m.hasId() == (m.id != 0));
    FUZZ_CHECK(sameMessage(FanMailMessage::fromJson(m.toJson()), m));
    FUZZ_CHECK(m.preview().endsWith(m.body));

    const QString html = FanMailValues::linkedHtml(m.body, QStringLiteral("#00AAFF"));
    static const QRegularExpression ownLink(
        QStringLiteral("<a href=\"([^\"]*)\" style=\"color:#00AAFF;text-decoration:none\">([^<]*)</a>"));
    QString rest;
    qsizetype at = 0;
    QRegularExpressionMatchIterator it = ownLink.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch link = it.next();
        const QString href = link.captured(1);
        FUZZ_CHECK(href.startsWith(QLatin1String("mailto:")) || href.startsWith(QLatin1String("tel:"))
                   || href.startsWith(QLatin1String("https://")) || href.startsWith(QLatin1String("http://")));
        rest += html.mid(at, link.capturedStart(0) - at);
        at = link.capturedEnd(0);
    }
    rest += html.mid(at);
    rest.replace(QLatin1String("<br>"), QLatin1String("\n"));
    // Nothing of the body is markup.
    FUZZ_CHECK(!rest.contains(QLatin1Char('<')) && !rest.contains(QLatin1Char('>')));
    FUZZ_CHECK(!rest.contains(QLatin1Char('"')));
    // Without its links, the body is the text left over, in order.
    rest.replace(QLatin1String("&quot;"), QLatin1String("\""));
    rest.replace(QLatin1String("&lt;"), QLatin1String("<"));
    rest.replace(QLatin1String("&gt;"), QLatin1String(">"));
    rest.replace(QLatin1String("&amp;"), QLatin1String("&"));
    FUZZ_CHECK(rest.size() <= m.body.size());
    qsizetype from = 0;
    for (const QChar c : std::as_const(rest)) {
        from = m.body.indexOf(c, from);
        FUZZ_CHECK(from >= 0);
        ++from;
    }
}

void checkProfile(const FanMailProfile &p)
{
    (void)p.details();
    const QString avatar = p.avatarUrl();
    if (!avatar.isEmpty())
        FUZZ_CHECK(!p.image.trimmed().isEmpty());
    FUZZ_CHECK(p.keyword == FanMailValues::keywordOf(p.json));
}

qsizetype mapsIn(const QJsonValue &list)
{
    qsizetype n = 0;
    for (const QJsonValue &item : list.toArray())
        n += item.isObject();
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    bool ok = false;
    const QJsonObject frame = FanMailFrames::parse(text, &ok);
    FUZZ_CHECK(ok == QJsonDocument::fromJson(text.toUtf8()).isObject());
    if (!ok) {
        // Still a message body someone may write.
        FanMailMessage typed;
        typed.body = text;
        checkMessage(typed);
        return 0;
    }
    switch (FanMailFrames::classify(frame)) {
    case FanMailFrames::Kind::Message:
        FUZZ_CHECK(frame.value(QLatin1String("message")).isObject());
        checkMessage(FanMailMessage::fromJson(frame.value(QLatin1String("message")).toObject()));
        break;
    case FanMailFrames::Kind::Typing:
        FUZZ_CHECK(frame.contains(QLatin1String("user_typing")));
        break;
    case FanMailFrames::Kind::Other:
    case FanMailFrames::Kind::Ignored:
        break;
    }

    const FanMailHistoryPage history = FanMailHistoryPage::fromJson(frame);
    FUZZ_CHECK(history.messages.size() == mapsIn(frame.value(QLatin1String("messages"))));
    qsizetype i = 0;
    for (const QJsonValue &item : frame.value(QLatin1String("messages")).toArray()) {
        if (!item.isObject())
            continue;
        FUZZ_CHECK(sameMessage(history.messages.at(i), FanMailMessage::fromJson(item.toObject())));
        checkMessage(history.messages.at(i));
        ++i;
    }
    const FanMailChatsPage chats = FanMailChatsPage::fromJson(frame);
    FUZZ_CHECK(chats.chats.size() == mapsIn(frame.value(QLatin1String("chats"))));
    for (const FanMailChat &chat : chats.chats) {
        checkProfile(chat.profile);
        FUZZ_CHECK(chat.keyword() == chat.profile.keyword);
    }
    if (chats.ownProfile)
        checkProfile(*chats.ownProfile);
    const FanMailPageContext context = FanMailPageContext::fromJson(frame);
    if (context.profile && context.profileToMessage) {
        const QString own = context.profile->keyword;
        const QString other = context.profileToMessage->keyword;
        // Both sides name the same room.
        FUZZ_CHECK(FanMailValues::roomName(own, other) == FanMailValues::roomName(other, own));
    }
    for (const FanMailProfile &p : FanMailProfile::searchResultsFromJson(frame))
        checkProfile(p);
    return 0;
}
