/*
 * Keeps one WebSocket to the platform, which carries listen progress out and brings the user's
 * last played song back. A progress report opens the connection when there is none; a fresh
 * connection asks for the last state if no song is loaded, and the answer ends in a paused load
 * through PlayerActions. A lost connection is retried by timer, a new access token reopens it, and
 * a change of session drops it. Callers join an open already under way, while the close counter
 * and the session generation make an open that was overtaken during its waits throw its socket
 * away.
 */
#include "common/player/player_state_sync_websocket_service.h"

#include "common/firebase/firebase_utils.h"
#include "common/notifiers/music_play_state.h"
#include "common/player/player_actions.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/services/platform_config.h"
#include "common/services/session_state.h"
#include "common/utils/async_event.h"
#include "ff/frame_scheduler.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QCoroWebSocket>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QUrl>
#include <QWebSocket>

#include <chrono>

PlayerStateSyncWebSocketService &PlayerStateSyncWebSocketService::instance()
{
    // Never deleted, so the socket and timer it owns aren't destroyed among the statics at exit,
    // when the Qt application object may be gone.
    static auto *service = new PlayerStateSyncWebSocketService;
    return *service;
}

PlayerStateSyncWebSocketService::PlayerStateSyncWebSocketService()
{
    m_reconnectTimer.setSingleShot(true);
    m_reconnectTimer.setTimerType(Qt::PreciseTimer);
    m_reconnectTimer.setInterval(kReconnectDelayMs);
    connect(&m_reconnectTimer, &QTimer::timeout, this, &PlayerStateSyncWebSocketService::reconnectIfStillDown);
    // Queued: the session's writes go on before the socket is let go.
    connect(&SessionChanges::instance(), &SessionChanges::generationChanged, this,
            &PlayerStateSyncWebSocketService::onSessionChanged, Qt::QueuedConnection);
    connect(&SessionChanges::instance(), &SessionChanges::accessTokenChanged, this,
            &PlayerStateSyncWebSocketService::onAccessTokenChanged, Qt::QueuedConnection);
}

void PlayerStateSyncWebSocketService::reportListenProgress()
{
    FirebaseUtils::runDetached(instance().countedProgressReport(), "player progress report");
}

QCoro::Task<void> PlayerStateSyncWebSocketService::countedProgressReport()
{
    // The service lives as long as the process, so the count outlives every report.
    ++m_progressReportsUnderWay;
    // A guard rather than a line after the wait, so the count also drops when the report ends by
    // an exception.
    const auto done = qScopeGuard([this] { --m_progressReportsUnderWay; });
    co_await sendPlayerStateDataToServerViaWebSocket();
}

// The token is encoded because it stands in a query string: a token "a+b" is sent as "a%2Bb",
// where a bare plus could be read as a space.
QString PlayerStateSyncWebSocketService::socketAddress(const QString &accessToken)
{
    return PlatformConfig::webSocketOrigin() + QStringLiteral("/ws/player/?access_token=")
        + QString::fromLatin1(QUrl::toPercentEncoding(accessToken));
}

void PlayerStateSyncWebSocketService::setConnected(bool connected)
{
    if (m_isConnected == connected)
        return;
    m_isConnected = connected;
    Q_EMIT connectedChanged(connected);
}

