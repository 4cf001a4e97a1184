#pragma once
// What the program hands its error listeners while this object lives: one
// "kind entry" line each, as text, gathered from any thread.

#include "common/firebase/error_log.h"

#include <QByteArray>
#include <QMutex>
#include <QMutexLocker>

#include <memory>

class ErrorCapture {
public:
    ErrorCapture()
        : m_state(std::make_shared<State>())
    {
        m_id = ErrorLog::addListener([state = m_state](const QString &kind, const QString &entry) {
            QMutexLocker lock(&state->mutex);
            state->text += (kind + QLatin1Char(' ') + entry + QLatin1Char('\n')).toUtf8();
        });
    }
    ~ErrorCapture() { ErrorLog::removeListener(m_id); }
    ErrorCapture(const ErrorCapture &) = delete;
    ErrorCapture &operator=(const ErrorCapture &) = delete;

    QByteArray text() const
    {
        QMutexLocker lock(&m_state->mutex);
        return m_state->text;
    }
    // What came since the last call.
    QByteArray takeNew()
    {
        QMutexLocker lock(&m_state->mutex);
        const QByteArray added = m_state->text.mid(m_taken);
        m_taken = m_state->text.size();
        return added;
    }
    void clear()
    {
        QMutexLocker lock(&m_state->mutex);
        m_state->text.clear();
        m_taken = 0;
    }

private:
    struct State {
        QMutex mutex;
        QByteArray text;
    };
    std::shared_ptr<State> m_state;
    qsizetype m_taken = 0;
    int m_id = 0;
};
