/*
 * Builds the easing curves and maps a slice of an animation's time onto one, so that staggered
 * parts can share a single running value.
 */
#include "common/utils/animation_curves.h"

#include <QPointF>
#include <QtGlobal>

namespace AnimationCurves {

namespace {
QEasingCurve cubic(double x1, double y1, double x2, double y2)
{
    QEasingCurve c(QEasingCurve::BezierSpline);
    c.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1.0, 1.0));
    return c;
}
} // namespace

QEasingCurve easeIn()
{
    static const QEasingCurve c = cubic(0.42, 0.0, 1.0, 1.0);
    return c;
}

QEasingCurve easeOut()
{
    static const QEasingCurve c = cubic(0.0, 0.0, 0.58, 1.0);
    return c;
}

QEasingCurve elasticOut()
{
    QEasingCurve c(QEasingCurve::OutElastic);
    c.setAmplitude(1.0);
    c.setPeriod(0.4);
    return c;
}

double interval(double t, double begin, double end, const QEasingCurve &curve)
{
    // An empty range acts as a step at begin and avoids dividing by zero.
    if (end <= begin)
        return t < begin ? 0.0 : 1.0;
    const double local = qBound(0.0, (t - begin) / (end - begin), 1.0);
    // The ends stay exactly 0 and 1 whatever the curve returns there.
    if (local == 0.0 || local == 1.0)
        return local;
    return curve.valueForProgress(local);
}

} // namespace AnimationCurves