// Returns nothing about the outcome: a missing token, a failed connect and an overtaken open all
// end quietly, so a caller has to look at m_isConnected afterwards. The members describing the
// connection are written only after the last wait, once the new socket has passed the checks.
QCoro::Task<void> PlayerStateSyncWebSocketService::openWebSocketConnection()
{
    QPointer<PlayerStateSyncWebSocketService> self(this);
    if (m_isConnected && m_socket && m_socket->state() == QAbstractSocket::ConnectedState)
        co_return;
    // An open under way: this one is the same connection.
    if (m_opening) {
        // A copy of the pointer is held because the open under way resets m_opening when it ends.
        const QSharedPointer<AsyncEvent> joined = m_opening;
        co_await AsyncEvent::wait(joined);
        co_return;
    }
    const auto opening = QSharedPointer<AsyncEvent>::create();
    m_opening = opening;
    // Runs on every way out of this function, so those who joined are released after a failure
    // too. The member is emptied before the event is set, so a resumed waiter that wants to open
    // again doesn't join an open that is already over.
    struct Finish {
        PlayerStateSyncWebSocketService *service;
        QSharedPointer<AsyncEvent> opening;
        ~Finish()
        {
            if (service->m_opening == opening)
                service->m_opening.reset();
            opening->set();
        }
    } finish{this, opening};

    {
        // A session being stored or cleared is finished first, so the token
        // read next is the one that stays.
        SessionState::StoreLock lock = co_await SessionState::lockStore();
    }
    if (SessionState::isLoggingOut())
        co_return;
    // Both numbers are taken before the waits for the token and the connection, and compared after
    // them. If the epoch was 3 here and a close made it 4 meanwhile, the finished socket is
    // released instead of installed.
    const quint64 generation = SessionState::generation();
    const quint64 epoch = m_closeEpoch;
    const std::optional<QString> token = co_await APIService::getJWTAccessToken(true);
    if (!token)
        co_return;

    auto *socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    const bool opened =
        co_await qCoro(socket).open(QUrl(socketAddress(*token)), std::chrono::milliseconds(kConnectTimeoutMs));
    if (!opened) {
        // Swallowed: the next progress report tries again.
        socket->deleteLater();
        co_return;
    }
    if (m_closeEpoch != epoch) {
        // Closed while connecting: the close wins.
        releaseSocket(socket);
        co_return;
    }
    if (SessionState::generation() != generation || SessionState::isLoggingOut()) {
        // The session changed while connecting: this token is no longer the user's.
        releaseSocket(socket);
        if (!SessionState::isLoggingOut())
            m_reconnectTimer.start();
        co_return;
    }

    // A closed socket stays in m_socket until a later open succeeds; this is where it is let go.
    if (m_socket && m_socket != socket)
        releaseSocket(m_socket);
    m_socket = socket;
    m_socketGeneration = generation;
    // Kept so that reopenWithCurrentToken can tell whether the connection already uses the token
    // it has just read.
    m_socketToken = *token;
    connect(socket, &QWebSocket::textMessageReceived, this, &PlayerStateSyncWebSocketService::onFrame);
    const QPointer<QWebSocket> guard(socket);
    // Signals of a socket that has since been replaced are ignored, so the end of an old
    // connection can't mark the new one as lost. The QPointer turns null if the socket is deleted
    // first.
    auto ended = [this, guard] {
        if (guard && guard == m_socket)
            handleWebsocketError();
    };
    connect(socket, &QWebSocket::disconnected, this, ended);
    connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, ended);
    m_reconnectTimer.stop();
    setConnected(true);
    if (socket->state() != QAbstractSocket::ConnectedState) {
        // Closed by the platform before the handlers were in place.
        handleWebsocketError();
        co_return;
    }
    getLastPlayerStateDataForUser();
}

// The handlers are taken off before the close, otherwise its disconnected signal would be handled
// as a lost connection and start a reconnect. Deletion is deferred because this may run while the
// socket is still delivering a signal.
void PlayerStateSyncWebSocketService::releaseSocket(QWebSocket *socket)
{
    if (!socket)
        return;
    disconnect(socket, nullptr, this, nullptr);
    if (socket->state() != QAbstractSocket::UnconnectedState)
        socket->close();
    socket->deleteLater();
}

// Asked only while no song is loaded, so a reconnect in the middle of listening doesn't bring up
// an older song. The answer arrives through onFrame.
void PlayerStateSyncWebSocketService::getLastPlayerStateDataForUser()
{
    if (MusicPlayState::instance().hasCurrentSong() || !m_socket)
        return;
    m_socket->sendTextMessage(QStringLiteral("{\"get_last_player_state\":true}"));
}

// Leaves the dead socket in m_socket; the reconnect closes it, and the open that follows replaces
// it.
void PlayerStateSyncWebSocketService::handleWebsocketError()
{
    setConnected(false);
    // Error and end of one connection come together: one reconnect.
    if (!m_reconnectTimer.isActive())
        m_reconnectTimer.start();
}

void PlayerStateSyncWebSocketService::reconnectIfStillDown()
{
    if (m_isConnected || SessionState::isLoggingOut())
        return;
    // The lambda is a coroutine that outlives this statement, so the service is passed as a
    // parameter, which is copied into the coroutine's frame. A capture would be gone with the
    // lambda object after the first suspension.
    FirebaseUtils::runDetached(
        [](PlayerStateSyncWebSocketService *service) -> QCoro::Task<void> {
            co_await service->closeWebSocketConnection();
            FirebaseUtils::runDetached(service->openWebSocketConnection(), "player socket reconnect");
        }(this),
        "player socket reconnect");
}

