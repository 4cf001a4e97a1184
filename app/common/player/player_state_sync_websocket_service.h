#pragma once
// The one connection to the platform's player-state socket ("/ws/player/" on
// the WebSocket origin, the access token as the "access_token" query value).
// Over it the client reports the progress of the current listen and, right
// after connecting with no song loaded, asks for the user's last player
// state: the platform answers with the last song and the position reached,
// and that song is loaded paused at that position.
//
// One connection at a time: opens asked for while one is open or being
// opened join it. It is re-opened 3 s after an error or a close by the
// server, opened when progress is due while disconnected, and let go when
// the session changes (logout, a new sign-in), so no socket carries an old
// session's token. A refreshed access token closes the connection and opens
// it again with the new token, one open at a time. The address carries the
// token and is never logged.
//
// All on the UI thread; a lazy singleton that lives for the process.

#include "common/models/player_values.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QTimer>
#include <QWebSocket>

#include <QCoroTask>

class AsyncEvent;


class PlayerStateSyncWebSocketService : public QObject {
    Q_OBJECT
public:
    static PlayerStateSyncWebSocketService &instance();

    // The player's progress report: on listen starts and whenever the
    // position moved by 3 whole seconds or more since the last report sent.
    // Started, never awaited; sendPlayerStateDataToServerViaWebSocket below.
    static void reportListenProgress();

    // Connects when there is an access token (an expired one is refreshed
    // first); does nothing while a connection is open; a failed connect is
    // not retried. Callers do not wait for it.
    QCoro::Task<void> openWebSocketConnection();
    // The progress of the current listen, when a song plays with a listen id;
    // opens the connection first when it is down.
    QCoro::Task<void> sendPlayerStateDataToServerViaWebSocket();
    // Closes the connection last opened; no reconnect follows.
    QCoro::Task<void> closeWebSocketConnection();
    // The song of song-play-data for `songId`; null when the request fails.
    QCoro::Task<QJsonValue> getSongPlayData(QJsonValue songId);

    bool isConnected() const { return m_isConnected; }
    // Reports started by reportListenProgress that have not ended (one may
    // be waiting on an open and its retry delay).
    int progressReportsUnderWay() const { return m_progressReportsUnderWay; }
    // The connection last opened; null before the first.
    QWebSocket *socket() const { return m_socket; }

    // "<WebSocket origin>/ws/player/?access_token=" and the encoded token.
    static QString socketAddress(const QString &accessToken);

    static constexpr int kReconnectDelayMs = 3000;
    static constexpr int kProgressRetryDelayMs = 500;
    static constexpr int kConnectTimeoutMs = 20000;

Q_SIGNALS:
    void connectedChanged(bool connected);
    // A player-state message was dealt with: `restored` when its song was
    // handed to the player, paused at its position.
    void lastPlayerStateHandled(bool restored);

private:
    PlayerStateSyncWebSocketService();

    void setConnected(bool connected);
    QCoro::Task<void> countedProgressReport();
    void getLastPlayerStateDataForUser();
    void handleWebsocketError();
    void reconnectIfStillDown();
    void onFrame(const QString &text);
    void processLastPlayerStateData(const QJsonObject &message);
    QCoro::Task<void> showLastPlayingSongOnPlayer(LastPlayerStateMessage state);
    void releaseSocket(QWebSocket *socket);
    void onSessionChanged();
    void onAccessTokenChanged();
    QCoro::Task<void> reopenWithCurrentToken();

    QPointer<QWebSocket> m_socket;
    bool m_isConnected = false;
    int m_progressReportsUnderWay = 0;
    quint64 m_socketGeneration = 0;
    // The token the connection was opened with, to tell a refreshed one.
    QString m_socketToken;
    bool m_reopening = false;
    bool m_reopenAgain = false;
    // Moves at each close: an open under way then lets its socket go.
    quint64 m_closeEpoch = 0;
    QSharedPointer<AsyncEvent> m_opening;
    QTimer m_reconnectTimer;
};
