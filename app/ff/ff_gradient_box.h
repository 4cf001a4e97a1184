#pragma once
// A square-cornered box filled with a linear or radial gradient, painted
// into a texture. Software renderers compile a shader of their own for each
// kind of gradient a Shape draws, which costs the first frame; this box
// reuses the plain texture shader every image needs. A gradient has no edges
// to keep sharp, so it is painted at a quarter of the box's size and
// stretched: a sixteenth of the pixels and of the memory.
//
// Points are fractions of the box (0,0 top left, 1,1 bottom right); a radial
// gradient's radius is a fraction of the longer side. `stops` is a list of
// { position, color } maps.

#include <QColor>
#include <QGradientStops>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class FFGradientBox : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY gradientChanged)
    Q_PROPERTY(QPointF from READ from WRITE setFrom NOTIFY gradientChanged)
    Q_PROPERTY(QPointF to READ to WRITE setTo NOTIFY gradientChanged)
    Q_PROPERTY(double centerRadius READ centerRadius WRITE setCenterRadius NOTIFY gradientChanged)
    Q_PROPERTY(QVariantList stops READ stops WRITE setStops NOTIFY gradientChanged)

public:
    enum class Kind { Linear, Radial };
    Q_ENUM(Kind)

    explicit FFGradientBox(QQuickItem *parent = nullptr);

    Kind kind() const { return m_kind; }
    void setKind(Kind kind);
    QPointF from() const { return m_from; }
    void setFrom(QPointF from);
    QPointF to() const { return m_to; }
    void setTo(QPointF to);
    double centerRadius() const { return m_centerRadius; }
    void setCenterRadius(double radius);
    QVariantList stops() const { return m_stopsValue; }
    void setStops(const QVariantList &stops);

    void paint(QPainter *painter) override;

    // The stops as the painter takes them: positions clamped to 0..1 and in
    // order, entries without a valid colour left out.
    static QGradientStops parseStops(const QVariantList &stops);

Q_SIGNALS:
    void gradientChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void updateTextureSize();

    Kind m_kind = Kind::Linear;
    QPointF m_from{0, 0};
    QPointF m_to{1, 1};
    double m_centerRadius = 0.5;
    QVariantList m_stopsValue;
    QGradientStops m_stops;
};
