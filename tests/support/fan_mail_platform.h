#pragma once
// Fan mail on the fake platform: the conversation routes and the live
// channel ("/ws/fanmail/<room>?access_token=<token>"), over one in-memory
// store of profiles and messages, so the poll and the channel see the same
// messages. A message written on the channel is stored and sent to every
// connection of the room (the sender's own included, with "from_profile");
// a typing frame goes to the room as {"user_typing": keyword}. A profile can
// be given a scripted reply: it types, then answers each message it gets.
// The tests and the demo both serve it; who asks is told by the token.

#include "support/fake_platform.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class FanMailPlatform : public QObject
{
    Q_OBJECT

public:
    static inline const QString kSocketPath = QStringLiteral("/ws/fanmail/");
    static constexpr int kRefusedCloseCode = 4001;

    // Who a token belongs to: the profile map ("id", "keyword", "name", ...).
    using UserOf = std::function<std::optional<QJsonObject>(const QString &token)>;
    // A scripted answer to `body`; none: no answer.
    using Reply = std::function<std::optional<QString>(const QString &body)>;

    struct Message {
        qint64 id = 0;
        QString from;
        QString to;
        QString body;
        bool read = false;
        QSet<QString> hiddenFor;
    };

    explicit FanMailPlatform(FakePlatform &platform, QObject *parent = nullptr);

    // Every token (not blank) is `profile`'s, unless a resolver is set.
    void setSignedIn(const QJsonObject &profile);
    void setUserOf(UserOf userOf) { m_userOf = std::move(userOf); }
    void addProfile(const QJsonObject &profile);
    QJsonObject profile(const QString &keyword) const { return m_profiles.value(keyword); }
    // Stores a message; returns its id.
    qint64 addMessage(const QString &from, const QString &to, const QString &body, bool read = false);
    // `keyword` deleted message `id` for themselves: it is no longer shown to
    // them, though it still takes its place in their history's pages.
    void hideFor(qint64 id, const QString &keyword);
    // Stores a message and sends it to the room's connections, as a write
    // on the channel by `from` would.
    qint64 deliver(const QString &from, const QString &to, const QString &body);
    void sendTyping(const QString &from, const QString &to);
    void block(const QString &byKeyword, const QString &blockedKeyword, bool blocked = true);
    void setReply(const QString &keyword, Reply reply, int typingDelayMs = 600, int replyDelayMs = 1400);
    // Connections are closed at once while refusing, as the platform closes
    // a connection it does not accept.
    void setRefusing(bool refusing) { m_refusing = refusing; }

    const QList<Message> &messages() const { return m_messages; }
    std::optional<Message> message(qint64 id) const;
    // The rooms of each connection attempt, in order, refused ones included.
    QStringList connectionRooms() const { return m_rooms; }
    // The frames the clients wrote, in order.
    QList<QJsonObject> clientFrames() const { return m_clientFrames; }
    // The platform closes every connection (a close handshake).
    void closeAll();
    // Every connection breaks off without a close handshake: the clients see an error.
    void dropAll();

    static QString roomOf(const QString &a, const QString &b);

Q_SIGNALS:
    void clientFrameReceived(const QJsonObject &frame);
    void connectionAttempted(const QString &room);
    // Just before a frame is written to the room's connections.
    void roomFrameWriting(const QString &room);

private:
    std::optional<QJsonObject> requester(const RecordedRequest &request) const;
    QJsonObject chatEntry(const QString &own, const QString &other, const Message &last) const;
    enum class MessagePlace { ChatList, History, Frame };
    QJsonObject messageMap(const Message &m, const QString &own, MessagePlace place) const;
    // Newest first; valid until the store changes. Those `own` deleted for
    // themselves only with `withHidden`.
    QList<const Message *> conversation(const QString &own, const QString &other, bool withHidden = false) const;
    QList<QJsonObject> chatsOf(const QString &own) const;
    QString displayTime(qint64 id) const;
    void pushToRoom(const QString &room, const QJsonObject &frame);
    void onClientFrame(const QString &keyword, const QString &room, const QString &text);
    // Every connection ends: broken off (no close handshake) or closed.
    void endAll(bool breakOff);

    FakePlatform &m_platform;
    UserOf m_userOf;
    QHash<QString, QJsonObject> m_profiles;
    QHash<QString, QSet<QString>> m_blocks; // keyword -> blocked keywords
    QHash<QString, Reply> m_replies;
    QHash<QString, QPair<int, int>> m_replyDelays;
    QList<Message> m_messages;
    qint64 m_nextId = 1001;
    bool m_refusing = false;
    QStringList m_rooms;
    QList<QJsonObject> m_clientFrames;
    QHash<QString, QList<QPointer<QWebSocket>>> m_sockets; // room -> connections
};
