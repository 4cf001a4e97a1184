/*
 * Keeps one WebSocket to a conversation's room and turns its frames into signals. open() and
 * close() each move m_epoch, and connectOnce() compares its own number after both of its awaits,
 * so an overtaken attempt drops its socket instead of installing it. Once installed in m_socket,
 * the socket drives onText(), onError() and onClosed(). Only onError() starts the timer, whose
 * retry() runs connectOnce() again under the unchanged epoch. A socket is given up through
 * release(), which cuts its signals before closing it.
 */
#include "common/services/fan_mail_channel.h"

#include "common/firebase/error_log.h"
#include "common/firebase/firebase_utils.h"
#include "common/services/api_service.h"
#include "common/services/platform_config.h"
#include "common/utils/ui_timing.h"

#include <QCoroWebSocket>
#include <QJsonDocument>
#include <QUrl>
#include <QWebSocket>

#include <QJsonArray>

#include <algorithm>
#include <chrono>

namespace {

// QJsonDocument takes only an array or object at the top, so the text goes into a one-element
// array and the brackets are cut off again: a"b becomes ["a\"b"], then "a\"b" with its quotes and
// escapes.
QString jsonString(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

} // namespace

FanMailChannel::FanMailChannel(QObject *parent) : QObject(parent)
{
    m_retryTimer.setSingleShot(true);
    connect(&m_retryTimer, &QTimer::timeout, this, &FanMailChannel::retry);
}

FanMailChannel::~FanMailChannel()
{
    ++m_epoch;
    if (m_socket)
        release(m_socket);
}

QString FanMailChannel::socketAddress(const QString &room, const QString &accessToken)
{
    return PlatformConfig::webSocketOrigin() + kPath + QString::fromLatin1(QUrl::toPercentEncoding(room))
           + QStringLiteral("?access_token=") + QString::fromLatin1(QUrl::toPercentEncoding(accessToken));
}

QCoro::Task<void> FanMailChannel::open(QString ownKeyword, QString counterpartyKeyword)
{
    const quint64 epoch = ++m_epoch;
    m_retryTimer.stop();
    if (m_socket) {
        release(m_socket);
        // release() only schedules the deletion, so the pointer would still lead to the old socket
        // if it were not cleared here.
        m_socket.clear();
    }
    setConnected(false);
    m_own = ownKeyword;
    m_counterparty = counterpartyKeyword;
    m_active = true;
    m_attempts = 0;
    co_await connectOnce(epoch);
}

void FanMailChannel::close()
{
    ++m_epoch;
    m_active = false;
    m_retryTimer.stop();
    if (m_socket) {
        release(m_socket);
        m_socket.clear();
    }
    setConnected(false);
}

QCoro::Task<void> FanMailChannel::connectOnce(quint64 epoch)
{
    QPointer<FanMailChannel> self(this);
    const std::optional<QString> token = co_await APIService::getJWTAccessToken(true);
    // The order matters: the channel may have been destroyed during the await, and m_epoch may be
    // read only once self is known to be alive.
    if (!self || epoch != m_epoch)
        co_return;
    if (!token) {
        // Signed out: nothing to connect with, and nothing to try again.
        co_return;
    }
    // Counted after the token check, so an opening without a token leaves the count at 0; a first
    // attempt makes it 1 and the reconnect 2.
    ++m_attempts;
    const QString room = FanMailValues::roomName(m_own, m_counterparty);
    QPointer<QWebSocket> socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    const bool opened =
        co_await qCoro(socket.data()).open(QUrl(socketAddress(room, *token)), std::chrono::milliseconds(kConnectTimeoutMs));
    // The socket is a child of the channel and is deleted with it, so nothing is left to release.
    if (!self) {
        co_return;
    }
    if (epoch != m_epoch) {
        // Another room or a close came first.
        release(socket);
        co_return;
    }
    if (!opened || !socket || socket->state() != QAbstractSocket::ConnectedState) {
        if (socket)
            ErrorLog::write(QStringLiteral("fan mail channel"),
                            QStringLiteral("connect failed: ") + socket->errorString());
        // A failed attempt is not repeated: the poll covers the gap.
        release(socket);
        co_return;
    }
    // Set before the handlers are connected, since they compare their socket with m_socket.
    // Connecting them only after success also keeps an error during the attempt from reaching
    // onError() and starting a reconnect.
    m_socket = socket;
    m_closedByPlatform = false;
    connect(socket, &QWebSocket::textMessageReceived, this, &FanMailChannel::onText);
    // Our own closes let the socket go first, so a close handshake here is the platform's.
    connect(socket, &QWebSocket::aboutToClose, this, [this, socket] {
        if (socket && socket == m_socket)
            m_closedByPlatform = true;
    });
    connect(socket, &QWebSocket::disconnected, this, [this, socket] {
        if (socket && socket == m_socket)
            onClosed();
    });
    connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, [this, socket](QAbstractSocket::SocketError) {
        if (!socket || socket != m_socket)
            return;
        ErrorLog::write(QStringLiteral("fan mail channel"), QStringLiteral("socket error: ") + socket->errorString());
        if (m_closedByPlatform)
            onClosed();
        else
            onError();
    });
    setConnected(true);
}

