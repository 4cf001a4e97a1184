#pragma once
// The curves the interface animations use, and the interval mapping that runs a
// curve over part of an animation's range.

#include <QEasingCurve>

namespace AnimationCurves {

// cubic-bezier(0.42, 0, 1, 1)
QEasingCurve easeIn();
// cubic-bezier(0, 0, 0.58, 1)
QEasingCurve easeOut();
// Elastic settle with a period of 0.4 and no extra amplitude.
QEasingCurve elasticOut();

// `t` mapped to 0 before `begin`, to 1 after `end`, and through `curve` in between.
double interval(double t, double begin, double end, const QEasingCurve &curve = QEasingCurve::Linear);

} // namespace AnimationCurves
