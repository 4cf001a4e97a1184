/*
 * Queues users of the credential store: each lockStore() call puts its own event at the tail and
 * waits for the one before it, which that holder's StoreLock sets on release. Beside it, an atomic
 * counter marks session changes, and its listeners are signalled once it has moved.
 */
#include "common/services/session_state.h"

#include "common/utils/async_event.h"

#include <atomic>

SessionChanges &SessionChanges::instance()
{
    static SessionChanges *changes = new SessionChanges;
    return *changes;
}

namespace SessionState {
namespace {
// Read by the profile-music workers off the UI thread too.
std::atomic<quint64> s_generation{0};
bool s_loggingOut = false;
QSharedPointer<AsyncEvent> s_storeTail;
} // namespace

quint64 generation() { return s_generation.load(); }
void bumpGeneration()
{
    ++s_generation;
    Q_EMIT SessionChanges::instance().generationChanged();
}
void noteAccessTokenChanged()
{
    Q_EMIT SessionChanges::instance().accessTokenChanged();
}
bool isLoggingOut() { return s_loggingOut; }
void setLoggingOut(bool loggingOut) { s_loggingOut = loggingOut; }

StoreLock::StoreLock(QSharedPointer<AsyncEvent> released) : m_released(std::move(released)) {}

StoreLock::StoreLock(StoreLock &&other) noexcept : m_released(std::move(other.m_released)) {}

StoreLock::~StoreLock() { release(); }

void StoreLock::release()
{
    if (m_released) {
        // Emptying the member before set() turns a second release(), such as the destructor's
        // after an explicit one, into a no-op.
        const QSharedPointer<AsyncEvent> released = std::move(m_released);
        m_released.reset();
        released->set();
    }
}

QCoro::Task<StoreLock> lockStore()
{
    const QSharedPointer<AsyncEvent> previous = s_storeTail;
    auto mine = QSharedPointer<AsyncEvent>::create();
    // The tail changes before any suspension, so a third caller waits for the second, not the
    // first.
    s_storeTail = mine;
    if (previous)
        co_await AsyncEvent::wait(previous);
    co_return StoreLock(mine);
}
} // namespace SessionState