void FanMailChannel::onError()
{
    // Comes before the timer test: a listener that calls close() on this signal has cleared
    // m_active by then, and no reconnect starts.
    setConnected(false);
    // One error, one reconnect; the end of the connection that follows the
    // error leaves it pending.
    if (m_active && !m_retryTimer.isActive())
        m_retryTimer.start(UiTiming::ms(kReconnectDelayMs));
}

void FanMailChannel::onClosed()
{
    // The raw pointer is kept so that m_socket is already empty while release() closes the socket.
    QWebSocket *socket = m_socket;
    m_socket.clear();
    release(socket);
    setConnected(false);
}

void FanMailChannel::retry()
{
    // Gone since, or another connection came up meanwhile: nothing to do.
    if (!m_active || m_connected)
        return;
    // The socket that failed is still held here if no disconnected signal followed its error.
    if (m_socket) {
        release(m_socket);
        m_socket.clear();
    }
    FirebaseUtils::runDetached(connectOnce(m_epoch), "fan mail channel reconnect");
}

void FanMailChannel::setConnected(bool connected)
{
    // Repeated calls with the same state emit nothing, so the closing paths can call this without
    // checking first.
    if (m_connected == connected)
        return;
    m_connected = connected;
    Q_EMIT connectedChanged(connected);
}

void FanMailChannel::release(QWebSocket *socket)
{
    if (!socket)
        return;
    // Also removes the lambda handlers, because they were connected with this object as their
    // context.
    disconnect(socket, nullptr, this, nullptr);
    if (socket->state() != QAbstractSocket::UnconnectedState)
        socket->close();
    // Deletion waits for the event loop because onClosed() can get here from inside one of the
    // socket's own signals.
    socket->deleteLater();
}

// The text is sent trimmed. The three values go through a single arg() call, which replaces the
// markers in one pass; with chained calls, a "%2" typed in the subject would itself be replaced.
bool FanMailChannel::sendMessage(const QString &toProfile, const QString &subject, const QString &body)
{
    const QString text = body.trimmed();
    if (!m_connected || !m_socket || text.isEmpty())
        return false;
    // Keys in this order; QJsonObject would sort them.
    const QString frame = QStringLiteral("{\"to_profile\":%1,\"subject\":%2,\"body\":%3}")
                              .arg(jsonString(toProfile), jsonString(subject), jsonString(text));
    return m_socket->sendTextMessage(frame) > 0;
}

bool FanMailChannel::sendTyping(const QString &ownKeyword)
{
    if (!m_connected || !m_socket)
        return false;
    // The value is the writer's keyword, not a boolean: {"is_typing":"alice"}. Incoming typing
    // frames carry the keyword under "user_typing" instead.
    const QJsonObject frame{{"is_typing", ownKeyword}};
    return m_socket->sendTextMessage(QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact))) > 0;
}

void FanMailChannel::onText(const QString &text)
{
    bool ok = false;
    const QJsonObject frame = parse(text, &ok);
    // Text that is not a JSON object is dropped without a signal, unlike an Ignored frame, which
    // still emits otherFrameReceived().
    if (!ok)
        return;
    switch (classify(frame)) {
    case FrameKind::Typing:
        Q_EMIT typingReceived(frame.value(QLatin1String("user_typing")).toString());
        break;
    case FrameKind::Message:
        Q_EMIT messageReceived(FanMailMessage::fromJson(frame.value(QLatin1String("message")).toObject()));
        break;
    case FrameKind::Other:
    case FrameKind::Ignored:
        Q_EMIT otherFrameReceived();
        break;
    }
}
