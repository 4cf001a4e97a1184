#pragma once
// Once the user has stopped moving between pages for a moment, the memory
// the closed pages held goes back to the system: the engine drops the
// compiled components no view uses any more and collects its script
// garbage, and the allocator returns its free pages. Done after the
// navigation has settled, never during it, so no page transition pays for it.

#include <QObject>
#include <QPointer>
#include <QTimer>

class AppRouter;
class QQmlEngine;

class IdleMemoryRelease : public QObject {
    Q_OBJECT

public:
    IdleMemoryRelease(QQmlEngine *engine, AppRouter *router, QObject *parent = nullptr);
    ~IdleMemoryRelease() override;

    // Starts (or restarts) the wait after a change of pages.
    void schedule();
    bool isScheduled() const { return m_timer.isActive(); }
    // Runs the release at once.
    void releaseNow();
    // Releases run in this process so far, by every instance.
    static int releasesRun();
    // The instance made last (the program has one); null when none lives.
    static IdleMemoryRelease *current();

Q_SIGNALS:
    // After each release; `returnedToSystem` tells whether the allocator gave
    // pages back.
    void released(bool returnedToSystem);

private:
    QPointer<QQmlEngine> m_engine;
    QTimer m_timer;
};
