/*
 * Works out how each branch page is placed, faded and enabled while the shell moves from one
 * branch to another. setCurrentIndex() notes the page being left and the direction, then
 * nextAnimation() runs m_controller from 0 to 1. Each step emits layersChanged(), on which the
 * view reads layers() again, and layerAt() computes each layer from the controller's value alone.
 */
#include "components/shared/nav/animated_branch_container_state.h"

#include "common/constants/global_constants.h"
#include "ff/window_metrics.h"
#include "common/utils/animation_curves.h"
#include "ff/frame_scheduler.h"
#include "common/utils/ui_timing.h"

#include <QPointF>
#include <QPointer>
#include <QTimer>

namespace {
const QEasingCurve &easeInOut()
{
    // Built once and shared, since layerAt() needs it for every layer on every step. The segment
    // ends at (1, 1), as an easing curve must; by symmetry, progress 0.5 gives 0.5.
    static const QEasingCurve c = [] {
        QEasingCurve curve(QEasingCurve::BezierSpline);
        curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
        return curve;
    }();
    return c;
}
} // namespace

AnimatedStatefulShellBranchContainerState::AnimatedStatefulShellBranchContainerState(QObject *parent)
    : QObject(parent), m_skipAnimation(GlobalConstants::isLargeScreen())
{
    connect(&m_controller, &AnimationChannel::valueChanged, this, &AnimatedStatefulShellBranchContainerState::layersChanged);
    // The first branch enters too, once the view has set its index.
    QTimer::singleShot(0, this, [this] {
        // If setCurrentIndex() has already started the animation by then, a second start isn't
        // needed.
        if (!m_started)
            nextAnimation();
    });
}

int AnimatedStatefulShellBranchContainerState::durationMs() const
{
    return m_skipAnimation ? 0 : UiTiming::ms(kTransitionMs);
}

void AnimatedStatefulShellBranchContainerState::setCurrentIndex(int index)
{
    if (index == m_currentIndex)
        return;
    const int old = m_currentIndex;
    m_currentIndex = index;
    // Before the first start no page is being left, so none is noted. Later the controller goes
    // back to 0 before the signals, or views would read the new page as already in place.
    if (m_started) {
        m_previousIndex = old;
        m_movingForward = old < index;
        m_controller.setValue(0.0);
    }
    Q_EMIT currentIndexChanged();
    Q_EMIT layersChanged();
    nextAnimation();
}

void AnimatedStatefulShellBranchContainerState::setBranchCount(int count)
{
    if (count == m_branchCount || count < 0)
        return;
    m_branchCount = count;
    Q_EMIT layersChanged();
}

void AnimatedStatefulShellBranchContainerState::nextAnimation()
{
    m_started = true;
    // Linear, because layerAt() applies its own curves to the value. At the end the page left is
    // forgotten, which hides it; a negative index means there was none, as on first entry.
    m_controller.animateTo(1.0, durationMs(), QEasingCurve::Linear, [this] {
        if (m_previousIndex < 0)
            return;
        m_previousIndex = -1;
        Q_EMIT layersChanged();
    });
}

AnimatedStatefulShellBranchContainerState::Layer AnimatedStatefulShellBranchContainerState::layerAt(int index) const
{
    const double t = m_controller.value();
    const bool current = index == m_currentIndex;
    Layer layer;
    // Going from 1 to 3 at t = 0.5, c is 0.5: page 3 sits at 0.5 and page 1 at -0.5, ending at 0
    // and -1. Going back, the signs swap.
    if (!m_skipAnimation) {
        const double c = easeInOut().valueForProgress(t);
        if (current)
            layer.slideX = m_movingForward ? 1.0 - c : -(1.0 - c);
        else
            layer.slideX = m_movingForward ? -c : c;
    }
    layer.fade = current ? AnimationCurves::easeIn().valueForProgress(t) : 1.0 - easeInOut().valueForProgress(t);
    // Every other layer gets a slide and fade too, but only the current page and the one being
    // left are shown.
    layer.shown = current || index == m_previousIndex;
    layer.acceptsInput = current || transitionRunning();
    layer.tickersEnabled = current || transitionRunning();
    return layer;
}

QList<BranchLayer> AnimatedStatefulShellBranchContainerState::layers() const
{
    QList<BranchLayer> list;
    list.reserve(m_branchCount);
    for (int i = 0; i < m_branchCount; ++i)
        list.append(layerAt(i));
    return list;
}

void AnimatedStatefulShellBranchContainerState::reportBranchSize(double width, double height)
{
    // Put off until the frame is done, so the new size doesn't change metrics in the middle of it.
    // Only the two numbers are captured, so this object need not outlive the call.
    FrameScheduler::afterFrame([width, height] {
        WindowMetrics::instance().setPageContainerWidth(width);
        WindowMetrics::instance().setPageContainerHeight(height);
    });
}
