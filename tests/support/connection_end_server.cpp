/*
 * Collects the bytes of each loopback connection in a buffer of its own, cuts whole requests off
 * its front, records their method and body by path, and then ends the exchange as set for that
 * path. Everything runs on the event loop of the thread that owns the server, so a test on that
 * thread has to keep the loop turning, as waitForCount does, before it can see new requests.
 */
#include "support/connection_end_server.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <QUrl>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif

void testsupport::resetConnection(QTcpSocket *socket)
{
    // A zero linger makes the close send a reset instead of the closing handshake.
    struct linger zero{};
    zero.l_onoff = 1;
    zero.l_linger = 0;
    ::setsockopt(socket->socketDescriptor(), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char *>(&zero),
                 sizeof zero);
    // abort() closes at once and drops what Qt still has queued for writing; the linger option
    // must already be set by then.
    socket->abort();
}

ConnectionEndServer::ConnectionEndServer(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is emptied.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            ++m_connections;
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                // Buffers are keyed by socket address; a stale entry could pass old bytes to a
                // later socket at the same address.
                m_buffers.remove(socket);
                socket->deleteLater();
            });
        }
    });
}

ConnectionEndServer::~ConnectionEndServer()
{
    // The sockets go before the tables their signals reach.
    for (QTcpSocket *socket : m_server.findChildren<QTcpSocket *>()) {
        // Deleting an open socket can emit disconnected, whose handler would then touch the tables
        // and call deleteLater on an object already being destroyed.
        socket->disconnect(this);
        delete socket;
    }
}

bool ConnectionEndServer::start()
{
    // Port 0 lets the system pick a free port, so origin() is useful after a successful start.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QString ConnectionEndServer::origin() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

void ConnectionEndServer::setEnding(const QString &path, Ending ending)
{
    m_endings.insert(path, ending);
}

int ConnectionEndServer::count(const QString &path) const
{
    return int(m_methods.value(path).size());
}

QList<QByteArray> ConnectionEndServer::methods(const QString &path) const
{
    return m_methods.value(path);
}

QByteArray ConnectionEndServer::lastBody(const QString &path) const
{
    return m_bodies.value(path);
}

bool ConnectionEndServer::waitForCount(const QString &path, int wanted, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (count(path) < wanted && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return count(path) >= wanted;
}

void ConnectionEndServer::readFrom(QTcpSocket *socket)
{
    // This reference dies once the entry is removed from m_buffers, which is why the endings that
    // remove it return at once.
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    // One read may bring several requests or part of one; the loop takes the whole ones and leaves
    // the rest for the next read.
    for (;;) {
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
        qint64 length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().compare("content-length", Qt::CaseInsensitive) == 0)
                length = line.mid(colon + 1).trimmed().toLongLong();
        }
        // A request counts once its body is complete: with the blank line at index 60 and a length
        // of 20, 84 bytes are needed. Without a length header the body is empty.
        if (buffer.size() < headEnd + 4 + length)
            return;
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        const QByteArray method = requestLine.value(0);
        // The query is left out, so requests that differ just in parameters share one record and
        // one ending.
        const QString path = QUrl::fromEncoded(requestLine.value(1)).path();
        m_methods[path].append(method);
        m_bodies[path] = buffer.mid(headEnd + 4, length);
        buffer.remove(0, headEnd + 4 + length);

        switch (m_endings.value(path, Ending::Answer)) {
        case Ending::Answer: {
            const QByteArray body = "{\"success\":true}";
            // HEAD announces the same length as GET but must carry no body, or the client would
            // take it for the next reply.
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                          + QByteArray::number(body.size()) + "\r\n\r\n" + (method == "HEAD" ? QByteArray() : body));
            break;
        }
        case Ending::CloseBeforeReply:
            m_buffers.remove(socket);
            socket->disconnectFromHost();
            return;
        case Ending::ResetAfterRequest:
            m_buffers.remove(socket);
            testsupport::resetConnection(socket);
            return;
        case Ending::ResetMidReply:
            // Promises 64 bytes and sends 6, so the client is certain to be inside the body when
            // the reset comes.
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 64\r\n\r\n{\"succ");
            // Hands the bytes to the system first, since the abort in resetConnection would
            // discard them.
            socket->flush();
            m_buffers.remove(socket);
            testsupport::resetConnection(socket);
            return;
        case Ending::Stall:
            m_stalled.append(socket);
            return;
        }
    }
}
