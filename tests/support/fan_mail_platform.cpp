/*
 * Plays the fan-mail service on a FakePlatform: the HTTP routes and the WebSocket path work on one
 * in-memory store of profiles, messages and blocks. A request or upgrade is first resolved from
 * its token to a profile through m_userOf, and is refused while that function is unset. Reads
 * build their chat lists and pages through chatsOf() and conversation(). Sends over HTTP and over
 * the socket meet in deliver(), which stores the message and then pushes a frame to the room its
 * two profiles share. Scripted replies take the same path, started by timers after a client's
 * socket message.
 */
#include "support/fan_mail_platform.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QPointer>
#include <QTimer>
#include <QWebSocket>

#include <algorithm>

namespace {

const QString kApi = QStringLiteral("/api/v1/fanmail");

QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// The flag goes in last, so it overrides any "success" a caller put in the body.
ScriptedReply ok(QJsonObject body)
{
    body.insert(QStringLiteral("success"), true);
    return ScriptedReply::json(body);
}

// This is the one failure here with an error status; the others answer 200 with "success" false
// and a message, so a client has to read the body to notice them.
ScriptedReply refused()
{
    return ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Authentication credentials were not provided."}},
                               401);
}

// The fallback covers an absent parameter as well as text that is no int; "0" parses and stays 0.
int intOf(const QString &text, int fallback)
{
    bool okay = false;
    const int value = text.toInt(&okay);
    return okay ? value : fallback;
}

// The scheme is matched with its case and its space, seven characters in all; any other header
// gives a null string, which counts as no token.
QString bearerOf(const RecordedRequest &request)
{
    const QByteArray header = request.header("Authorization");
    return header.startsWith("Bearer ") ? QString::fromUtf8(header.mid(7)) : QString();
}

} // namespace

