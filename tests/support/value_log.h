#pragma once
// Every value a property takes, read from its change signal as it happens.
// A state that lasts only a few milliseconds (a "done" step between two
// animations) is easily missed by polling it with QTRY_*, all the more on a
// loaded machine; a test waits on the log instead:
//
//     ValueLog<Mode> modes(&state, &State::modeChanged, &State::mode);
//     ...
//     QTRY_VERIFY(modes.contains(Mode::Done));

#include <QList>
#include <QObject>

#include <functional>

template<typename T>
class ValueLog {
public:
    template<typename Object, typename Signal, typename Getter>
    ValueLog(Object *object, Signal changed, Getter read)
    {
        QObject::connect(object, changed, &m_context,
                         [this, object, read] { m_values.append(T(std::invoke(read, object))); });
    }
    ValueLog(const ValueLog &) = delete;
    ValueLog &operator=(const ValueLog &) = delete;

    const QList<T> &values() const { return m_values; }
    bool contains(const T &value) const { return m_values.contains(value); }
    // The values taken after the first `value`; empty when it never came.
    QList<T> after(const T &value) const
    {
        const qsizetype at = m_values.indexOf(value);
        return at < 0 ? QList<T>() : m_values.mid(at + 1);
    }
    void clear() { m_values.clear(); }

private:
    QObject m_context; // ends the connection with the log
    QList<T> m_values;
};
