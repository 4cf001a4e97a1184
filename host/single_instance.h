#pragma once
// One running instance per user. The running instance listens on a local
// socket named after the window class and title, reachable only by the same
// user; a second start hands its arguments over and ends.

#include <QObject>
#include <QPointer>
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

    // Sends `arguments` to a running instance. True when one took them: the
    // caller then ends with exit code 0. `timeoutMs` bounds each step.
    static bool handOffToRunningInstance(const QString &serverName, const QStringList &arguments,
                                         int timeoutMs = 2000);

    // Starts answering later starts. False when another live instance holds the name.
    bool listen(const QString &serverName);
    void close();
    bool isListening() const;

    // Upper bound of one hand-off message.
    static constexpr qsizetype kMaxMessageBytes = 64 * 1024;
    // A later start sends its message as soon as it is connected: whatever is
    // still connected this long after it was accepted is closed.
    static constexpr std::chrono::milliseconds kConnectionDeadline{3000};
    // Connections open at one time; any beyond are closed as they come.
    static constexpr int kMaxOpenConnections = 8;

    // Applies to connections accepted from then on.
    void setConnectionDeadlineForTesting(std::chrono::milliseconds deadline);

signals:
    // A later start's arguments, as text, intact and in order.
    void argumentsReceived(const QStringList &arguments);

private:
    void onNewConnection();
    void onReadyRead(QLocalSocket *socket);

    QLocalServer *m_server = nullptr;
    std::unique_ptr<QLockFile> m_lock;
    std::chrono::milliseconds m_connectionDeadline = kConnectionDeadline;
    int m_openConnections = 0;
};
