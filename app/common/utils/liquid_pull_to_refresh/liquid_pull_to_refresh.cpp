/*
 * Runs a pull-to-refresh gesture as a state machine and computes the shapes drawn for it. Scroll
 * events reach handleScrollNotification: a start at the edge enters Drag, pulling moves m_position
 * until it arms, and letting go calls show. That snaps to the refresh position and runs the
 * action; finishRefresh or a cancelled pull leads to dismiss, which animates back to None. The
 * animation channels are the shared state: the sequences write them, and the static functions
 * ending in "For" turn a snapshot of their values into geometry.
 */
#include "common/utils/liquid_pull_to_refresh/liquid_pull_to_refresh.h"

#include "common/utils/animation_channel.h"
#include "common/utils/animation_curves.h"
#include "common/utils/ui_timing.h"

#include <QPointer>
#include <QTimer>

#include <cmath>

namespace {

using AnimationCurves::easeIn;
using AnimationCurves::easeOut;
using AnimationCurves::interval;

// The value of m_position where show lets the pull rest, and about where a drag arms. progressFor
// also uses it as a plain factor in the ring's start angle.
constexpr double kTwoThirds = 2.0 / 3.0;
// Durations that do not follow the spring duration.
constexpr int kProgressingPeriodMs = 1000;
constexpr int kCancelMs = 200;
constexpr int kDripMs = 60;

// Awaits the caller's action, then closes unless the view is gone or has
// moved on to another refresh in the meantime.
QCoro::Task<void> awaitRefresh(QPointer<LiquidPullToRefreshState> self,
                               LiquidPullToRefreshState::RefreshAction action, quint64 run,
                               std::function<bool(quint64)> stillCurrent)
{
    // The parameters are taken by value so that they live in the coroutine frame across the wait;
    // references to the caller's arguments could dangle.
    try {
        co_await action();
    } catch (...) {
        // A failed refresh still closes.
    }
    // The guarded pointer turns null if the object is destroyed during the wait. The run number is
    // needed besides the mode check in finishRefresh, since a late action from an earlier run
    // could otherwise close a newer refresh.
    if (self && stillCurrent(run))
        self->finishRefresh();
}

} // namespace

LiquidPullToRefreshState::LiquidPullToRefreshState(QObject *parent)
    : QObject(parent),
      m_spring(new AnimationChannel(0.0, this)),
      m_progressing(new AnimationChannel(0.0, this)),
      m_ringDisappear(new AnimationChannel(0.0, this)),
      m_showPeak(new AnimationChannel(0.0, this)),
      m_indicatorMoveWithPeak(new AnimationChannel(0.0, this)),
      m_indicatorTranslateInOut(new AnimationChannel(0.0, this)),
      m_radius(new AnimationChannel(0.0, this)),
      m_position(new AnimationChannel(0.0, this))
{
    for (AnimationChannel *c : {m_spring, m_progressing, m_ringDisappear, m_showPeak, m_indicatorMoveWithPeak,
                                m_indicatorTranslateInOut, m_radius, m_position}) {
        connect(c, &AnimationChannel::valueChanged, this, [this] {
            Q_EMIT animationChanged();
            Q_EMIT geometryChanged();
        });
    }
}

LiquidPullToRefreshState::~LiquidPullToRefreshState() = default;

QString LiquidPullToRefreshState::modeText(Mode mode)
{
    const char *name = nullptr;
    switch (mode) {
    case Mode::None: return QString();
    case Mode::Drag: name = "drag"; break;
    case Mode::Armed: name = "armed"; break;
    case Mode::Snap: name = "snap"; break;
    case Mode::Refresh: name = "refresh"; break;
    case Mode::Done: name = "done"; break;
    case Mode::Canceled: name = "canceled"; break;
    }
    return QStringLiteral("_LiquidPullToRefreshMode.") + QLatin1String(name);
}

void LiquidPullToRefreshState::setHeight(double h)
{
    // Compares height() before and after rather than the raw field, so a value that leaves the
    // result unchanged raises no signal.
    const double before = height();
    m_height = h;
    if (height() != before) {
        Q_EMIT heightChanged();
        Q_EMIT animationChanged();
        Q_EMIT geometryChanged();
    }
}

void LiquidPullToRefreshState::setSpringDurationMs(int ms)
{
    if (ms == m_springDurationMs)
        return;
    m_springDurationMs = ms;
    Q_EMIT timingChanged();
}

void LiquidPullToRefreshState::setSpeedFactor(double f)
{
    if (f == m_speedFactor)
        return;
    m_speedFactor = f;
    Q_EMIT timingChanged();
}

