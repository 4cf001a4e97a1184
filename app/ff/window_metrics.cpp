/*
 * Holds the process-wide window values and tells the views when they change. Each setter compares,
 * stores and then notifies, so a listener reads the new value. Size and orientation hand their
 * signal to the frame scheduler, while the others emit directly within the call.
 */
#include "ff/window_metrics.h"

#include "ff/frame_scheduler.h"

#include <QJSEngine>

WindowMetrics &WindowMetrics::instance()
{
    // Lives until the process ends, like every process-wide notifier.
    static WindowMetrics *s = new WindowMetrics;
    return *s;
}

WindowMetrics *WindowMetrics::create(QQmlEngine *, QJSEngine *)
{
    WindowMetrics *s = &instance();
    // Without this the QML engine would own the object and delete it on shutdown, though C++ code
    // shares the same instance.
    QJSEngine::setObjectOwnership(s, QJSEngine::CppOwnership);
    return s;
}

void WindowMetrics::setWindowSize(const QSizeF &value)
{
    // QSizeF compares with a small tolerance, so a tiny rounding difference causes no new layout.
    if (m_windowSize == value)
        return;
    m_windowSize = value;
    FrameScheduler::noticeAfterFrame(this, m_windowSizeNoticePending, &WindowMetrics::windowSizeChanged);
}

void WindowMetrics::setDeviceOrientation(WindowMetrics::DeviceOrientation value)
{
    if (m_deviceOrientation == value)
        return;
    m_deviceOrientation = value;
    // Has its own pending flag, so a waiting size notice does not swallow this one.
    FrameScheduler::noticeAfterFrame(this, m_orientationNoticePending, &WindowMetrics::deviceOrientationChanged);
}

namespace {
// Plain equality: a NaN on either side never equals, so it counts as a change.
bool sameDouble(double a, double b) { return a == b; }
} // namespace

void WindowMetrics::setPageContainerWidth(double value)
{
    if (sameDouble(m_pageContainerWidth, value))
        return;
    m_pageContainerWidth = value;
    Q_EMIT pageContainerWidthChanged();
}

void WindowMetrics::setPageContainerHeight(double value)
{
    if (sameDouble(m_pageContainerHeight, value))
        return;
    m_pageContainerHeight = value;
    Q_EMIT pageContainerHeightChanged();
}

void WindowMetrics::setDesktopBottomPlayerHeight(double value)
{
    if (sameDouble(m_desktopBottomPlayerHeight, value))
        return;
    m_desktopBottomPlayerHeight = value;
    Q_EMIT desktopBottomPlayerHeightChanged();
}

// The value starts as true, so a first call with true sends nothing.
void WindowMetrics::setShowMobileBottomNavigationBar(bool value)
{
    if (m_showMobileBottomNavigationBar == value)
        return;
    m_showMobileBottomNavigationBar = value;
    Q_EMIT showMobileBottomNavigationBarChanged();
}
