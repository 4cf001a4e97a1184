#pragma once
// A counting semaphore for coroutines on one thread: at most `permits` holders
// at once, the others waiting in the order they asked.

#include "common/utils/async_event.h"

#include <QList>
#include <QSharedPointer>

#include <QCoroTask>

class AsyncSemaphore {
public:
    explicit AsyncSemaphore(int permits) : m_available(permits) {}

    // Gives the permit back when it goes out of scope.
    class Permit {
    public:
        Permit() = default;
        explicit Permit(AsyncSemaphore *owner) : m_owner(owner) {}
        Permit(Permit &&other) noexcept : m_owner(other.m_owner) { other.m_owner = nullptr; }
        Permit &operator=(Permit &&other) noexcept
        {
            if (this != &other) {
                release();
                m_owner = other.m_owner;
                other.m_owner = nullptr;
            }
            return *this;
        }
        Permit(const Permit &) = delete;
        Permit &operator=(const Permit &) = delete;
        ~Permit() { release(); }
        void release()
        {
            if (m_owner)
                m_owner->release();
            m_owner = nullptr;
        }

    private:
        AsyncSemaphore *m_owner = nullptr;
    };

    QCoro::Task<Permit> acquire()
    {
        if (m_available > 0) {
            --m_available;
        } else {
            auto turn = QSharedPointer<AsyncEvent>::create();
            m_waiting.append(turn);
            // The releasing holder hands its permit over directly.
            co_await AsyncEvent::wait(turn);
        }
        ++m_held;
        co_return Permit(this);
    }

    int held() const { return m_held; }
    int waiting() const { return int(m_waiting.size()); }

private:
    void release()
    {
        --m_held;
        if (!m_waiting.isEmpty())
            m_waiting.takeFirst()->set();
        else
            ++m_available;
    }

    int m_available;
    int m_held = 0;
    QList<QSharedPointer<AsyncEvent>> m_waiting;
};
