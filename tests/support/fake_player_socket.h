#pragma once
// The platform's player-state socket ("/ws/player/") on the fake platform.
// The access token comes as the "access_token" query value; a connection
// without an accepted one is closed at once. The last-state request
// ({"get_last_player_state": true}) is answered with the state set here, and
// the progress frames are kept in order.

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class FakePlatform;

class FakePlayerSocket : public QObject
{
    Q_OBJECT

public:
    static inline const QString kPath = QStringLiteral("/ws/player/");
    // The close code of a connection without an accepted token.
    static constexpr int kRefusedCloseCode = 4001;

    explicit FakePlayerSocket(FakePlatform &platform, QObject *parent = nullptr);

    // The platform's reply to a last-state request for the song `songId` at `seconds`.
    static QJsonObject lastStateReply(const QJsonValue &songId, const QJsonValue &seconds,
                                      const QString &entityType = QStringLiteral("song"));
    // Answers later last-state requests with `reply`; none answers that there is no state.
    void setLastState(std::optional<QJsonObject> reply);
    // Tokens a connection may carry; empty (the default) accepts any that is not blank.
    void setAcceptedTokens(const QStringList &tokens);

    // The "access_token" of each connection, in order, refused ones included.
    QStringList connectionTokens() const { return m_tokens; }
    int lastStateRequests() const { return m_lastStateRequests; }
    // {"listen_id", "current_play_seconds"} frames, in order.
    QList<QJsonObject> progressFrames() const { return m_progress; }
    void clear();

Q_SIGNALS:
    void progressReceived(const QJsonObject &frame);
    void lastStateRequested();

private:
    std::optional<QJsonObject> m_lastState;
    QStringList m_accepted;
    QStringList m_tokens;
    int m_lastStateRequests = 0;
    QList<QJsonObject> m_progress;
};
