/*
 * Drives one value between 0 and 1, either by a direct jump or through a QVariantAnimation whose
 * steps go through update(), which signals actual changes. Each new command first drops the
 * previous run and raises a run counter; completions remember the counter they started with, so a
 * late one can tell it has been superseded.
 */
#include "common/utils/animation_channel.h"

#include <QTimer>
#include <QVariantAnimation>

#include <cmath>

AnimationChannel::AnimationChannel(double initial, QObject *parent)
    : QObject(parent), m_value(qBound(0.0, initial, 1.0))
{
}

bool AnimationChannel::isAnimating() const
{
    return m_animation && m_animation->state() == QAbstractAnimation::Running;
}

void AnimationChannel::update(double v)
{
    if (v == m_value)
        return;
    m_value = v;
    Q_EMIT valueChanged(m_value);
}

void AnimationChannel::dropAnimation()
{
    // Raised even when nothing is animating, because a zero-duration animateTo() has only a queued
    // completion to cancel.
    ++m_run;
    if (!m_animation)
        return;
    QVariantAnimation *a = std::exchange(m_animation, nullptr);
    a->disconnect(this);
    a->stop();
    // Deferred, since the call may come from a handler of this animation's own signal.
    a->deleteLater();
}

void AnimationChannel::stop()
{
    dropAnimation();
}

void AnimationChannel::setValue(double v)
{
    dropAnimation();
    update(qBound(0.0, v, 1.0));
}

void AnimationChannel::animateTo(double target, int durationMs, const QEasingCurve &curve,
                                 std::function<void()> done)
{
    dropAnimation();
    const quint64 run = m_run;
    target = qBound(0.0, target, 1.0);
    if (durationMs <= 0) {
        update(target);
        if (done) {
            QTimer::singleShot(0, this, [this, run, done = std::move(done)] {
                if (run == m_run)
                    done();
            });
        }
        return;
    }
    auto *a = new QVariantAnimation(this);
    a->setStartValue(m_value);
    a->setEndValue(target);
    a->setDuration(durationMs);
    a->setEasingCurve(curve);
    connect(a, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { update(v.toDouble()); });
    connect(a, &QAbstractAnimation::finished, this, [this, a, run, target, done = std::move(done)] {
        if (run != m_run)
            return;
        update(target);
        // Cleared before done() runs, so that the callback can start the next animation on this
        // channel.
        m_animation = nullptr;
        a->deleteLater();
        if (done)
            done();
    });
    m_animation = a;
    a->start();
}

void AnimationChannel::forward(int fullDurationMs, std::function<void()> done)
{
    // From 0.25 with a full duration of 400 ms, the remaining 0.75 takes 300 ms.
    const int ms = int(std::lround(fullDurationMs * (1.0 - m_value)));
    animateTo(1.0, ms, QEasingCurve::Linear, std::move(done));
}

void AnimationChannel::repeat(int periodMs)
{
    dropAnimation();
    if (periodMs <= 0)
        return;
    auto *a = new QVariantAnimation(this);
    a->setStartValue(0.0);
    a->setEndValue(1.0);
    a->setDuration(periodMs);
    a->setLoopCount(-1);
    connect(a, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { update(v.toDouble()); });
    m_animation = a;
    // Worked out before start(), as the running animation overwrites m_value. At 0.25 a period of
    // 2000 ms is entered at 500 ms; a value of 1 begins a new round at 0.
    const int startAt = int(std::lround(m_value * periodMs));
    a->start();
    if (startAt > 0 && startAt < periodMs)
        a->setCurrentTime(startAt);
}
