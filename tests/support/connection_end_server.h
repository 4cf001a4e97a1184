#pragma once
// A bare HTTP/1.1 server on loopback that ends each connection the way a test
// chooses and counts the requests it read whole (head and body), per path:
// what the network stack sent, not what the client meant to send.

#include "support/test_registry.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

namespace testsupport {
// Ends `socket` with a reset (RST) rather than an orderly close.
void resetConnection(QTcpSocket *socket);
}

class ConnectionEndServer : public QObject {
    Q_OBJECT
public:
    enum class Ending {
        Answer,            // 200 with {"success":true}, the connection kept alive
        CloseBeforeReply,  // the request read whole, then an orderly close before any reply byte
        ResetAfterRequest, // the request read whole, then a reset
        ResetMidReply,     // the status, headers and part of the body, then a reset
        Stall,             // the request read whole, then nothing
    };
    Q_ENUM(Ending)

    explicit ConnectionEndServer(QObject *parent = nullptr);
    ~ConnectionEndServer() override;
    bool start();
    QString origin() const;
    // How requests to `path` end; Answer unless told.
    void setEnding(const QString &path, Ending ending);
    int count(const QString &path) const;
    QList<QByteArray> methods(const QString &path) const;
    QByteArray lastBody(const QString &path) const;
    bool waitForCount(const QString &path, int count, int timeoutMs = testsupport::kWaitTimeoutMs);
    // Connections the server has accepted so far.
    int connections() const { return m_connections; }

private:
    void readFrom(QTcpSocket *socket);

    QTcpServer m_server;
    QHash<QString, Ending> m_endings;
    QHash<QString, QList<QByteArray>> m_methods;
    QHash<QString, QByteArray> m_bodies;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<QPointer<QTcpSocket>> m_stalled;
    int m_connections = 0;
};