void LiquidPullToRefreshState::setBorderWidth(double w)
{
    if (w == m_borderWidth)
        return;
    m_borderWidth = w;
    Q_EMIT borderWidthChanged();
    Q_EMIT geometryChanged();
}

void LiquidPullToRefreshState::setAreaWidth(double w)
{
    if (w == m_areaWidth)
        return;
    m_areaWidth = w;
    Q_EMIT areaWidthChanged();
    Q_EMIT geometryChanged();
}

// A speed factor of 2 turns 300 ms into 150 before UiTiming::ms is applied. A factor of zero or
// below counts as 1, which also avoids dividing by zero.
int LiquidPullToRefreshState::scaledMs(int baseMs) const
{
    const double speed = m_speedFactor > 0 ? m_speedFactor : 1.0;
    return UiTiming::ms(int(std::lround(baseMs / speed)));
}

// A duration of zero or below falls back to 300 ms, still subject to the speed factor.
int LiquidPullToRefreshState::springMs() const
{
    return scaledMs(m_springDurationMs > 0 ? m_springDurationMs : 300);
}

void LiquidPullToRefreshState::setMode(Mode m)
{
    if (m == m_mode)
        return;
    // Stored before the signals, so a slot that reads the mode sees the new one.
    m_mode = m;
    Q_EMIT modeChanged();
    // The inner disc follows another animation while closing after a refresh.
    Q_EMIT animationChanged();
    Q_EMIT geometryChanged();
}

void LiquidPullToRefreshState::setDragOffset(std::optional<double> v)
{
    if (v == m_dragOffset)
        return;
    m_dragOffset = v;
    Q_EMIT dragOffsetChanged();
}

QVariant LiquidPullToRefreshState::indicatorAtTopValue() const
{
    // An invalid QVariant keeps "no side yet" apart from false, which stands for the bottom.
    return m_isIndicatorAtTop ? QVariant(*m_isIndicatorAtTop) : QVariant();
}

QVariant LiquidPullToRefreshState::dragOffsetValue() const
{
    return m_dragOffset ? QVariant(*m_dragOffset) : QVariant();
}

// --- scroll events -----------------------------------------------------------

namespace {
// True is the top and false the bottom. A horizontal axis has no side, which makes start refuse
// the gesture.
std::optional<bool> indicatorSideOf(LiquidPullToRefreshState::AxisDirection axis)
{
    using A = LiquidPullToRefreshState::AxisDirection;
    switch (axis) {
    case A::Down: return true;
    case A::Up: return false;
    case A::Left:
    case A::Right: return std::nullopt;
    }
    return std::nullopt;
}
} // namespace

void LiquidPullToRefreshState::handleScrollNotification(const ScrollNotification &n)
{
    using K = ScrollNotification::Kind;
    const bool pulling = m_mode == Mode::Drag || m_mode == Mode::Armed;

    // A negative extent counts as being at the edge. Requiring None keeps a new touch from
    // restarting a sequence that is still running or closing.
    if (n.kind == K::Start && qMax(0.0, n.extentBefore) == 0.0 && m_mode == Mode::None) {
        if (start(n.axisDirection)) {
            setMode(Mode::Drag);
            return;
        }
    }

    // An event for the other side cancels a pull in progress and is otherwise ignored. After a
    // gesture has closed the side is empty, so vertical events stop here until a new start is
    // accepted.
    if (indicatorSideOf(n.axisDirection) != m_isIndicatorAtTop) {
        if (pulling)
            dismiss(Mode::Canceled);
        return;
    }

    switch (n.kind) {
    case K::Update:
        if (pulling) {
            // Content before the edge means the list has scrolled away from it, so the pull is
            // given up.
            if (n.extentBefore > 0.0) {
                dismiss(Mode::Canceled);
            } else {
                // Pulling gives negative deltas: -10 raises the offset by 10.
                if (m_dragOffset)
                    setDragOffset(*m_dragOffset - n.scrollDelta);
                checkDragOffset(n.viewportDimension);
            }
        }
        // Movement without drag details means the finger has let go, so the refresh starts without
        // waiting for End. The mode is read afresh here because checkDragOffset may have armed it
        // in this same event.
        if (m_mode == Mode::Armed && !n.hasDragDetails)
            show();
        break;
    case K::Overscroll:
        if (pulling) {
            // Overscroll counts at half weight: -20 raises the offset by 10.
            if (m_dragOffset)
                setDragOffset(*m_dragOffset - n.overscroll / 2.0);
            checkDragOffset(n.viewportDimension);
        }
        break;
    case K::End:
        // Letting go refreshes when armed and cancels when not; in the other modes the running
        // sequence is left alone.
        if (m_mode == Mode::Armed)
            show();
        else if (m_mode == Mode::Drag)
            dismiss(Mode::Canceled);
        break;
    case K::Start:
        break;
    }
}

