#pragma once
// Bookkeeping that keeps the session's stored tokens consistent when refreshes,
// sign-ins and logouts overlap.

#include <QObject>
#include <QSharedPointer>
#include <QtGlobal>

#include <QCoroTask>

class AsyncEvent;

// Told of every generation change, after it: what holds a connection made
// under the old session (the player-state socket) lets it go.
class SessionChanges : public QObject {
    Q_OBJECT
public:
    static SessionChanges &instance();

Q_SIGNALS:
    void generationChanged();
    // A refresh stored a new access token for the same session: what was
    // opened with the old one (the player-state socket) opens again with it.
    void accessTokenChanged();

private:
    SessionChanges() = default;
};

namespace SessionState {
// Changes whenever a session ends or a new one is stored; work started under
// an older generation must not write tokens.
quint64 generation();
void bumpGeneration();
// Tells SessionChanges that the session's access token was replaced.
void noteAccessTokenChanged();
bool isLoggingOut();
void setLoggingOut(bool loggingOut);

// Writes and clears of the credential store run one after another in the
// order they were asked for, so a clear never overtakes a newer write.
class StoreLock {
public:
    explicit StoreLock(QSharedPointer<AsyncEvent> released);
    StoreLock(StoreLock &&other) noexcept;
    StoreLock &operator=(StoreLock &&other) = delete;
    StoreLock(const StoreLock &) = delete;
    StoreLock &operator=(const StoreLock &) = delete;
    ~StoreLock();
    void release();

private:
    QSharedPointer<AsyncEvent> m_released;
};
QCoro::Task<StoreLock> lockStore();
} // namespace SessionState
