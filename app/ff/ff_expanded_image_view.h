#pragma once
// Zoom and pan of the full-screen image viewer. The content is laid out to
// fill the viewport at scale 1; it zooms between minScale and maxScale and
// pans at every scale without leaving a gap at an edge it covers. During a
// pinch the scale follows the fingers freely; when the pinch ends below
// closeBelowScale the viewer asks to close, otherwise the scale and the
// position return within their limits.

#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

class ImageZoomController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double viewportWidth READ viewportWidth WRITE setViewportWidth NOTIFY geometryChanged)
    Q_PROPERTY(double viewportHeight READ viewportHeight WRITE setViewportHeight NOTIFY geometryChanged)
    Q_PROPERTY(double minScale READ minScale WRITE setMinScale NOTIFY limitsChanged)
    Q_PROPERTY(double maxScale READ maxScale WRITE setMaxScale NOTIFY limitsChanged)
    Q_PROPERTY(double closeBelowScale READ closeBelowScale WRITE setCloseBelowScale NOTIFY limitsChanged)
    Q_PROPERTY(double scale READ scale NOTIFY transformChanged)
    // Offset of the content's centre from the viewport's centre.
    Q_PROPERTY(double offsetX READ offsetX NOTIFY transformChanged)
    Q_PROPERTY(double offsetY READ offsetY NOTIFY transformChanged)

public:
    explicit ImageZoomController(QObject *parent = nullptr) : QObject(parent) {}

    double viewportWidth() const { return m_vw; }
    void setViewportWidth(double w);
    double viewportHeight() const { return m_vh; }
    void setViewportHeight(double h);
    double minScale() const { return m_min; }
    void setMinScale(double v);
    double maxScale() const { return m_max; }
    void setMaxScale(double v);
    double closeBelowScale() const { return m_closeBelow; }
    void setCloseBelowScale(double v);

    double scale() const { return m_scale; }
    double offsetX() const { return m_offset.x(); }
    double offsetY() const { return m_offset.y(); }

    // A pinch: `factor` is the scale since the pinch began, `centroid` the
    // fingers' centre in viewport coordinates and `translation` how far that
    // centre moved since the pinch began.
    Q_INVOKABLE void beginGesture();
    Q_INVOKABLE void updateGesture(double factor, const QPointF &centroid, const QPointF &translation);
    // True when the pinch ended below closeBelowScale: the viewer should close.
    Q_INVOKABLE bool endGesture();
    // A drag by (dx, dy) at the current scale.
    Q_INVOKABLE void panBy(double dx, double dy);
    // A wheel or key zoom about `centre` (viewport coordinates), kept within the limits.
    Q_INVOKABLE void zoomBy(double factor, const QPointF &centre);
    Q_INVOKABLE void reset();

    // How far the content's centre may move from the viewport's centre at `scale`.
    QPointF panLimit(double scale) const;

Q_SIGNALS:
    void geometryChanged();
    void limitsChanged();
    void transformChanged();
    void gestureActiveChanged();
    void closeRequested();

private:
    QPointF clampOffset(const QPointF &offset, double scale) const;
    QPointF aboutPoint(const QPointF &startOffset, double startScale, double scale, const QPointF &point) const;
    void apply(double scale, const QPointF &offset);

    double m_vw = 0;
    double m_vh = 0;
    double m_min = 1.0;
    double m_max = 3.0;
    double m_closeBelow = 0.3;
    double m_scale = 1.0;
    QPointF m_offset;
    bool m_active = false;
    double m_startScale = 1.0;
    QPointF m_startOffset;
    QPointF m_startCentroid;
};
