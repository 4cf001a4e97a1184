#pragma once
// A value from 0 to 1 that views animate with: set it, run it to a target over
// a duration with a curve, or repeat it from 0 to 1. Starting, stopping or
// setting interrupts the running animation, and the completion of an
// interrupted animation is dropped, so a sequence that waits on it ends there.

#include <QEasingCurve>
#include <QObject>
#include <functional>

class QVariantAnimation;

class AnimationChannel : public QObject {
    Q_OBJECT
public:
    explicit AnimationChannel(double initial = 0.0, QObject *parent = nullptr);

    double value() const { return m_value; }
    bool isAnimating() const;

    // Stops any animation and jumps to `v` (clamped to 0..1).
    void setValue(double v);
    // Runs from the current value to `target` over `durationMs`; `done` runs
    // once it gets there (after the current event when the duration is 0).
    void animateTo(double target, int durationMs, const QEasingCurve &curve = QEasingCurve::Linear,
                   std::function<void()> done = {});
    // To 1, over the share of `fullDurationMs` that the remaining distance takes.
    void forward(int fullDurationMs, std::function<void()> done = {});
    // Back to 0 at once.
    void reset() { setValue(0.0); }
    // 0 → 1 over `periodMs`, again and again, starting from the current value.
    void repeat(int periodMs);
    void stop();

Q_SIGNALS:
    void valueChanged(double value);

private:
    void update(double v);
    void dropAnimation();

    double m_value = 0.0;
    QVariantAnimation *m_animation = nullptr;
    quint64 m_run = 0;
};