FanMailPlatform::FanMailPlatform(FakePlatform &platform, QObject *parent) : QObject(parent), m_platform(platform)
{
    using R = RecordedRequest;
    // Wraps a handler so that it runs only with a resolved profile, which lets the routes below
    // use `own` unchecked. The lookup happens on each request, so a later setSignedIn() applies to
    // routes already registered. `handle` is captured by value because the registered function
    // outlives this constructor.
    auto route = [this](std::function<ScriptedReply(const QJsonObject &, const R &)> handle) {
        return [this, handle](const R &request) -> ScriptedReply {
            const std::optional<QJsonObject> own = requester(request);
            if (!own)
                return refused();
            return handle(*own, request);
        };
    };

    // Offset and count select positions in the newest-first list: with 45 chats, offset 40 and
    // count 20 give the entries 40 to 44, and offset 60 gives an empty page.
    platform.on("GET", kApi + "/chats", route([this](const QJsonObject &own, const R &request) {
        const QList<QJsonObject> all = chatsOf(own.value("keyword").toString());
        const int offset = intOf(request.queryValue("offset"), 0);
        const int count = intOf(request.queryValue("count"), 20);
        QJsonArray page;
        for (int i = offset; i < std::min<int>(all.size(), offset + count); ++i)
            page.append(all.at(i));
        // The signed-in profile as the fan-mail service sees it.
        QJsonObject ownProfile;
        // A key the profile lacks yields an undefined value, and inserting that leaves the key out
        // instead of writing null.
        for (const char *key : {"id", "keyword", "name", "image"})
            ownProfile.insert(QLatin1String(key), own.value(QLatin1String(key)));
        return ok({{"chats", page}, {"own_profile", ownProfile}});
    }));
    // Compares only the latest visible message of each chat, so a chat with several new messages
    // is listed once. Without a usable "newest_message_id" the bound is 0.
    platform.on("GET", kApi + "/new-chats", route([this](const QJsonObject &own, const R &request) {
        const qint64 newest = request.queryValue("newest_message_id").toLongLong();
        QJsonArray chats;
        for (const QJsonObject &chat : chatsOf(own.value("keyword").toString()))
            if (chat.value("message").toObject().value("id").toInteger() > newest)
                chats.append(chat);
        return ok({{"chats", chats}});
    }));
    // A chat matches on the other profile's name or keyword, or on any message the viewer has not
    // hidden. The entry still shows the chat's latest message, not the one that matched. An empty
    // query matches every chat, since any string contains the empty one.
    platform.on("GET", kApi + "/search-chats", route([this](const QJsonObject &own, const R &request) {
        const QString query = request.queryValue("query").trimmed();
        const QString me = own.value("keyword").toString();
        const int offset = intOf(request.queryValue("offset"), 0);
        const int count = intOf(request.queryValue("count"), 20);
        QList<QJsonObject> found;
        for (const QJsonObject &chat : chatsOf(me)) {
            const QJsonObject profile = chat.value("profile").toObject();
            bool match = profile.value("name").toString().contains(query, Qt::CaseInsensitive)
                         || profile.value("keyword").toString().contains(query, Qt::CaseInsensitive);
            for (const Message *m : conversation(me, profile.value("keyword").toString()))
                match = match || m->body.contains(query, Qt::CaseInsensitive);
            if (match)
                found.append(chat);
        }
        QJsonArray page;
        // Paging comes after filtering, so the offset counts matches rather than chats.
        for (int i = offset; i < std::min<int>(found.size(), offset + count); ++i)
            page.append(found.at(i));
        return ok({{"chats", page}});
    }));
    platform.on("GET", kApi + "/search-profiles", route([this](const QJsonObject &own, const R &request) {
        const QString query = request.queryValue("query").trimmed();
        QJsonArray users;
        QStringList keys = m_profiles.keys();
        // Sorting by keyword keeps the result order the same whatever order the profile store
        // yields.
        keys.sort();
        for (const QString &keyword : keys) {
            const QJsonObject p = m_profiles.value(keyword);
            // Unlike the chat search, an empty query finds nobody here, and the viewer is never
            // among the results.
            if (keyword == own.value("keyword").toString() || query.isEmpty())
                continue;
            if (p.value("name").toString().contains(query, Qt::CaseInsensitive) || keyword.contains(query, Qt::CaseInsensitive))
                users.append(p);
        }
        return ok({{"users", users}});
    }));
    platform.on("GET", kApi + "/chat-messages-with-profile", route([this](const QJsonObject &own, const R &request) {
        const QString me = own.value("keyword").toString();
        // A page spans `count` messages of the conversation; those the viewer
        // deleted for themselves keep their places and are left out, so a
        // page can come short while more follow.
        const QList<const Message *> all = conversation(me, request.queryValue("keyword"), true);
        const int offset = intOf(request.queryValue("offset"), 0);
        const int count = intOf(request.queryValue("count"), 12);
        QJsonArray page;
        for (int i = offset; i < std::min<int>(all.size(), offset + count); ++i)
            if (!all.at(i)->hiddenFor.contains(me))
                page.append(messageMap(*all.at(i), me, MessagePlace::History));
        // Counted in positions, hidden messages included: with 30 messages and a count of 12,
        // offset 12 gives 24 < 30 and true, offset 24 gives 36 and false. A client must therefore
        // advance its offset by `count`, not by the number of messages it received.
        return ok({{"messages", page}, {"show_load_more", offset + count < all.size()}});
    }));
    platform.on("GET", kApi + "/new-messages", route([this](const QJsonObject &own, const R &request) {
        const QString me = own.value("keyword").toString();
        const qint64 newest = request.queryValue("newest_message_id").toLongLong();
        QJsonArray list;
        // The list runs newest first like a history page, and leaves out what the viewer has
        // hidden.
        for (const Message *m : conversation(me, request.queryValue("keyword")))
            if (m->id > newest)
                list.append(messageMap(*m, me, MessagePlace::History));
        return ok({{"messages", list}});
    }));
    platform.on("GET", "/api/v1/fan-mail-page-context", route([this](const QJsonObject &own, const R &request) {
        const QString me = own.value("keyword").toString();
        const QJsonObject other = m_profiles.value(request.queryValue("profile"));
        // Turns the keywords a profile has blocked into profile ids. It is used for both sides, so
        // the client can see a block in either direction.
        auto blockedIds = [this](const QString &keyword) {
            QJsonArray ids;
            for (const QString &blocked : m_blocks.value(keyword))
                ids.append(m_profiles.value(blocked).value("id"));
            return ids;
        };
        QJsonObject reply{{"profile", QJsonObject{{"id", own.value("id")}, {"blocked_chat_profile_ids", blockedIds(me)}}}};
        // An unknown profile is no error: the reply still succeeds, without "profile_to_message".
        if (!other.isEmpty())
            reply.insert("profile_to_message",
                         QJsonObject{{"id", other.value("id")},
                                     {"blocked_chat_profile_ids", blockedIds(other.value("keyword").toString())}});
        return ok(reply);
    }));
    platform.on("POST", kApi + "/mark-messages-as-read", route([this](const QJsonObject &own, const R &request) {
        const QString me = own.value("keyword").toString();
        for (const QString &id : request.field("message_ids").split(',', Qt::SkipEmptyParts))
            for (Message &m : m_messages)
                if (m.id == id.toLongLong() && m.to == me)
                    m.read = true;
        return ok({});
    }));
    platform.on("POST", kApi + "/stop-message-conversation", route([this](const QJsonObject &own, const R &request) {
        const QString other = request.field("keyword");
        if (!m_profiles.contains(other))
            return ScriptedReply::json(QJsonObject{{"success", false}, {"message", "No such profile."}});
        // Any action other than "block", a missing one included, lifts the block.
        block(own.value("keyword").toString(), other, request.field("action") == "block");
        return ok({});
    }));
    // A message written outside a conversation (a notification's reply):
    // delivered as if written on the channel.
    platform.on("POST", kApi + "/chat-message", route([this](const QJsonObject &own, const R &request) {
        const QString me = own.value("keyword").toString();
        const QString to = request.field("keyword");
        const QString body = request.field("message");
        // The checks run in this order, so a blank message to an unknown profile reports the
        // profile. The socket drops such messages silently, while this route names the reason.
        if (!m_profiles.contains(to))
            return ScriptedReply::json(QJsonObject{{"success", false}, {"message", "No such profile."}});
        if (body.trimmed().isEmpty())
            return ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Please enter a message."}});
        if (m_blocks.value(me).contains(to) || m_blocks.value(to).contains(me))
            return ScriptedReply::json(QJsonObject{{"success", false}, {"message", "You cannot message this profile."}});
        // Reaches the open sockets of the room but starts no scripted reply, since only
        // onClientFrame() looks those up.
        deliver(me, to, body);
        return ok({{"message", "Message sent."}});
    }));
    platform.onPrefix("DELETE", kApi + "/chat-message/", route([this](const QJsonObject &own, const R &request) {
        const qint64 id = request.path.mid((kApi + "/chat-message/").size()).toLongLong();
        const QString me = own.value("keyword").toString();
        for (qsizetype i = 0; i < m_messages.size(); ++i) {
            Message &m = m_messages[i];
            // Someone else's message is skipped like a missing one, so both end in "Message not
            // found."
            if (m.id != id || (m.from != me && m.to != me))
                continue;
            // Only the sender, asking with "isYourMessage" set to "true", removes the message for
            // both sides. A recipient who sends the same flag just hides it for themselves. After
            // removeAt() neither `m` nor `i` may be used again, hence the return straight after.
            if (request.field("isYourMessage") == "true" && m.from == me)
                m_messages.removeAt(i);
            else
                m.hiddenFor.insert(me);
            return ok({{"message", "Message deleted."}});
        }
        return ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Message not found."}});
    }));
    platform.onPrefix("DELETE", kApi + "/message-conversation/", route([this](const QJsonObject &own, const R &request) {
        const QString other = request.path.mid((kApi + "/message-conversation/").size());
        const QString me = own.value("keyword").toString();
        bool any = false;
        for (Message &m : m_messages)
            if ((m.from == me && m.to == other) || (m.from == other && m.to == me)) {
                // Hiding works per message and per viewer: the other side keeps the conversation,
                // and a message that arrives later shows it again with only the new part.
                m.hiddenFor.insert(me);
                any = true;
            }
        // Messages hidden earlier count as well, so deleting the same conversation twice succeeds
        // both times.
        if (!any)
            return ScriptedReply::json(QJsonObject{{"success", false}, {"message", "No conversation to delete."}});
        return ok({{"message", "Conversation deleted."}});
    }));

    platform.onWebSocket(kSocketPath, [this](QWebSocket *socket, const RecordedRequest &upgrade) {
        const QString room = upgrade.path.mid(kSocketPath.size());
        // The attempt is recorded and signalled before any check, so refused connections show up
        // too. A slot connected directly can still change the outcome, as m_refusing and the user
        // are read afterwards.
        m_rooms.append(room);
        Q_EMIT connectionAttempted(room);
        const std::optional<QJsonObject> user =
            m_userOf ? m_userOf(upgrade.queryValue(QStringLiteral("access_token"))) : std::nullopt;
        const QString keyword = user ? user->value("keyword").toString() : QString();
        // The keyword must equal a whole part of the room name: "ann" may join "ann_bob", "an" may
        // not.
        if (m_refusing || !user || !room.split('_').contains(keyword)) {
            socket->close(QWebSocketProtocol::CloseCode(kRefusedCloseCode), QStringLiteral("Not authenticated."));
            return;
        }
        m_sockets[room].append(socket);
        // The sender's keyword and the room are fixed at connection; signing in another profile
        // later does not change who this socket speaks for.
        connect(socket, &QWebSocket::textMessageReceived, this,
                [this, keyword, room](const QString &text) { onClientFrame(keyword, room, text); });
    });
}