void LiquidPullToRefreshState::scrollStarted(AxisDirection axis, double extentBefore, double viewportDimension)
{
    // The four entry points fill the notification by position, scrollDelta before overscroll, and
    // leave what their kind does not carry at 0 or false. Both are doubles, so a swap would still
    // compile.
    handleScrollNotification({ScrollNotification::Kind::Start, axis, extentBefore, viewportDimension, 0, 0, false});
}

void LiquidPullToRefreshState::scrollUpdated(AxisDirection axis, double extentBefore, double viewportDimension,
                                             double scrollDelta, bool hasDragDetails)
{
    handleScrollNotification({ScrollNotification::Kind::Update, axis, extentBefore, viewportDimension, scrollDelta, 0,
                              hasDragDetails});
}

void LiquidPullToRefreshState::overscrolled(AxisDirection axis, double extentBefore, double viewportDimension,
                                            double overscroll)
{
    handleScrollNotification(
        {ScrollNotification::Kind::Overscroll, axis, extentBefore, viewportDimension, 0, overscroll, false});
}

void LiquidPullToRefreshState::scrollEnded(AxisDirection axis, double extentBefore, double viewportDimension)
{
    handleScrollNotification({ScrollNotification::Kind::End, axis, extentBefore, viewportDimension, 0, 0, false});
}

bool LiquidPullToRefreshState::start(AxisDirection axis)
{
    const std::optional<bool> side = indicatorSideOf(axis);
    // Stored even when it is empty, so a refused horizontal start leaves no side behind.
    m_isIndicatorAtTop = side;
    if (!side)
        return false;
    setDragOffset(0.0);
    m_position->setValue(0.0);
    m_spring->setValue(0.0);
    m_progressing->setValue(0.0);
    // Unlike the others, this channel and m_radius begin at 1: the ring starts out faded away, and
    // the disc has its full size when dismiss later switches to m_radius.
    m_ringDisappear->setValue(1.0);
    m_showPeak->setValue(0.0);
    m_indicatorMoveWithPeak->setValue(0.0);
    m_indicatorTranslateInOut->setValue(0.0);
    m_radius->setValue(1.0);
    return true;
}

int LiquidPullToRefreshState::valueColorAlpha(double position)
{
    const double t = interval(position, 0.0, kTwoThirds);
    return int(std::lround(255.0 * t));
}

void LiquidPullToRefreshState::checkDragOffset(double viewportExtent)
{
    // Written as a negation so that NaN is turned away along with zero and negative extents,
    // before the division.
    if (!(viewportExtent > 0.0))
        return;
    // A quarter of the viewport is a full pull: at a height of 600, an offset of 75 gives 0.5 and
    // 100 gives two thirds.
    double newValue = m_dragOffset.value_or(0.0) / (viewportExtent * 0.25);
    // Once armed, the position is held at two thirds or more, so pushing back a little does not
    // undo the arming.
    if (m_mode == Mode::Armed)
        newValue = qMax(newValue, kTwoThirds);
    m_position->setValue(qBound(0.0, newValue, 1.0));
    // The rounding in valueColorAlpha reaches 255 slightly early, so arming happens from a
    // position of about 0.6654.
    if (m_mode == Mode::Drag && valueColorAlpha(m_position->value()) == 255)
        setMode(Mode::Armed);
}

// --- the sequences -----------------------------------------------------------

void LiquidPullToRefreshState::show()
{
    // Leaving Armed first keeps later scroll events from moving m_position or calling show again.
    setMode(Mode::Snap);
    const int ms = springMs();
    m_position->animateTo(kTwoThirds, ms);
    m_showPeak->animateTo(1.0, ms);
    m_indicatorMoveWithPeak->animateTo(1.0, ms);
    m_indicatorTranslateInOut->animateTo(1.0, ms);
    m_ringDisappear->animateTo(0.0, ms);
    // The end of the spring drives the next step. At 0.5 waveClipperFor gets a bow of 1 - 2 × 0.5
    // = 0, a flat edge, and the elastic overshoot bends it upwards for a moment. The mode is
    // checked because a dismiss may have taken over during the snap, and then neither the ring nor
    // the action may start.
    m_spring->animateTo(0.5, ms, AnimationCurves::elasticOut(), [this] {
        if (m_mode != Mode::Snap)
            return;
        setMode(Mode::Refresh);
        m_progressing->repeat(scaledMs(kProgressingPeriodMs));
        runRefresh();
    });
}

