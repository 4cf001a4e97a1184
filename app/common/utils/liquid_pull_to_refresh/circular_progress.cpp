/*
 * Computes the arc of a progress ring and writes it as SVG path data. arc fits a square into the
 * canvas and turns `percent`, a fraction where 1 is a full turn, into a sweep; svgPath joins three
 * points on that arc with two arc commands.
 */
#include "common/utils/liquid_pull_to_refresh/circular_progress.h"
#include "common/utils/liquid_pull_to_refresh/clipper.h"

#include <QPointF>
#include <QStringList>
#include <QtGlobal>
#include <cmath>

RingPainter::Arc RingPainter::arc(const QSizeF &size) const
{
    const QPointF centre(size.width() / 2, size.height() / 2);
    // A canvas under 2 units gives an empty square instead of a negative one, and svgPath then
    // returns an empty string.
    const double side = qMax(0.0, qMin(size.width(), size.height()) - 2);
    return Arc{QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side), startAngle,
               percent * 2 * M_PI};
}

QString RingPainter::svgPath(const QSizeF &size) const
{
    const Arc a = arc(size);
    const double r = a.rect.width() / 2;
    if (r <= 0 || a.sweepAngle == 0)
        return QString();
    const QPointF c = a.rect.center();
    auto at = [&](double angle) { return QPointF(c.x() + r * std::cos(angle), c.y() + r * std::sin(angle)); };
    // Two halves, so a sweep of a full turn still draws.
    const double half = a.sweepAngle / 2;
    const QPointF p0 = at(a.startAngle);
    const QPointF p1 = at(a.startAngle + half);
    const QPointF p2 = at(a.startAngle + a.sweepAngle);
    const QString sweepFlag = a.sweepAngle > 0 ? QStringLiteral("1") : QStringLiteral("0");
    QStringList parts{QStringLiteral("M"), svgNumber(p0.x()), svgNumber(p0.y())};
    // The large-arc flag can stay 0 because each half spans at most half a turn for `percent` up
    // to 1.
    for (const QPointF &p : {p1, p2})
        parts << QStringLiteral("A") << svgNumber(r) << svgNumber(r) << QStringLiteral("0") << QStringLiteral("0") << sweepFlag
              << svgNumber(p.x()) << svgNumber(p.y());
    return parts.join(u' ');
}

double CircularProgress::side() const
{
    return 2 * qMax(ringRadius, innerRadius);
}
