/*
 * Scrolls a text that is too wide for its viewport in a loop: wait, move by one copy, jump back,
 * wait, repeat. start() sets it going, and animationHandler() runs each cycle as a chain of timers
 * around one animation. Once started, a new text or a change of visibility goes through
 * stopLoop(), whose generation number tells pending timers that they are out of date. The view
 * places the row by offset() and rowWidth(), so the setters that affect them announce both.
 */
#include "common/utils/marquee/widget_marquee.h"

#include "common/utils/animation_channel.h"
#include "ff/frame_scheduler.h"
#include "common/utils/ui_timing.h"

#include <QTimer>

MarqueeState::MarqueeState(QObject *parent)
    : QObject(parent), m_animation(new AnimationChannel(0.0, this))
{
    connect(m_animation, &AnimationChannel::valueChanged, this, &MarqueeState::offsetChanged);
}

MarqueeState::~MarqueeState() = default;

void MarqueeState::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT textChanged();
    if (!m_started)
        return;
    stopLoop();
    scheduleHandler();
}

void MarqueeState::setGap(double gap)
{
    if (gap == m_gap)
        return;
    m_gap = gap;
    Q_EMIT gapChanged();
    Q_EMIT rowWidthChanged();
    Q_EMIT offsetChanged();
}

void MarqueeState::setContentWidth(double w)
{
    if (w == m_contentWidth)
        return;
    m_contentWidth = w;
    Q_EMIT contentWidthChanged();
    Q_EMIT rowWidthChanged();
    Q_EMIT offsetChanged();
}

void MarqueeState::setViewportWidth(double w)
{
    if (w == m_viewportWidth)
        return;
    m_viewportWidth = w;
    Q_EMIT viewportWidthChanged();
}

// Each delay and duration is read as its step begins, so a new value counts from the next such
// step and leaves a running timer alone.
void MarqueeState::setStartDelayMs(int ms)
{
    if (ms == m_startDelayMs)
        return;
    m_startDelayMs = ms;
    Q_EMIT timingChanged();
}

void MarqueeState::setScrollDurationMs(int ms)
{
    if (ms == m_scrollDurationMs)
        return;
    m_scrollDurationMs = ms;
    Q_EMIT timingChanged();
}

void MarqueeState::setRestartDelayMs(int ms)
{
    if (ms == m_restartDelayMs)
        return;
    m_restartDelayMs = ms;
    Q_EMIT timingChanged();
}

void MarqueeState::stopLoop()
{
    // Steps already scheduled belong to the old generation and do nothing.
    ++m_generation;
    m_animation->reset();
    setScrolling(false);
    setPhase(Phase::Idle);
}

void MarqueeState::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    Q_EMIT shownChanged();
    if (!m_started)
        return;
    // A shown marquee measures and starts anew.
    stopLoop();
    if (m_shown)
        scheduleHandler();
}

double MarqueeState::progress() const
{
    return m_animation->value();
}

double MarqueeState::rowWidth() const
{
    // With content 200 and gap 20 the row is 200 wide at rest and 2 * 220 = 440 while scrolling.
    // offset() then goes from 0 to -220, where the second copy stands exactly where the first one
    // began.
    return m_isScrolling ? 2.0 * (m_contentWidth + m_gap) : m_contentWidth;
}

double MarqueeState::offset() const
{
    // Half the row is one copy and its gap, so the jump back cannot be seen.
    return -progress() * rowWidth() / 2.0;
}

double MarqueeState::maxScrollExtent() const
{
    return qMax(0.0, rowWidth() - m_viewportWidth);
}

void MarqueeState::setScrolling(bool on)
{
    if (on == m_isScrolling)
        return;
    m_isScrolling = on;
    Q_EMIT isScrollingChanged();
    Q_EMIT rowWidthChanged();
    Q_EMIT offsetChanged();
}

void MarqueeState::setPhase(Phase p)
{
    if (p == m_phase)
        return;
    m_phase = p;
    Q_EMIT phaseChanged();
}

void MarqueeState::start()
{
    if (m_started)
        return;
    m_started = true;
    scheduleHandler();
}

void MarqueeState::scheduleHandler()
{
    // Captured now, so that a stopLoop() before the callback runs makes it void. Waiting for the
    // frame gives the view a chance to report the width of a new text first.
    const quint64 generation = m_generation;
    FrameScheduler::afterFrame([this, generation] { animationHandler(generation); }, this);
}

void MarqueeState::animationHandler(quint64 generation)
{
    // Content 200 in a viewport of 150 overflows by 50 and scrolls; content 120 gives 0, and an
    // idle marquee stays idle until setText() or setShown() schedules another look.
    if (generation != m_generation || !m_shown || maxScrollExtent() <= 0.0)
        return;
    setScrolling(true);
    setPhase(Phase::StartDelay);
    QTimer::singleShot(UiTiming::ms(m_startDelayMs), Qt::PreciseTimer, this, [this, generation] {
        if (generation != m_generation || !m_isScrolling)
            return;
        setPhase(Phase::Scrolling);
        m_animation->forward(UiTiming::ms(m_scrollDurationMs), [this, generation] {
            m_animation->reset();
            setPhase(Phase::RestartDelay);
            QTimer::singleShot(UiTiming::ms(m_restartDelayMs), Qt::PreciseTimer, this, [this, generation] {
                if (generation != m_generation || !m_isScrolling)
                    return;
                // The new cycle opens with the start delay again, so between two passes the text
                // rests for the restart delay plus the start delay.
                animationHandler(generation);
            });
        });
    });
}
