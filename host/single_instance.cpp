#include "host/single_instance.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QDir>
#include <QLocalServer>
#include <QLockFile>
#include <QLocalSocket>
#include <QStringDecoder>
#include <QTimer>

#include <algorithm>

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

// Arguments are addresses and options; an address carries control characters
// only percent-encoded. Tab and line breaks are refused as well: inside one
// argument they serve only to forge extra fields or lines wherever it is
// shown, logged or parsed further.
bool hasControlCharacter(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    return false;
}

// A message is one line: a JSON array of strings without control characters.
// Anything else is refused.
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
        if (!v.isString() || hasControlCharacter(v.toString()))
            return std::nullopt;
        args.append(v.toString());
    }
    return args;
}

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

bool SingleInstance::handOffToRunningInstance(const QString &serverName, const QStringList &arguments,
                                              int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    QByteArray message = QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact);
    // Too long, or refused by the running instance: still bring the window to the front.
    if (message.size() + 1 > kMaxMessageBytes || std::any_of(arguments.begin(), arguments.end(), hasControlCharacter))
        message = "[]";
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

void SingleInstance::setConnectionDeadlineForTesting(std::chrono::milliseconds deadline)
{
    m_connectionDeadline = deadline;
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (m_openConnections >= kMaxOpenConnections) {
            drop(socket);
            continue;
        }
        ++m_openConnections;
        connect(socket, &QObject::destroyed, this, [this] { --m_openConnections; });
        // A connection that never ends its message must not stay for good.
        QTimer::singleShot(m_connectionDeadline, socket, [socket] { drop(socket); });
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
            drop(socket);
        else
            socket->setProperty("ondrixBuffer", buffer);
        return;
    }
    socket->setProperty("ondrixBuffer", QByteArray());
    const std::optional<QStringList> args = decodeMessage(buffer.left(newline));
    if (!args) {
        drop(socket);
        return;
    }
    socket->write(kAck);
    socket->flush();
    emit argumentsReceived(*args);
}
