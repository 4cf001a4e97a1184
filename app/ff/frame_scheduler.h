#pragma once
// "After the current frame": work queued here runs once the window has drawn
// its next frame, or on the next event-loop turn when no window is attached
// (tests flush it explicitly with flush()).

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class QQuickWindow;

class FrameScheduler : public QObject {
    Q_OBJECT
public:
    static FrameScheduler &instance();

    // Runs `fn` after the current frame. A `guard` that is gone by then skips it.
    static void afterFrame(std::function<void()> fn, QObject *guard = nullptr);
    // One notice per change flag and frame: `signal` of `owner` after the
    // current frame, once however often it is asked for within the frame.
    // `pending` is the owner's flag for that signal.
    template<typename Owner>
    static void noticeAfterFrame(Owner *owner, bool &pending, void (Owner::*signal)())
    {
        if (pending)
            return;
        pending = true;
        afterFrame(
            [owner, &pending, signal] {
                pending = false;
                Q_EMIT(owner->*signal)();
            },
            owner);
    }
    // Runs everything queued so far (and what that queues in turn), now.
    static void flush();
    // Ties the queue to a window's frames; without one, the next event-loop turn.
    void attachWindow(QQuickWindow *window);
    int pendingCount() const { return int(m_pending.size()); }

private:
    FrameScheduler() = default;
    void schedule();
    void runPending();

    struct Item {
        std::function<void()> fn;
        QPointer<QObject> guard;
        bool guarded = false;
    };
    std::vector<Item> m_pending;
    QPointer<QQuickWindow> m_window;
    bool m_scheduled = false;
};
