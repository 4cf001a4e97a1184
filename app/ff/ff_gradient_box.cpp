#include "ff/ff_gradient_box.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTextureScale = 0.25;
} // namespace

FFGradientBox::FFGradientBox(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setOpaquePainting(false);
    setSmooth(true);
    updateTextureSize();
}

void FFGradientBox::setKind(Kind kind)
{
    if (m_kind == kind)
        return;
    m_kind = kind;
    Q_EMIT gradientChanged();
    update();
}

void FFGradientBox::setFrom(QPointF from)
{
    if (m_from == from)
        return;
    m_from = from;
    Q_EMIT gradientChanged();
    update();
}

void FFGradientBox::setTo(QPointF to)
{
    if (m_to == to)
        return;
    m_to = to;
    Q_EMIT gradientChanged();
    update();
}

void FFGradientBox::setCenterRadius(double radius)
{
    if (m_centerRadius == radius)
        return;
    m_centerRadius = radius;
    Q_EMIT gradientChanged();
    update();
}

void FFGradientBox::setStops(const QVariantList &stops)
{
    m_stopsValue = stops;
    m_stops = parseStops(stops);
    Q_EMIT gradientChanged();
    update();
}

QGradientStops FFGradientBox::parseStops(const QVariantList &stops)
{
    QGradientStops out;
    for (const QVariant &v : stops) {
        const QVariantMap stop = v.toMap();
        const QColor color = stop.value(QStringLiteral("color")).value<QColor>();
        bool ok = false;
        const double position = stop.value(QStringLiteral("position")).toDouble(&ok);
        if (!ok || !color.isValid() || !std::isfinite(position))
            continue;
        out.append({std::clamp(position, 0.0, 1.0), color});
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const QGradientStop &a, const QGradientStop &b) { return a.first < b.first; });
    return out;
}

void FFGradientBox::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        updateTextureSize();
}

void FFGradientBox::updateTextureSize()
{
    setTextureSize(QSize(std::max(1, int(std::ceil(width() * kTextureScale))),
                         std::max(1, int(std::ceil(height() * kTextureScale)))));
}

void FFGradientBox::paint(QPainter *painter)
{
    if (m_stops.isEmpty() || width() <= 0 || height() <= 0)
        return;
    // The painted item scales a smaller texture itself: paint in item units.
    const double w = width();
    const double h = height();
    const QPointF from(m_from.x() * w, m_from.y() * h);
    QBrush brush;
    if (m_kind == Kind::Radial) {
        QRadialGradient g(from, m_centerRadius * std::max(w, h), from);
        g.setStops(m_stops);
        brush = QBrush(g);
    } else {
        QLinearGradient g(from, QPointF(m_to.x() * w, m_to.y() * h));
        g.setStops(m_stops);
        brush = QBrush(g);
    }
    painter->fillRect(QRectF(0, 0, w, h), brush);
}