// Every token that is not blank now stands for this profile, and a second call replaces the first.
// The function keeps its own copy, so a later addProfile() with the same keyword changes what
// others see but not the requester's profile.
void FanMailPlatform::setSignedIn(const QJsonObject &profile)
{
    addProfile(profile);
    m_userOf = [profile](const QString &token) -> std::optional<QJsonObject> {
        if (token.trimmed().isEmpty())
            return std::nullopt;
        return profile;
    };
}

void FanMailPlatform::addProfile(const QJsonObject &profile)
{
    m_profiles.insert(profile.value("keyword").toString(), profile);
}

// Only stores the message: no frame is pushed, and neither profiles nor blocks are checked, which
// suits seeding a history. Rising ids appended at the end are what conversation() relies on for
// its order.
qint64 FanMailPlatform::addMessage(const QString &from, const QString &to, const QString &body, bool read)
{
    Message m;
    m.id = m_nextId++;
    m.from = from;
    m.to = to;
    m.body = body;
    m.read = read;
    m_messages.append(m);
    return m.id;
}

void FanMailPlatform::hideFor(qint64 id, const QString &keyword)
{
    for (Message &m : m_messages)
        if (m.id == id)
            m.hiddenFor.insert(keyword);
}

// Stores first and pushes second, so a client that polls as soon as the frame arrives finds the
// message.
qint64 FanMailPlatform::deliver(const QString &from, const QString &to, const QString &body)
{
    addMessage(from, to, body);
    // A copy, because slots run during the push and may change m_messages, which would leave a
    // reference dangling.
    const Message m = m_messages.constLast();
    pushToRoom(roomOf(from, to), QJsonObject{{"message", messageMap(m, QString(), MessagePlace::Frame)}});
    return m.id;
}

