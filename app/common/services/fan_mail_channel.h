#pragma once
// The live channel of one fan-mail conversation: a WebSocket to the room of
// the two profiles ("/ws/fanmail/<room>?access_token=<token>" on the
// WebSocket origin). It writes the user's messages and typing signals and
// hands on the frames it reads: a typing signal, a message, or anything else.
//
// An error on a live connection marks the channel down and brings one
// reconnect 3 s later (when no connection came up meanwhile); a close by the
// platform, a failed attempt and a missing token bring none: the
// conversation's poll keeps it current until the next opening. Opening
// another room and close() end the pending reconnect. A write while the
// connection is down is refused, so the caller can keep the text. The
// address carries the token and is never logged; socket errors are logged
// redacted and without it.
//
// All on the UI thread.

#include "common/models/fan_mail_values.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <QCoroTask>

class QWebSocket;

class FanMailChannel : public QObject {
    Q_OBJECT
public:
    static inline const QString kPath = QStringLiteral("/ws/fanmail/");
    static constexpr int kReconnectDelayMs = 3000;
    static constexpr int kConnectTimeoutMs = 20000;

    explicit FanMailChannel(QObject *parent = nullptr);
    ~FanMailChannel() override;

    // The room and the token each percent-encoded, so neither can add path
    // segments or query values of its own.
    static QString socketAddress(const QString &room, const QString &accessToken);

    // Opens the room of the two keywords, closing an earlier connection
    // first; completes once connected or once the attempt failed.
    QCoro::Task<void> open(QString ownKeyword, QString counterpartyKeyword);
    // Ends the connection; no attempt follows.
    void close();

    bool isConnected() const { return m_connected; }
    // Whether a room is open (until close(); a channel that went down stays open).
    bool isActive() const { return m_active; }
    // Connection attempts made since the room was opened, the reconnect's included.
    int attempts() const { return m_attempts; }
    bool reconnectPending() const { return m_retryTimer.isActive(); }

    // Writes a message frame; false (nothing written) while not connected or
    // when the text is blank.
    bool sendMessage(const QString &toProfile, const QString &subject, const QString &body);
    // Writes a typing frame; false while not connected.
    bool sendTyping(const QString &ownKeyword);

    // A received text frame read as the channel does: a typing frame, a
    // message, any other object, or nothing for what is not a JSON object.
    using FrameKind = FanMailFrames::Kind;
    static FrameKind classify(const QJsonObject &frame) { return FanMailFrames::classify(frame); }
    static QJsonObject parse(const QString &text, bool *ok) { return FanMailFrames::parse(text, ok); }

Q_SIGNALS:
    void connectedChanged(bool connected);
    void typingReceived(const QString &keyword);
    void messageReceived(const FanMailMessage &message);
    void otherFrameReceived();

private:
    QCoro::Task<void> connectOnce(quint64 epoch);
    void onText(const QString &text);
    // An error of the live connection: one reconnect follows.
    void onError();
    // The end of the connection, the platform's close included: none follows.
    void onClosed();
    void retry();
    void setConnected(bool connected);
    void release(QWebSocket *socket);

    QString m_own;
    QString m_counterparty;
    QPointer<QWebSocket> m_socket;
    bool m_connected = false;
    bool m_active = false;
    int m_attempts = 0;
    // The platform began its close handshake on the live connection: what
    // follows is its close, not an error.
    bool m_closedByPlatform = false;
    // Moves at every open and close: an attempt of an earlier one lets its socket go.
    quint64 m_epoch = 0;
    QTimer m_retryTimer;
};
