/*
 * Builds the wave's outline as a list of steps and converts such a list to a QPainterPath or to
 * SVG path data. Both converters walk the steps in order and close the shape at the end, so they
 * describe the same figure, apart from the rounding of the SVG numbers.
 */
#include "common/utils/liquid_pull_to_refresh/clipper.h"

#include <QStringList>
#include <QtGlobal>

QPainterPath toPainterPath(const PathSegments &segments)
{
    QPainterPath path;
    for (const PathSegment &s : segments) {
        switch (s.kind) {
        case PathSegment::Kind::Move: path.moveTo(s.to); break;
        case PathSegment::Kind::Line: path.lineTo(s.to); break;
        case PathSegment::Kind::Quad: path.quadTo(s.control, s.to); break;
        }
    }
    path.closeSubpath();
    return path;
}

QString svgNumber(double v)
{
    // Short and locale-free; three decimals are far below a device pixel.
    QString s = QString::number(v, 'f', 3);
    // Testing for the point protects whole numbers: "10.000" is cut to "10" and keeps its last
    // zero.
    while (s.contains(u'.') && (s.endsWith(u'0') || s.endsWith(u'.')))
        s.chop(1);
    // A tiny negative such as -0.0001 is printed as "-0.000" and trimmed to "-0".
    return s == u"-0" ? QStringLiteral("0") : s;
}

QString toSvgPath(const PathSegments &segments)
{
    QStringList parts;
    for (const PathSegment &s : segments) {
        switch (s.kind) {
        case PathSegment::Kind::Move: parts << QStringLiteral("M") << svgNumber(s.to.x()) << svgNumber(s.to.y()); break;
        case PathSegment::Kind::Line: parts << QStringLiteral("L") << svgNumber(s.to.x()) << svgNumber(s.to.y()); break;
        case PathSegment::Kind::Quad:
            parts << QStringLiteral("Q") << svgNumber(s.control.x()) << svgNumber(s.control.y()) << svgNumber(s.to.x()) << svgNumber(s.to.y());
            break;
        }
    }
    if (!parts.isEmpty())
        parts << QStringLiteral("Z");
    return parts.join(u' ');
}

PathSegments CurveHillClipper::outline(const QSizeF &size) const
{
    using K = PathSegment::Kind;
    const double w = size.width();
    const double H = size.height();
    PathSegments out;
    out.push_back({K::Move, {}, {0, 0}});
    if (H >= centreHeight) {
        const double c = centreHeight;
        // The bow gets at most the height left below the band: H 130, centreHeight 100 and
        // curveHeight 50 give 30. A negative curveHeight passes through and bends the edge
        // upwards.
        const double k = qMin(curveHeight, H - centreHeight);
        const double p = peakHeight;
        const double q = peakWidth;
        out.push_back({K::Line, {}, {0, c}});
        out.push_back({K::Quad, {w / 4, c + k}, {w / 2 - q / 2, c + k}});
        // The control point is level with the peak, so the two middle curves meet there without a
        // corner. With peakWidth and peakHeight both 0 they shrink to a point.
        out.push_back({K::Quad, {w / 2 - q / 4, c + k - p}, {w / 2, c + k - p}});
        out.push_back({K::Quad, {w / 2 + q / 4, c + k - p}, {w / 2 + q / 2, c + k}});
        out.push_back({K::Quad, {3 * w / 4, c + k}, {w, c}});
    } else {
        out.push_back({K::Line, {}, {0, H}});
        out.push_back({K::Line, {}, {w, H}});
    }
    out.push_back({K::Line, {}, {w, 0}});
    out.push_back({K::Line, {}, {0, 0}});
    return out;
}
