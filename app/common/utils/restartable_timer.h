#pragma once
// A one-shot timer that a new start replaces: the debounce of typed input.
// The application uses the Qt timer; a test hands in one it moves on itself,
// so waits are asserted without waiting.

#include <functional>
#include <memory>

class RestartableTimer {
public:
    virtual ~RestartableTimer() = default;
    // Cancels a pending run and runs `fire` once after `ms` (0: on the next
    // turn of the event loop).
    virtual void start(int ms, std::function<void()> fire) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

    // A QTimer whose interval passes through UiTiming.
    static std::unique_ptr<RestartableTimer> makeQtTimer();
};
