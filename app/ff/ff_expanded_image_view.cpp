/*
 * Holds the scale and offset of the zoomed content and sends every change of them through apply(),
 * which signals only when something differs. A pinch saves its starting state in beginGesture(),
 * measures each updateGesture() from that state, and settles within the limits in endGesture()
 * unless it asks to close. panBy() and zoomBy() work from the current state instead.
 */
#include "ff/ff_expanded_image_view.h"

#include <algorithm>
#include <cmath>

namespace {
// A pinch never shrinks the content to nothing.
constexpr double kSmallestGestureScale = 0.01;
} // namespace

void ImageZoomController::setViewportWidth(double w)
{
    if (m_vw == w)
        return;
    m_vw = std::max(0.0, w);
    Q_EMIT geometryChanged();
    // During a pinch the offset is left alone here; the next updateGesture() clamps it against the
    // new size.
    if (!m_active)
        apply(m_scale, clampOffset(m_offset, m_scale));
}

void ImageZoomController::setViewportHeight(double h)
{
    if (m_vh == h)
        return;
    m_vh = std::max(0.0, h);
    Q_EMIT geometryChanged();
    if (!m_active)
        apply(m_scale, clampOffset(m_offset, m_scale));
}

void ImageZoomController::setMinScale(double v)
{
    // Written as !(v > 0) so that NaN is refused too. The current scale stays as it is until a
    // pinch ends, zoomBy() or reset() applies the limit.
    if (m_min == v || !(v > 0))
        return;
    m_min = v;
    Q_EMIT limitsChanged();
}

void ImageZoomController::setMaxScale(double v)
{
    if (m_max == v || !(v > 0))
        return;
    m_max = v;
    Q_EMIT limitsChanged();
}

void ImageZoomController::setCloseBelowScale(double v)
{
    if (m_closeBelow == v)
        return;
    m_closeBelow = v;
    Q_EMIT limitsChanged();
}

// A viewport 400 wide at scale 2 has content 800 wide, so the centre may move (800 - 400) / 2 =
// 200 either way.
QPointF ImageZoomController::panLimit(double scale) const
{
    // Content the viewport's size scaled about the centre; smaller than the
    // viewport along an axis, it stays centred on that axis.
    return {std::max(0.0, (m_vw * scale - m_vw) / 2), std::max(0.0, (m_vh * scale - m_vh) / 2)};
}

QPointF ImageZoomController::clampOffset(const QPointF &offset, double scale) const
{
    const QPointF limit = panLimit(scale);
    return {std::clamp(offset.x(), -limit.x(), limit.x()), std::clamp(offset.y(), -limit.y(), limit.y())};
}

QPointF ImageZoomController::aboutPoint(const QPointF &startOffset, double startScale, double scale,
                                        const QPointF &point) const
{
    // The content point under `point` stays under it while the scale changes.
    const QPointF centre(m_vw / 2, m_vh / 2);
    // Measured from the centre, as offsets are. In a viewport 400 wide, x = 300 gives p = 100;
    // going from scale 1 to 2 with no offset yields 100 - 100 * 2 = -100.
    const QPointF p = point - centre;
    return p - (p - startOffset) * (scale / startScale);
}

void ImageZoomController::apply(double scale, const QPointF &offset)
{
    if (scale == m_scale && offset == m_offset)
        return;
    m_scale = scale;
    m_offset = offset;
    Q_EMIT transformChanged();
}

void ImageZoomController::beginGesture()
{
    m_startScale = m_scale;
    m_startOffset = m_offset;
    m_startCentroid = QPointF();
    if (!m_active) {
        m_active = true;
        Q_EMIT gestureActiveChanged();
    }
}

void ImageZoomController::updateGesture(double factor, const QPointF &centroid, const QPointF &translation)
{
    if (!m_active)
        beginGesture();
    if (!std::isfinite(factor) || factor <= 0)
        return;
    const double scale = std::max(kSmallestGestureScale, m_startScale * factor);
    // The factor counts from the start of the pinch, so the zoom is anchored where the fingers
    // began and their movement is added afterwards.
    const QPointF startPoint = centroid - translation;
    const QPointF zoomed = aboutPoint(m_startOffset, m_startScale, scale, startPoint) + translation;
    apply(scale, clampOffset(zoomed, scale));
}

bool ImageZoomController::endGesture()
{
    if (m_active) {
        m_active = false;
        Q_EMIT gestureActiveChanged();
    }
    // Returns before the clamping, so the small scale remains until a later call changes it.
    if (m_scale < m_closeBelow) {
        Q_EMIT closeRequested();
        return true;
    }
    const double scale = std::clamp(m_scale, m_min, m_max);
    apply(scale, clampOffset(m_offset, scale));
    return false;
}

void ImageZoomController::panBy(double dx, double dy)
{
    apply(m_scale, clampOffset(m_offset + QPointF(dx, dy), m_scale));
}

void ImageZoomController::zoomBy(double factor, const QPointF &centre)
{
    if (!std::isfinite(factor) || factor <= 0)
        return;
    // Clamped before aboutPoint() so that at a limit the ratio is 1 and the content does not
    // drift.
    const double scale = std::clamp(m_scale * factor, m_min, m_max);
    apply(scale, clampOffset(aboutPoint(m_offset, m_scale, scale, centre), scale));
}

void ImageZoomController::reset() { apply(std::clamp(1.0, m_min, m_max), QPointF()); }
