#include "host/single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLockFile>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QThread>
#include <QTimer>

#include <algorithm>

Q_LOGGING_CATEGORY(lcSingleInstance, "ondrix.host.instance")

#ifdef Q_OS_UNIX
#  include <unistd.h>
#endif

namespace {

QString currentUserId()
{
#ifdef Q_OS_UNIX
    return QString::number(::getuid());
#else
    const QByteArray user = qgetenv("USERNAME");
    const QByteArray domain = qgetenv("USERDOMAIN");
    return QString::fromLocal8Bit(domain + '\\' + user);
#endif
}

const QByteArray kAck = "ok\n";

// Between attempts of a start that found the name held but got no answer.
constexpr std::chrono::milliseconds kRetryPause{100};

void drop(QLocalSocket *socket)
{
    socket->abort();
    socket->deleteLater();
}

} // namespace

SingleInstance::SingleInstance(QObject *parent) : QObject(parent) {}

SingleInstance::~SingleInstance()
{
    close();
}

QString SingleInstance::serverName(const QString &windowClass, const QString &title)
{
    // Hashed so the name is a safe socket name whatever the title holds.
    // ONDRIX_INSTANCE_SCOPE keeps separate sets of instances apart (tests, a second profile).
    const QString scope = QString::fromUtf8(qgetenv("ONDRIX_INSTANCE_SCOPE"));
    const QByteArray key = (windowClass + QLatin1Char('\n') + title + QLatin1Char('\n') + currentUserId()
                            + QLatin1Char('\n') + scope).toUtf8();
    return QStringLiteral("ondrix-") + QString::fromLatin1(
        QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(32));
}

SingleInstance::HandOff SingleInstance::tryHandOff(const QString &serverName, const QStringList &arguments,
                                                   int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(timeoutMs)) {
        const auto error = socket.error();
        return error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError
            ? HandOff::NoInstance
            : HandOff::NotAnswered;
    }
    // Too long, or refused by the running instance: still bring the window to the front.
    const QByteArray message = SingleInstanceMessageReader::encode(arguments).value_or(QByteArray("[]\n"));
    socket.write(message);
    if (!socket.waitForBytesWritten(timeoutMs))
        return HandOff::NotAnswered;
    // The running instance acknowledges after it took the message.
    QByteArray reply;
    while (!reply.contains('\n') && reply.size() < kAck.size()) {
        if (!socket.waitForReadyRead(timeoutMs))
            break;
        reply += socket.readAll();
    }
    socket.disconnectFromServer();
    return reply == kAck ? HandOff::Delivered : HandOff::NotAnswered;
}

bool SingleInstance::handOffToRunningInstance(const QString &serverName, const QStringList &arguments,
                                              int timeoutMs)
{
    return tryHandOff(serverName, arguments, timeoutMs) == HandOff::Delivered;
}

SingleInstance::StartRole SingleInstance::claimOrHandOff(SingleInstance &instance, const QString &serverName,
                                                         const QStringList &arguments,
                                                         std::chrono::milliseconds budget)
{
    const QDeadlineTimer deadline(budget);
    for (;;) {
        const int step = int(std::clamp<qint64>(deadline.remainingTime(), 1, 2000));
        if (tryHandOff(serverName, arguments, step) == HandOff::Delivered)
            return StartRole::HandedOff;
        // Nobody answered: either nobody runs (the lock is free) or the
        // running one is starting up, busy or crowded. Only the lock decides.
        if (instance.listen(serverName))
            return StartRole::First;
        // The name is ours but unusable: trying again would not change that.
        if (instance.socketFailed())
            return StartRole::SocketFailed;
        if (deadline.hasExpired())
            return StartRole::Refused;
        // Before the event loop: nothing else waits on this thread.
        QThread::msleep(ulong(std::clamp<qint64>(deadline.remainingTime(), 1, kRetryPause.count())));
    }
}

QString SingleInstance::lockFilePath(const QString &serverName)
{
    return QDir(QDir::tempPath()).filePath(serverName + QStringLiteral(".lock"));
}

bool SingleInstance::listen(const QString &serverName)
{
    close();
    m_socketFailed = false;
    // The lock says who owns the name; a crashed owner's lock is taken over.
    auto lock = std::make_unique<QLockFile>(lockFilePath(serverName));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return false;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    // Whatever socket is left under the name belongs to an instance that is
    // gone (the lock is ours): remove it and try again once.
    bool listening = false;
    for (int attempt = 0; attempt < 2 && !listening; ++attempt) {
        QLocalServer::removeServer(serverName);
        listening = m_server->listen(serverName);
        if (!listening)
            qCWarning(lcSingleInstance) << "cannot listen for later starts:" << m_server->errorString();
    }
    if (!listening) {
        close();
        m_socketFailed = true;
        return false;
    }
    m_lock = std::move(lock);
    return true;
}

void SingleInstance::close()
{
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
    m_lock.reset();
}

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

void SingleInstance::setConnectionDeadlineForTesting(std::chrono::milliseconds deadline)
{
    m_connectionDeadline = deadline;
}

void SingleInstance::forget(QLocalSocket *socket)
{
    m_connections.removeOne(socket);
    m_readers.remove(socket);
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        // The newest connection is the likeliest real start: room is made by
        // closing the oldest, which has had the longest time to speak.
        while (m_connections.size() >= kMaxOpenConnections) {
            QLocalSocket *oldest = m_connections.takeFirst();
            m_readers.remove(oldest);
            drop(oldest);
        }
        m_connections.append(socket);
        m_readers.insert(socket, SingleInstanceMessageReader());
        connect(socket, &QObject::destroyed, this, [this, socket] { forget(socket); });
        // A connection that never ends its message must not stay for good.
        QTimer::singleShot(m_connectionDeadline, socket, [this, socket] {
            forget(socket);
            drop(socket);
        });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

void SingleInstance::onReadyRead(QLocalSocket *socket)
{
    const auto it = m_readers.find(socket);
    if (it == m_readers.end())
        return;
    const QList<QStringList> messages = it->feed(socket->readAll());
    const bool failed = it->hasFailed();
    // Each message is acknowledged and passed on, also those ahead of a bad one.
    for (const QStringList &args : messages) {
        socket->write(kAck);
        socket->flush();
        emit argumentsReceived(args);
    }
    if (failed) {
        forget(socket);
        drop(socket);
    }
}
