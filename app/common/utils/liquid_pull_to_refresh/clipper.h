#pragma once
// The outline of the pull-to-refresh wave: a flat band of `centreHeight` whose
// lower edge bows down by `curveHeight` and rises to a peak in the middle.

#include <QPainterPath>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <vector>

// One step of an outline: a move, a line, or a quadratic curve through `control`.
struct PathSegment {
    enum class Kind { Move, Line, Quad };
    Kind kind = Kind::Line;
    QPointF control;
    QPointF to;

    bool operator==(const PathSegment &) const = default;
};

using PathSegments = std::vector<PathSegment>;

QPainterPath toPainterPath(const PathSegments &segments);
// A coordinate as path data wants it: locale-free, at most three decimals.
QString svgNumber(double v);
// SVG path data ("M x y L x y Q cx cy x y ... Z").
QString toSvgPath(const PathSegments &segments);

struct CurveHillClipper {
    double centreHeight = 0;
    double curveHeight = 0;
    double peakHeight = 0;
    double peakWidth = 0;

    // The closed outline for a box of `size`, from its top-left corner.
    PathSegments outline(const QSizeF &size) const;
    QPainterPath getClip(const QSizeF &size) const { return toPainterPath(outline(size)); }
    // It changes with the animations, so it is clipped anew on every frame.
    static constexpr bool shouldReclip() { return true; }
};
