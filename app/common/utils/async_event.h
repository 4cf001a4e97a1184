#pragma once
// A one-shot event that any number of coroutines can await: the shared end of
// a single operation that several callers join instead of starting their own.

#include <QObject>
#include <QSharedPointer>

#include <QCoroSignal>
#include <QCoroTask>

#include <optional>

class AsyncEvent : public QObject {
    Q_OBJECT
public:
    bool isSet() const { return m_set; }
    void set()
    {
        if (m_set)
            return;
        m_set = true;
        Q_EMIT done();
    }
    // Completes once the event is set (at once when it already is).
    static QCoro::Task<void> wait(QSharedPointer<AsyncEvent> event)
    {
        if (!event->m_set)
            co_await qCoro(event.get(), &AsyncEvent::done);
    }

Q_SIGNALS:
    void done();

private:
    bool m_set = false;
};

// An operation whose result several awaiting callers share.
template<typename T>
struct SharedResult {
    QSharedPointer<AsyncEvent> finished = QSharedPointer<AsyncEvent>::create();
    std::optional<T> value;
};