// Raising the epoch comes first, before the early return, so that an open still connecting is
// discarded even when there is no socket yet. The wait for the disconnect is bounded by
// kConnectTimeoutMs, so an unresponsive peer can't hold up a reopen for good.
QCoro::Task<void> PlayerStateSyncWebSocketService::closeWebSocketConnection()
{
    ++m_closeEpoch;
    m_reconnectTimer.stop();
    QPointer<QWebSocket> socket = m_socket;
    if (!socket)
        co_return;
    // A close asked for is not an error to recover from.
    disconnect(socket, nullptr, this, nullptr);
    if (socket == m_socket)
        setConnected(false);
    if (socket->state() != QAbstractSocket::UnconnectedState) {
        socket->close();
        // Checked again because close() may already have finished the disconnect; waiting for the
        // signal then would last the whole timeout.
        if (socket && socket->state() != QAbstractSocket::UnconnectedState)
            co_await qCoro(socket.data(), &QWebSocket::disconnected, std::chrono::milliseconds(kConnectTimeoutMs));
    }
}

void PlayerStateSyncWebSocketService::onSessionChanged()
{
    // Logout or a new session: the connection carries the old token.
    ++m_closeEpoch;
    m_reconnectTimer.stop();
    // This slot runs queued, so a socket of the new session may be in place by now; its generation
    // equals the current one and it is kept.
    if (!m_socket || m_socketGeneration == SessionState::generation())
        return;
    QWebSocket *old = m_socket;
    // Emptied before the change is signalled, so a listener of connectedChanged doesn't find the
    // old session's socket.
    m_socket.clear();
    setConnected(false);
    releaseSocket(old);
}

void PlayerStateSyncWebSocketService::onAccessTokenChanged()
{
    // Nothing connected or connecting (closed, or waiting to reconnect): the
    // next open reads the new token anyway.
    const bool connected = m_isConnected && m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
    if (SessionState::isLoggingOut() || (!connected && !m_opening))
        return;
    // Changes during a running reopen are merged: three of them set the same flag and cause one
    // further pass, which reads the token valid by then.
    if (m_reopening) {
        m_reopenAgain = true;
        return;
    }
    FirebaseUtils::runDetached(reopenWithCurrentToken(), "player socket token change");
}

QCoro::Task<void> PlayerStateSyncWebSocketService::reopenWithCurrentToken()
{
    QPointer<PlayerStateSyncWebSocketService> self(this);
    m_reopening = true;
    do {
        // Cleared at the start of the pass, so a token change during any wait below asks for
        // another one. The continue further down jumps to the loop's condition, so that request is
        // honoured even when this pass has nothing to reopen.
        m_reopenAgain = false;
        // An open under way ends first; it may have read the old token.
        if (m_opening) {
            const QSharedPointer<AsyncEvent> opening = m_opening;
            co_await AsyncEvent::wait(opening);
            if (!self)
                co_return;
        }
        const quint64 generation = SessionState::generation();
        const std::optional<QString> token = co_await APIService::getJWTAccessToken(false);
        if (!self)
            co_return;
        // Gone meanwhile, already on this token, or a change of session
        // (which lets the socket go by itself).
        if (!token || !m_socket || !m_isConnected || m_socketToken == *token
            || generation != SessionState::generation() || SessionState::isLoggingOut())
            continue;
        co_await closeWebSocketConnection();
        if (!self)
            co_return;
        co_await openWebSocketConnection();
        if (!self)
            co_return;
    } while (m_reopenAgain);
    m_reopening = false;
}

