#include "host/single_instance.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QDir>
#include <QLocalServer>
#include <QLockFile>
#include <QLocalSocket>
#include <QStringDecoder>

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

// A message is one line: a JSON array of strings. Anything else is refused.
std::optional<QStringList> decodeMessage(const QByteArray &line)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(line);
    if (utf8.hasError())
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return std::nullopt;
    QStringList args;
    for (const QJsonValue &v : doc.array()) {
        if (!v.isString())
            return std::nullopt;
        args.append(v.toString());
    }
    return args;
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

bool SingleInstance::handOffToRunningInstance(const QString &serverName, const QStringList &arguments,
                                              int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    QByteArray message = QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact);
    if (message.size() + 1 > kMaxMessageBytes)
        message = "[]";  // too long to pass on: still bring the window to the front
    message += '\n';
    socket.write(message);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // The running instance acknowledges after it took the message.
    QByteArray reply;
    while (!reply.contains('\n')) {
        if (!socket.waitForReadyRead(timeoutMs))
            break;
        reply += socket.readAll();
    }
    socket.disconnectFromServer();
    return reply == kAck;
}

bool SingleInstance::listen(const QString &serverName)
{
    close();
    // The lock says who owns the name; a crashed owner's lock is taken over.
    auto lock = std::make_unique<QLockFile>(QDir(QDir::tempPath()).filePath(serverName + QStringLiteral(".lock")));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return false;
    // Whatever socket file is left belongs to an instance that is gone.
    QLocalServer::removeServer(serverName);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    if (!m_server->listen(serverName)) {
        close();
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

void SingleInstance::onNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

void SingleInstance::onReadyRead(QLocalSocket *socket)
{
    QByteArray buffer = socket->property("ondrixBuffer").toByteArray() + socket->readAll();
    const qsizetype newline = buffer.indexOf('\n');
    if (newline < 0) {
        if (buffer.size() > kMaxMessageBytes)
            socket->abort();
        else
            socket->setProperty("ondrixBuffer", buffer);
        return;
    }
    socket->setProperty("ondrixBuffer", QByteArray());
    const std::optional<QStringList> args = decodeMessage(buffer.left(newline));
    if (!args) {
        socket->abort();
        return;
    }
    socket->write(kAck);
    socket->flush();
    emit argumentsReceived(*args);
}
