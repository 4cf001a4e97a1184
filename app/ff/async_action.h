#pragma once
// Runs an action given by a view that may finish later: a function that returns
// a promise settles with it, one that returns a task of a C++ model (a
// QCoro::QmlTask) when that completes, and any other function at once.

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>

class AsyncAction {
public:
    // ok is false when the action threw or its promise was rejected.
    using Settled = std::function<void(bool ok)>;

    // Calls `action` without arguments; `settled` runs exactly once, possibly
    // before run() returns. A missing action counts as done. Failures are not
    // reported further: the action's own code tells the user. `context` is an
    // object of the engine that made `action`.
    static void run(QObject *context, const QJSValue &action, Settled settled);
};

// Receives the outcome of one pending action from the script side.
class AsyncActionRelay : public QObject {
    Q_OBJECT
public:
    explicit AsyncActionRelay(AsyncAction::Settled settled) : m_settled(std::move(settled)) {}
    Q_INVOKABLE void resolve(const QJSValue &value);
    Q_INVOKABLE void reject(const QJSValue &reason);
    void finish(bool ok);

private:
    AsyncAction::Settled m_settled;
    bool m_done = false;
};

// For views: runs one action at a time and tells when it has finished.
class AsyncActionRunner : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)

public:
    explicit AsyncActionRunner(QObject *parent = nullptr) : QObject(parent) {}
    bool running() const { return m_running; }
    // Starts `action` (see AsyncAction::run); `finished` follows when it is done.
    Q_INVOKABLE void run(const QJSValue &action);

Q_SIGNALS:
    void runningChanged();
    void finished(bool ok);

private:
    bool m_running = false;
    quint64 m_run = 0;
};