void FanMailPlatform::sendTyping(const QString &from, const QString &to)
{
    pushToRoom(roomOf(from, to), QJsonObject{{"user_typing", from}});
}

// A block is stored in one direction, but the send paths look in both, so one side's block stops
// messages either way. Messages already stored are untouched, and deliver() itself does not check.
void FanMailPlatform::block(const QString &byKeyword, const QString &blockedKeyword, bool blocked)
{
    if (blocked)
        m_blocks[byKeyword].insert(blockedKeyword);
    else
        m_blocks[byKeyword].remove(blockedKeyword);
}

// Replaces any earlier script for this keyword. Both delays count from the client's message, so
// the typing delay has to be the shorter one for the typing frame to come first.
void FanMailPlatform::setReply(const QString &keyword, Reply reply, int typingDelayMs, int replyDelayMs)
{
    m_replies.insert(keyword, std::move(reply));
    m_replyDelays.insert(keyword, {typingDelayMs, replyDelayMs});
}

// Returns a copy, so later changes need a new call. A message that is only hidden is still found;
// one its sender removed is not.
std::optional<FanMailPlatform::Message> FanMailPlatform::message(qint64 id) const
{
    for (const Message &m : m_messages)
        if (m.id == id)
            return m;
    return std::nullopt;
}

