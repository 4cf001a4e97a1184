/*
 * Parses the layer maps once, when they are set, and paints from the parsed list into a texture
 * smaller than the item. setLayers() also decides whether the item counts as opaque and schedules
 * a repaint, while a change of size recomputes the texture size. Positions stay fractions of the
 * box until paint(), so resizing needs no new parsing.
 */
#include "ff/ff_gradient_box.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTextureScale = 0.25;

QPointF pointOf(const QVariant &value, QPointF fallback)
{
    // A missing key gives an invalid variant, which cannot convert, so the layer keeps its default
    // point.
    return value.canConvert<QPointF>() ? value.toPointF() : fallback;
}
} // namespace

FFGradientBox::FFGradientBox(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setSmooth(true);
    updateTextureSize();
}

void FFGradientBox::setLayers(const QVariantList &layers)
{
    // The list is kept as given for the getter; m_layers holds only what can be painted.
    m_layersValue = layers;
    m_layers.clear();
    for (const QVariant &v : layers) {
        const QVariantMap map = v.toMap();
        Layer layer;
        layer.radial = map.value(QStringLiteral("kind")).toString() == QLatin1String("radial");
        layer.from = pointOf(map.value(QStringLiteral("from")), layer.from);
        layer.to = pointOf(map.value(QStringLiteral("to")), layer.to);
        bool ok = false;
        const double radius = map.value(QStringLiteral("centerRadius")).toDouble(&ok);
        if (ok && std::isfinite(radius) && radius > 0)
            layer.centerRadius = radius;
        layer.stops = parseStops(map.value(QStringLiteral("stops")).toList());
        // A layer without a usable stop is dropped, so the opacity test below looks at the first
        // layer that is really painted.
        if (!layer.stops.isEmpty())
            m_layers.append(layer);
    }
    // A first layer without transparency covers the box: the renderer can
    // draw it without blending.
    const bool opaque = !m_layers.isEmpty() && std::all_of(m_layers.first().stops.cbegin(), m_layers.first().stops.cend(),
                                                           [](const QGradientStop &s) { return s.second.alpha() == 255; });
    setOpaquePainting(opaque);
    Q_EMIT layersChanged();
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
    // Gradient stops must come in ascending order. The sort is stable so that stops at the same
    // position keep the order they were given in.
    std::stable_sort(out.begin(), out.end(),
                     [](const QGradientStop &a, const QGradientStop &b) { return a.first < b.first; });
    return out;
}

void FFGradientBox::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // A mere move keeps the texture size.
    if (newGeometry.size() != oldGeometry.size())
        updateTextureSize();
}

void FFGradientBox::updateTextureSize()
{
    // Rounded up and at least 1, so a thin or still unsized box never asks for an empty texture:
    // 401 by 2 gives 101 by 1.
    setTextureSize(QSize(std::max(1, int(std::ceil(width() * kTextureScale))),
                         std::max(1, int(std::ceil(height() * kTextureScale)))));
}

void FFGradientBox::paint(QPainter *painter)
{
    const double w = width();
    const double h = height();
    if (w <= 0 || h <= 0)
        return;
    // The painted item scales a smaller texture itself: paint in item units.
    for (const Layer &layer : std::as_const(m_layers)) {
        const QPointF from(layer.from.x() * w, layer.from.y() * h);
        // The focal point equals the centre, so the rings are concentric. In a box of 200 by 100 a
        // centerRadius of 0.5 becomes 0.5 * 200 = 100.
        QGradient g = layer.radial ? QGradient(QRadialGradient(from, layer.centerRadius * std::max(w, h), from))
                                   : QGradient(QLinearGradient(from, QPointF(layer.to.x() * w, layer.to.y() * h)));
        g.setStops(layer.stops);
        // Each layer fills the whole box over the earlier ones, which show only through its
        // transparent parts.
        painter->fillRect(QRectF(0, 0, w, h), g);
    }
}
