#pragma once
// The pull-to-refresh ring: the curve of its arc length, the arc it strokes and
// the sizes of the ring and the disc inside it.

#include <QRectF>
#include <QSizeF>
#include <QString>

// Up and back down: 2t up to t = 0.5, then 2(1 - t).
struct ProgressRingCurve {
    static double transform(double t) { return t <= 0.5 ? 2.0 * t : 2.0 * (1.0 - t); }
};

struct RingPainter {
    double ringWidth = 2.0;
    double percent = 0.0;
    double startAngle = 0.0;  // radians, clockwise from 3 o'clock

    struct Arc {
        QRectF rect;        // the square the arc lies on
        double startAngle;  // radians, clockwise from 3 o'clock
        double sweepAngle;  // radians, clockwise
    };
    // The arc for a canvas of `size`: a square of side min(w, h) - 2 around the centre.
    Arc arc(const QSizeF &size) const;
    // The arc as SVG path data, stroked and not closed.
    QString svgPath(const QSizeF &size) const;
};

struct CircularProgress {
    double innerRadius = 0;
    double percent = 0;
    double ringOpacity = 0;
    double ringRadius = 0;
    double ringWidth = 2;
    double startAngle = 0;

    // The side of the square that holds the ring and the disc.
    double side() const;
    RingPainter painter() const { return RingPainter{ringWidth, percent, startAngle}; }
};