void LiquidPullToRefreshState::runRefresh()
{
    // The new number makes an action still pending from an earlier run fail its comparison in
    // awaitRefresh.
    const quint64 run = ++m_refreshRun;
    // Without an action nothing here ends the refresh: whoever handles refreshRequested has to
    // call finishRefresh. With one, the signal is still emitted.
    if (m_onRefresh) {
        QPointer<LiquidPullToRefreshState> self(this);
        awaitRefresh(self, m_onRefresh, run, [self](quint64 r) { return self && self->m_refreshRun == r; });
    }
    Q_EMIT refreshRequested();
}

void LiquidPullToRefreshState::finishRefresh()
{
    // Calls in any other mode have no effect, so a late or repeated finish cannot disturb an idle
    // view or a new drag.
    if (m_mode == Mode::Refresh)
        dismiss(Mode::Done);
}

void LiquidPullToRefreshState::dismiss(Mode closing)
{
    // Shared last step of both ways of closing. It does nothing if the mode has changed meanwhile,
    // and it clears the offset and the side before None is announced.
    auto finish = [this, closing] {
        if (m_mode != closing)
            return;
        setDragOffset(std::nullopt);
        m_isIndicatorAtTop.reset();
        setMode(Mode::None);
    };
    // Yield once before closing, as the rules of the scroll events expect.
    QTimer::singleShot(0, this, [this, closing, finish] {
        // Until this runs, the mode and the channels keep their values, so a caller of dismiss
        // still sees the old mode on return. With `this` as the timer's context, the call is
        // dropped if the object is destroyed first.
        setMode(closing);
        if (closing == Mode::Done) {
            const int ms = springMs();
            m_progressing->stop();
            m_ringDisappear->animateTo(1.0, ms);
            m_indicatorMoveWithPeak->animateTo(0.0, ms);
            m_indicatorTranslateInOut->animateTo(0.0, ms);
            // The steps are chained by their callbacks. In waveClipperFor the peak has no height
            // from 1 down to 0.3; the jump to 0.175 brings part of it back, and the run to 0.1
            // lets it sink while the disc shrinks with m_radius. Only then does the position
            // return to 0 and finish run.
            m_showPeak->animateTo(0.3, ms, QEasingCurve::Linear, [this, finish] {
                m_radius->animateTo(0.0, scaledMs(kDripMs));
                m_showPeak->setValue(0.175);
                m_showPeak->animateTo(0.1, scaledMs(kDripMs), easeOut(), [this, finish] {
                    m_showPeak->setValue(0.0);
                    m_position->animateTo(0.0, springMs(), QEasingCurve::Linear, finish);
                });
            });
        } else {
            // A cancelled pull has no ring or peak to take back, so only the position moves.
            m_position->animateTo(0.0, scaledMs(kCancelMs), QEasingCurve::Linear, finish);
        }
    });
}

// --- what the view draws -----------------------------------------------------

double LiquidPullToRefreshState::position() const { return m_position->value(); }
double LiquidPullToRefreshState::spring() const { return m_spring->value(); }
double LiquidPullToRefreshState::progressing() const { return m_progressing->value(); }
double LiquidPullToRefreshState::ringDisappear() const { return m_ringDisappear->value(); }
double LiquidPullToRefreshState::showPeak() const { return m_showPeak->value(); }
double LiquidPullToRefreshState::indicatorMoveWithPeak() const { return m_indicatorMoveWithPeak->value(); }
double LiquidPullToRefreshState::indicatorTranslateInOut() const { return m_indicatorTranslateInOut->value(); }
double LiquidPullToRefreshState::radius() const { return m_radius->value(); }

LiquidPullToRefreshState::Values LiquidPullToRefreshState::values() const
{
    // Filled by position, so the order must follow the fields of Values; two swapped doubles would
    // still compile.
    return Values{position(), spring(), progressing(), ringDisappear(), showPeak(), indicatorMoveWithPeak(),
                  indicatorTranslateInOut(), radius()};
}

double LiquidPullToRefreshState::contentOffsetFor(const Values &v, double h)
{
    // In the refresh position (2/3) this is exactly one refresh area.
    return v.position * h * 1.5;
}

