#pragma once
// One running instance per user. The running instance listens on a local
// socket named after the window class and title, reachable only by the same
// user; a second start hands its arguments over and ends.

#include "host/single_instance_message_reader.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>

#include <chrono>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QObject *parent = nullptr);
    ~SingleInstance() override;

    // Name of the local socket for this user, window class and title.
    static QString serverName(const QString &windowClass, const QString &title);

    enum class HandOff {
        Delivered,   // a running instance took the arguments
        NoInstance,  // nothing listens under the name
        NotAnswered, // connected, but no acknowledgement came
    };
    // Sends `arguments` to a running instance. `timeoutMs` bounds each step.
    // Arguments that the running instance would refuse are left out; the
    // window is still brought to the front.
    static HandOff tryHandOff(const QString &serverName, const QStringList &arguments, int timeoutMs = 2000);
    // True when a running instance took them: the caller then ends with exit code 0.
    static bool handOffToRunningInstance(const QString &serverName, const QStringList &arguments,
                                         int timeoutMs = 2000);

    // Starts answering later starts. False when another live instance holds
    // the name, or when the socket cannot be set up even after a stale one
    // was removed.
    bool listen(const QString &serverName);

    enum class StartRole {
        HandedOff,     // a running instance took the arguments: end with 0
        First,         // this process now listens under the name and runs
        Refused,       // a live instance holds the name but never answered: end
        SocketFailed,  // the name was free but its socket cannot be set up: end
    };
    // What a start does: hand off to a running instance, or become it. An
    // instance that is starting, busy or crowded by idle connections is
    // retried until `budget` is spent; this process never runs beside one.
    static StartRole claimOrHandOff(SingleInstance &instance, const QString &serverName,
                                    const QStringList &arguments,
                                    std::chrono::milliseconds budget = kStartBudget);
    void close();
    bool isListening() const;
    // The last listen() had the name but could not set up the socket.
    bool socketFailed() const { return m_socketFailed; }

    // The owner's lock file of `serverName`.
    static QString lockFilePath(const QString &serverName);

    // Upper bound of one hand-off message.
    static constexpr qsizetype kMaxMessageBytes = SingleInstanceMessageReader::kMaxMessageBytes;
    // A later start sends its message as soon as it is connected: whatever is
    // still connected this long after it was accepted is closed.
    static constexpr std::chrono::milliseconds kConnectionDeadline{1000};
    // Connections open at one time. A new one beyond them closes the oldest:
    // idle connections cannot keep a real hand-off out, at worst they make it
    // try again.
    static constexpr int kMaxOpenConnections = 8;
    // How long a start keeps trying to reach or become the running instance.
    static constexpr std::chrono::milliseconds kStartBudget{8000};

    // Applies to connections accepted from then on.
    void setConnectionDeadlineForTesting(std::chrono::milliseconds deadline);

signals:
    // A later start's arguments, as text, intact and in order.
    void argumentsReceived(const QStringList &arguments);

private:
    void onNewConnection();
    void onReadyRead(QLocalSocket *socket);
    void forget(QLocalSocket *socket);

    QLocalServer *m_server = nullptr;
    std::unique_ptr<QLockFile> m_lock;
    std::chrono::milliseconds m_connectionDeadline = kConnectionDeadline;
    bool m_socketFailed = false;
    // Open connections, oldest first, and the reader of each.
    QList<QLocalSocket *> m_connections;
    QHash<QLocalSocket *, SingleInstanceMessageReader> m_readers;
};
