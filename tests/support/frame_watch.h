#pragma once
// Frames a window draws, against the ticks of the animation clock that
// drives every animation: a window that draws no frame while the clock
// ticks many times has stopped drawing.

#include <QObject>
#include <QQuickWindow>
#include <QVariantAnimation>

namespace testsupport {

class FrameWatch : public QObject {
public:
    explicit FrameWatch(QQuickWindow *window)
    {
        connect(window, &QQuickWindow::frameSwapped, this, [this] {
            ++frames;
            ticksSinceFrame = 0;
        });
        m_clock.setStartValue(0.0);
        m_clock.setEndValue(1.0);
        m_clock.setDuration(1000);
        m_clock.setLoopCount(-1);
        connect(&m_clock, &QVariantAnimation::valueChanged, this, [this] { ++ticksSinceFrame; });
        m_clock.start();
    }
    int frames = 0;
    int ticksSinceFrame = 0;

private:
    QVariantAnimation m_clock;
};

} // namespace testsupport