// The factors multiply to 1.5, the same as in contentOffsetFor, so the wave is as tall as the
// content is shifted.
double LiquidPullToRefreshState::waveHeightFor(const Values &v, double h)
{
    // The wave's value runs 0 → 0.75 with the position; twice that in heights.
    return v.position * 0.75 * h * 2.0;
}

CurveHillClipper LiquidPullToRefreshState::waveClipperFor(const Values &v, double h)
{
    // Runs from 1 at spring 0, the full bow, to 0 at spring 0.5, a flat edge.
    const double springValue = 1.0 - 2.0 * v.spring;
    const double peakUp = interval(v.showPeak, 0.1, 0.2, easeOut());
    const double peakDown = 1.0 - interval(v.showPeak, 0.2, 0.3, easeIn());
    CurveHillClipper c;
    c.centreHeight = h;
    c.curveHeight = h / 2.0 * springValue;
    // peakUp applies while showPeak goes from 0.1 to 0.2, and peakDown takes over once it is
    // exactly 1. With h 100 the peak is 30 high at 0.2 and back to 0 at 0.3.
    c.peakHeight = h * 3.0 / 10.0 * (peakUp != 1.0 ? peakUp : peakDown);
    c.peakWidth = (peakUp != 0.0 && peakDown != 0.0) ? h * 35.0 / 100.0 : 0.0;
    return c;
}

QString LiquidPullToRefreshState::wavePath() const
{
    return toSvgPath(waveClipper().outline(QSizeF(m_areaWidth, waveHeight())));
}

CircularProgress LiquidPullToRefreshState::progressFor(const Values &v, Mode mode, double h, double ringWidth)
{
    const double indicatorRadiusWithPeak = interval(v.indicatorMoveWithPeak, 0.1, 0.2, easeOut());
    const double radiusValue = interval(v.radius, 0.0, 1.0, easeIn());
    // The ring grows by a quarter while it fades, both within the first fifth of ringDisappear.
    const double ringRadiusValue = 1.0 + 0.25 * interval(v.ringDisappear, 0.0, 0.2, easeOut());

    CircularProgress c;
    // While closing, indicatorMoveWithPeak runs back to 0 and would shrink the disc too soon, so
    // Done follows the radius channel, which stays at 1 until the drip.
    c.innerRadius = h * 15.0 / 100.0 * (mode == Mode::Done ? radiusValue : indicatorRadiusWithPeak);
    // The arc grows from a quarter turn to 5/6 of a turn at mid-cycle and shrinks back.
    c.percent = 0.25 + (5.0 / 6.0 - 0.25) * ProgressRingCurve::transform(v.progressing);
    c.ringOpacity = 1.0 - interval(v.ringDisappear, 0.0, 0.2, easeIn());
    // An invisible ring gets radius 0, so that side() depends on the disc alone.
    c.ringRadius = c.ringOpacity == 0.0 ? 0.0 : h * 2.0 / 10.0 * ringRadiusValue;
    c.ringWidth = ringWidth;
    // Stays at -120 degrees for the first half of the cycle, then advances to 90 degrees while the
    // arc shrinks.
    c.startAngle = (-kTwoThirds + (0.5 + kTwoThirds) * interval(v.progressing, 0.5, 1.0)) * M_PI;
    return c;
}

double LiquidPullToRefreshState::indicatorTopFor(const Values &v, Mode mode, double h, double ringWidth)
{
    const double translateWithPeak = interval(v.indicatorMoveWithPeak, 0.1, 0.2, easeOut());
    const double translate = interval(v.indicatorTranslateInOut, 0.2, 0.6, easeOut());
    // 1 is the bottom edge of the area, 0 its middle.
    const double alignY = 1.0 - 0.36 * translateWithPeak - 0.64 * translate;
    // The room left over in the area. With h 100 and a side of 40 it is 60, and the top goes from
    // 60 at the bottom edge through 49.2 after the first move to 30, the middle.
    const double free = h - progressFor(v, mode, h, ringWidth).side();
    return free / 2.0 * (1.0 + alignY);
}

// Together with the 210 degrees that progressFor adds to the start angle, this makes a full turn,
// so the repeating cycle joins without a jump.
double LiquidPullToRefreshState::indicatorRotationFor(const Values &v)
{
    // 5π/6 per progressing cycle.
    return v.progressing * 150.0;
}

QString LiquidPullToRefreshState::ringPath() const
{
    const CircularProgress c = progress();
    // The canvas is the ring's own square, from which RingPainter takes its margin; a hidden ring
    // has side 0 and gives an empty path.
    const double side = 2.0 * c.ringRadius;
    return c.painter().svgPath(QSizeF(side, side));
}
