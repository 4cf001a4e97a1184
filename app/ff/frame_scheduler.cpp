/*
 * Queues callbacks and runs them in batches, started by a window's frameSwapped or, with no
 * visible window, by a zero timer.
 */
#include "ff/frame_scheduler.h"

#include <QQuickWindow>
#include <QTimer>

FrameScheduler &FrameScheduler::instance()
{
    static FrameScheduler *s = new FrameScheduler;
    return *s;
}

void FrameScheduler::afterFrame(std::function<void()> fn, QObject *guard)
{
    FrameScheduler &s = instance();
    s.m_pending.push_back(Item{std::move(fn), guard, guard != nullptr});
    s.schedule();
}

void FrameScheduler::flush()
{
    FrameScheduler &s = instance();
    // Bounded: work that keeps queueing itself cannot spin forever.
    for (int round = 0; round < 100 && !s.m_pending.empty(); ++round)
        s.runPending();
}

void FrameScheduler::attachWindow(QQuickWindow *window)
{
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    m_window = window;
    if (m_window) {
        connect(m_window, &QQuickWindow::frameSwapped, this, [this] {
            // The connection is queued, so callbacks run from the event loop and not inside the
            // swap.
            if (!m_pending.empty())
                runPending();
        }, Qt::QueuedConnection);
    }
}

void FrameScheduler::schedule()
{
    if (m_window && m_window->isVisible()) {
        // An idle window draws nothing by itself; without this request the queue could wait
        // indefinitely.
        m_window->update();
        return;
    }
    if (m_scheduled)
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_scheduled = false;
        runPending();
    });
}

void FrameScheduler::runPending()
{
    std::vector<Item> items;
    // Callbacks may queue more work; swapping first keeps that out of the loop and leaves it for
    // the next batch.
    items.swap(m_pending);
    for (Item &item : items) {
        if (item.guarded && !item.guard)
            continue;
        item.fn();
    }
}
