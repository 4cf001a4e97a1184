/*
 * Scripts the server end of the player-state socket: the constructor registers one WebSocket
 * handler, which checks a connection's token and then answers or records the frames that arrive on
 * it. The state to answer with is read when a request comes in, so it can change while a socket is
 * open, but tokens are checked only at connection. The handler holds this object's address, so the
 * object must outlive any connection the platform still hands it.
 */
#include "support/fake_player_socket.h"

#include "support/fake_platform.h"

#include <QJsonDocument>
#include <QPointer>
#include <QWebSocket>

FakePlayerSocket::FakePlayerSocket(FakePlatform &platform, QObject *parent) : QObject(parent)
{
    platform.onWebSocket(kPath, [this](QWebSocket *socket, const RecordedRequest &upgrade) {
        const QString token = upgrade.queryValue(QStringLiteral("access_token"));
        m_tokens.append(token);
        const bool accepted = m_accepted.isEmpty() ? !token.trimmed().isEmpty() : m_accepted.contains(token);
        if (!accepted) {
            socket->close(QWebSocketProtocol::CloseCode(kRefusedCloseCode), QStringLiteral("Not authenticated."));
            return;
        }
        // The slot may run after the socket is gone, so it keeps a QPointer, which turns null
        // then, rather than the bare pointer.
        const QPointer<QWebSocket> guard(socket);
        connect(socket, &QWebSocket::textMessageReceived, this, [this, guard](const QString &text) {
            // Text that is not a JSON object parses to an empty one, matches neither branch and is
            // ignored.
            const QJsonObject frame = QJsonDocument::fromJson(text.toUtf8()).object();
            if (frame.value(QStringLiteral("get_last_player_state")).toBool()) {
                ++m_lastStateRequests;
                const QJsonObject reply = m_lastState.value_or(
                    QJsonObject{{"is_player_state_message", true}, {"success", false}});
                if (guard)
                    FakePlatform::sendFrameTo(guard, QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact)));
                Q_EMIT lastStateRequested();
            } else if (frame.contains(QStringLiteral("listen_id"))) {
                m_progress.append(frame);
                Q_EMIT progressReceived(frame);
            }
        });
    });
}

QJsonObject FakePlayerSocket::lastStateReply(const QJsonValue &songId, const QJsonValue &seconds,
                                             const QString &entityType)
{
    return QJsonObject{{"is_player_state_message", true},
                       {"success", true},
                       {"listen_data", QJsonObject{{"entity_type", entityType}, {"entity_id", songId}}},
                       {"player_state_data", QJsonObject{{"last_progress_seconds", seconds}}}};
}

void FakePlayerSocket::setLastState(std::optional<QJsonObject> reply)
{
    m_lastState = std::move(reply);
}

void FakePlayerSocket::setAcceptedTokens(const QStringList &tokens)
{
    m_accepted = tokens;
}

void FakePlayerSocket::clear()
{
    // Only the records are emptied; the scripted state and the accepted tokens stay.
    m_tokens.clear();
    m_lastStateRequests = 0;
    m_progress.clear();
}
