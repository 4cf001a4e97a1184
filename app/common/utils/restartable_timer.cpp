#include "common/utils/restartable_timer.h"

#include "common/utils/ui_timing.h"

#include <QTimer>

namespace {

class QtRestartableTimer final : public RestartableTimer {
public:
    QtRestartableTimer()
    {
        m_timer.setSingleShot(true);
        // A coarse timer may fire up to 5 % early: a debounce must never end
        // before its full wait.
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // The callback may start the timer again.
            std::function<void()> fire = std::move(m_fire);
            m_fire = {};
            if (fire)
                fire();
        });
    }
    void start(int ms, std::function<void()> fire) override
    {
        m_timer.stop();
        m_fire = std::move(fire);
        m_timer.start(ms > 0 ? UiTiming::ms(ms) : 0);
    }
    void stop() override
    {
        m_timer.stop();
        m_fire = {};
    }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_fire;
};

} // namespace

std::unique_ptr<RestartableTimer> RestartableTimer::makeQtTimer() { return std::make_unique<QtRestartableTimer>(); }
