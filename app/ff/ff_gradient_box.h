#pragma once
// A square-cornered box filled with linear or radial gradients, painted into
// a texture. Software renderers compile a shader of their own for each kind
// of gradient a Shape draws, which costs the first frame; this box reuses the
// plain texture shader every image needs, and draws its layers as one quad
// (opaque when the first layer is). A gradient has no edges to keep sharp,
// so it is painted at a quarter of the box's size and stretched: a sixteenth
// of the pixels and of the memory.
//
// `layers` is a list of gradients painted in order, each a map:
//   kind          "linear" or "radial"
//   from, to      points as fractions of the box (0,0 top left, 1,1 bottom
//                 right): a linear gradient's ends, a radial one's centre (from)
//   centerRadius  a radial gradient's radius, a fraction of the longer side
//   stops         a list of { position, color } maps

#include <QGradientStops>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class FFGradientBox : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList layers READ layers WRITE setLayers NOTIFY layersChanged)

public:
    explicit FFGradientBox(QQuickItem *parent = nullptr);

    QVariantList layers() const { return m_layersValue; }
    void setLayers(const QVariantList &layers);

    void paint(QPainter *painter) override;

    // The stops as the painter takes them: positions clamped to 0..1 and in
    // order, entries without a valid colour left out.
    static QGradientStops parseStops(const QVariantList &stops);

Q_SIGNALS:
    void layersChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    struct Layer {
        bool radial = false;
        QPointF from{0, 0};
        QPointF to{1, 1};
        double centerRadius = 0.5;
        QGradientStops stops;
    };
    void updateTextureSize();

    QVariantList m_layersValue;
    QList<Layer> m_layers;
};
