#pragma once
// Reports which fraction of its own area is on screen: inside the window,
// inside every clipping ancestor, and only while it is effectively visible.
// Measured again at every frame of its window; told only on a change.

#include <QMetaObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class VisibilityDetector : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double visibleFraction READ visibleFraction NOTIFY visibleFractionChanged)

public:
    explicit VisibilityDetector(QQuickItem *parent = nullptr);

    double visibleFraction() const { return m_fraction; }
    // Measures now; what the next frame would report.
    Q_INVOKABLE void update();

    // The fraction of `item`'s area that is on screen (0 when it is hidden,
    // has no area or has no window).
    static double measure(const QQuickItem *item);

Q_SIGNALS:
    void visibleFractionChanged(double visibleFraction);

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void componentComplete() override;

private:
    void watchWindow(QQuickWindow *window);

    double m_fraction = 0;
    QMetaObject::Connection m_frameConnection;
};
