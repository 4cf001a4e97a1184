/*
 * Measures how much of an item is on screen and tells listeners when that changes. Changes of
 * window or visibility measure at once; moves and scrolls of ancestors send this item no geometry
 * change, so the window's per-frame signal covers them.
 */
#include "common/custom/visibility_detector.h"

#include <QQuickWindow>

VisibilityDetector::VisibilityDetector(QQuickItem *parent) : QQuickItem(parent) {}

double VisibilityDetector::measure(const QQuickItem *item)
{
    if (!item || !item->window() || !item->isVisible() || !item->window()->isVisible())
        return 0;
    const double area = item->width() * item->height();
    if (!(area > 0))
        return 0;
    QRectF shown = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    const QRectF full = shown;
    shown &= QRectF(QPointF(0, 0), QSizeF(item->window()->size()));
    // A clipping ancestor can only shrink the rectangle, so the walk stops once it is empty.
    for (const QQuickItem *a = item->parentItem(); a && !shown.isEmpty(); a = a->parentItem()) {
        if (a->clip())
            shown &= a->mapRectToScene(QRectF(0, 0, a->width(), a->height()));
    }
    if (shown.isEmpty())
        return 0;
    const double fullArea = full.width() * full.height();
    if (!(fullArea > 0))
        return 0;
    // A 200 x 100 item with 50 pixels past the window's right edge shows 150 x 100, hence 0.75.
    return qBound(0.0, shown.width() * shown.height() / fullArea, 1.0);
}

void VisibilityDetector::update()
{
    const double fraction = measure(this);
    // qFuzzyCompare is relative and does not work against 0, so both sides are shifted by 1.
    if (qFuzzyCompare(1.0 + fraction, 1.0 + m_fraction))
        return;
    m_fraction = fraction;
    Q_EMIT visibleFractionChanged(m_fraction);
}

void VisibilityDetector::watchWindow(QQuickWindow *window)
{
    // Without this the previous window's frames would keep calling update().
    disconnect(m_frameConnection);
    if (window)
        m_frameConnection = connect(window, &QQuickWindow::afterAnimating, this, &VisibilityDetector::update);
}

void VisibilityDetector::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange) {
        watchWindow(value.window);
        if (isComponentComplete())
            update();
    } else if (change == ItemVisibleHasChanged && isComponentComplete()) {
        update();
    }
}

void VisibilityDetector::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Asks for a frame, since an idle window draws none and would not trigger a measurement.
    if (isComponentComplete() && window())
        window()->update();
}

void VisibilityDetector::componentComplete()
{
    QQuickItem::componentComplete();
    watchWindow(window());
    update();
}