void FanMailPlatform::closeAll() { endAll(false); }

void FanMailPlatform::dropAll() { endAll(true); }

void FanMailPlatform::endAll(bool breakOff)
{
    for (auto &list : m_sockets) {
        for (const QPointer<QWebSocket> &socket : list) {
            if (!socket)
                continue;
            // abort() cuts the connection without a closing handshake, while close() performs one,
            // so a client can be tested against both endings.
            if (breakOff)
                socket->abort();
            else
                socket->close();
        }
    }
    m_sockets.clear();
}

// Sorting the pair gives both sides one room: ("bob", "ann") and ("ann", "bob") both yield
// "ann_bob". The comparison is case-sensitive, so "Bob" sorts before "ann".
QString FanMailPlatform::roomOf(const QString &a, const QString &b)
{
    return QString::compare(a, b) <= 0 ? a + '_' + b : b + '_' + a;
}

std::optional<QJsonObject> FanMailPlatform::requester(const RecordedRequest &request) const
{
    return m_userOf ? m_userOf(bearerOf(request)) : std::nullopt;
}

// The time depends on the id alone, which keeps results repeatable: id 1000 gives 9:00 AM and id
// 1061 gives 10:01 AM. The C locale keeps the month name and the AM/PM mark independent of the
// machine's settings.
QString FanMailPlatform::displayTime(qint64 id) const
{
    // A fixed clock: one minute per message.
    const QDateTime at = QDateTime(QDate(2026, 12, 1), QTime(9, 0), Qt::UTC).addSecs((id - 1000) * 60);
    return QLocale::c().toString(at, QStringLiteral("MMM d, yyyy h:mm AP"));
}

QJsonObject FanMailPlatform::messageMap(const Message &m, const QString &own, MessagePlace place) const
{
    // Each place carries its own fields: the conversation list its short
    // time, a history page its display time and whether the viewer sent it,
    // a channel frame its display time and its sender.
    QJsonObject map{{"id", m.id}, {"body", m.body}, {"read", m.read}};
    if (place == MessagePlace::ChatList)
        map.insert("short_timestamp", displayTime(m.id).section(' ', 3));
    else
        map.insert("message_display_timestamp", displayTime(m.id));
    if (place == MessagePlace::Frame)
        map.insert("from_profile", m.from);
    else
        map.insert("isYou", m.from == own);
    return map;
}

// The pointers lead into m_messages, so they must be used up before a message is added or removed.
QList<const FanMailPlatform::Message *> FanMailPlatform::conversation(const QString &own, const QString &other,
                                                                      bool withHidden) const
{
    // The store is in id order (ids are handed out rising and appended):
    // read backwards it is newest first, with nothing copied or sorted, so a
    // long conversation's pages and polls stay cheap.
    QList<const Message *> list;
    for (auto it = m_messages.crbegin(); it != m_messages.crend(); ++it) {
        const Message &m = *it;
        if (((m.from == own && m.to == other) || (m.from == other && m.to == own))
            && (withHidden || !m.hiddenFor.contains(own)))
            list.append(&m);
    }
    return list;
}