// When not connected, it opens the connection, pauses and calls itself; if the open failed it
// stops there, leaving the retry to a later report. The player is read only at the moment of
// sending, so a delayed report carries the progress of that moment, not of the call.
QCoro::Task<void> PlayerStateSyncWebSocketService::sendPlayerStateDataToServerViaWebSocket()
{
    QPointer<PlayerStateSyncWebSocketService> self(this);
    if (m_isConnected) {
        MusicPlayState &state = MusicPlayState::instance();
        // The listen id must belong to the loaded song. Right after a song change it can still be
        // the previous song's, and the seconds would be reported for the wrong listen.
        if (state.hasCurrentSong() && state.isPlaying() && !state.listenId().isEmpty()
            && state.listenSongId() == state.currentSongId()) {
            if (m_socket) {
                const QJsonObject frame{{QStringLiteral("listen_id"), state.listenId().asSent},
                                        {QStringLiteral("current_play_seconds"), PlayerTime::wholeSeconds(state.listenedDuration())}};
                m_socket->sendTextMessage(QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
            }
            state.setLastWebSocketSentPositionWithoutNotice(state.lastPlayerPosition());
        }
        co_return;
    }
    co_await openWebSocketConnection();
    if (!self || !m_isConnected)
        co_return;
    co_await QCoro::sleepFor(std::chrono::milliseconds(kProgressRetryDelayMs));
    if (!self)
        co_return;
    co_await sendPlayerStateDataToServerViaWebSocket();
}

void PlayerStateSyncWebSocketService::onFrame(const QString &text)
{
    // Taken on arrival and compared when the frame is handled: a message received in generation 4
    // but reached in generation 5 is dropped.
    const quint64 generation = m_socketGeneration;
    // Handled after the next frame is drawn, never inside the socket's signal.
    FrameScheduler::afterFrame(
        [this, text, generation] {
            if (generation != SessionState::generation())
                return; // a reply for the session that ended
            QJsonParseError error;
            const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
            if (error.error != QJsonParseError::NoError || !document.isObject())
                return;
            const QJsonObject message = document.object();
            if (message.contains(QLatin1String("is_player_state_message")))
                processLastPlayerStateData(message);
        },
        this);
}

// Without a listen or a progress value there is nothing to resume. Listeners of
// lastPlayerStateHandled are told false here, and the later steps signal their own result.
void PlayerStateSyncWebSocketService::processLastPlayerStateData(const QJsonObject &message)
{
    const LastPlayerStateMessage state = LastPlayerStateMessage::fromJson(message);
    if (!state.isPlayerState || !ApiReply(message).success() || !state.hasListen || !state.lastProgressSeconds) {
        Q_EMIT lastPlayerStateHandled(false);
        return;
    }
    FirebaseUtils::runDetached(showLastPlayingSongOnPlayer(state), "last player state");
}

QCoro::Task<void> PlayerStateSyncWebSocketService::showLastPlayingSongOnPlayer(LastPlayerStateMessage state)
{
    QPointer<PlayerStateSyncWebSocketService> self(this);
    if (state.listenEntityType != QLatin1String("song") || state.listenEntityId.isEmpty()) {
        Q_EMIT lastPlayerStateHandled(false);
        co_return;
    }
    // Read before the request, so that a session change during it shows in the comparison below.
    const quint64 generation = SessionState::generation();
    const QJsonValue songId(state.listenEntityId);
    const QJsonValue song = co_await getSongPlayData(songId);
    if (!self)
        co_return;
    // The user started something meanwhile, or the session ended: theirs stays.
    if (song.isNull() || MusicPlayState::instance().hasCurrentSong() || generation != SessionState::generation()) {
        Q_EMIT lastPlayerStateHandled(false);
        co_return;
    }
    const PlayerDuration start = PlayerTime::fromSeconds(qint64(*state.lastProgressSeconds));
    // The second false is playImmediately: with 42 seconds of progress the song is loaded at 0:42
    // and doesn't start by itself.
    co_await PlayerActions::playItem(songId, song, QStringLiteral("song"), false, false, start);
    if (self)
        Q_EMIT lastPlayerStateHandled(true);
}

// A failed request and a reply without a song both give JSON null, the one value the caller has to
// test for.
QCoro::Task<QJsonValue> PlayerStateSyncWebSocketService::getSongPlayData(QJsonValue songId)
{
    ApiMap query{{QStringLiteral("songid"), ApiValue(songId)}};
    const QJsonValue raw = co_await APIService::getRequest(PlayerEndpoints::getSongPlayData(), true, std::move(query));
    const ApiReply reply(raw);
    const std::optional<QJsonObject> song = reply.success() ? SongPlayDataReply::fromJson(reply.map()).song : std::nullopt;
    co_return song ? QJsonValue(*song) : QJsonValue(QJsonValue::Null);
}