// Keeps the highest visible id per partner, so hiding the latest message brings up the one before
// it, and a chat with nothing visible disappears. With 1001 to bob, 1002 from cy and 1003 from
// bob, the result is bob (1003), then cy (1002).
QList<QJsonObject> FanMailPlatform::chatsOf(const QString &own) const
{
    QHash<QString, Message> last;
    for (const Message &m : m_messages) {
        if (m.hiddenFor.contains(own) || (m.from != own && m.to != own))
            continue;
        const QString other = m.from == own ? m.to : m.from;
        if (!last.contains(other) || last.value(other).id < m.id)
            last.insert(other, m);
    }
    QList<Message> ordered = last.values();
    // The hash has no order of its own, so the newest-first order is made here.
    std::sort(ordered.begin(), ordered.end(), [](const Message &a, const Message &b) { return a.id > b.id; });
    QList<QJsonObject> chats;
    for (const Message &m : ordered) {
        const QString other = m.from == own ? m.to : m.from;
        chats.append(chatEntry(own, other, m));
    }
    return chats;
}

QJsonObject FanMailPlatform::chatEntry(const QString &own, const QString &other, const Message &last) const
{
    QJsonObject profile = m_profiles.value(other);
    // A partner who was never added as a profile still gets an entry, with the keyword standing in
    // for the name.
    if (profile.isEmpty())
        profile = QJsonObject{{"keyword", other}, {"name", other}, {"image", ""}};
    return QJsonObject{{"profile", profile}, {"message", messageMap(last, own, MessagePlace::ChatList)}};
}

void FanMailPlatform::pushToRoom(const QString &room, const QJsonObject &frame)
{
    QList<QPointer<QWebSocket>> &list = m_sockets[room];
    // Closed and destroyed sockets are dropped here, just before writing, as nothing removes them
    // when they disconnect.
    list.removeIf([](const QPointer<QWebSocket> &s) { return !s || s->state() != QAbstractSocket::ConnectedState; });
    const QString text = compact(frame);
    // Emitted even when nobody is connected to the room.
    Q_EMIT roomFrameWriting(room);
    // The frame goes to the sender's own sockets too, so a client gets its own message back with
    // the id it was given.
    for (const QPointer<QWebSocket> &socket : list)
        FakePlatform::sendFrameTo(socket, text);
}

void FanMailPlatform::onClientFrame(const QString &keyword, const QString &room, const QString &text)
{
    const QJsonObject frame = QJsonDocument::fromJson(text.toUtf8()).object();
    // Recorded before any check, so dropped frames can be seen too; text that is not a JSON object
    // is kept as an empty one.
    m_clientFrames.append(frame);
    Q_EMIT clientFrameReceived(frame);
    if (frame.contains("is_typing")) {
        // The value is passed on as the client sent it, to the whole room, and nothing is stored.
        pushToRoom(room, QJsonObject{{"user_typing", frame.value("is_typing")}});
        return;
    }
    const QString to = frame.value("to_profile").toString();
    const QString body = frame.value("body").toString();
    // The recipient must be one of the two named in the room, so a socket cannot write into
    // another conversation. The sender gets no error frame.
    if (to.isEmpty() || body.trimmed().isEmpty() || !room.split('_').contains(to))
        return;
    if (m_blocks.value(keyword).contains(to) || m_blocks.value(to).contains(keyword))
        return;
    deliver(keyword, to, body);
    const Reply reply = m_replies.value(to);
    if (!reply)
        return;
    // The script sees the message body and may return nothing, which leaves this message
    // unanswered while later ones still ask it.
    const std::optional<QString> answer = reply(body);
    if (!answer)
        return;
    const auto [typingMs, replyMs] = m_replyDelays.value(to);
    QPointer<FanMailPlatform> self(this);
    // Both timers start now: delays of 50 and 200 put the typing frame at 50 ms and the answer at
    // 200 ms, not 250. With this object as context they do not fire once it is destroyed. The
    // answer goes straight to deliver(), so it cannot set off another scripted reply.
    QTimer::singleShot(typingMs, this, [this, to, keyword] { sendTyping(to, keyword); });
    QTimer::singleShot(replyMs, this, [this, to, keyword, text = *answer] { deliver(to, keyword, text); });
}
