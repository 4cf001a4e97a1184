#include "ff/ff_repaint_area.h"

#include <QQuickWindow>
#include <QSGRenderNode>
#include <QSGRendererInterface>

namespace {

// Paints nothing; its bounding rectangle is all the software renderer reads.
class RepaintNode : public QSGRenderNode {
public:
    void render(const RenderState *) override {}
    StateFlags changedStates() const override { return {}; }
    RenderingFlags flags() const override { return BoundedRectRendering; }
    QRectF rect() const override { return m_rect; }

    QRectF m_rect;
};

} // namespace

FFRepaintArea::FFRepaintArea(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
}

void FFRepaintArea::setFlickable(QQuickItem *flickable)
{
    if (flickable == m_flickable)
        return;
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_flickable = flickable;
    if (m_flickable) {
        // Whatever moves the content's rows on screen: a scroll, content
        // growing or shrinking at either end, a row changing its height.
        const QMetaObject *meta = m_flickable->metaObject();
        const int slot = metaObject()->indexOfMethod("contentMoved()");
        for (const char *signal : {"contentXChanged()", "contentYChanged()", "originXChanged()", "originYChanged()",
                                   "contentWidthChanged()", "contentHeightChanged()"}) {
            const int index = meta->indexOfSignal(signal);
            if (index >= 0)
                m_connections.append(connect(m_flickable, meta->method(index), this, metaObject()->method(slot)));
        }
    }
    Q_EMIT flickableChanged();
}

void FFRepaintArea::contentMoved()
{
    if (m_moved || !softwareRendered())
        return;
    m_moved = true;
    update();
}

bool FFRepaintArea::softwareRendered() const
{
    const QQuickWindow *w = window();
    if (!w)
        return false;
    // Before the first frame the window's renderer interface may not be made yet.
    if (const QSGRendererInterface *ri = w->rendererInterface())
        return ri->graphicsApi() == QSGRendererInterface::Software;
    return QQuickWindow::sceneGraphBackend() == QLatin1String("software");
}

QSGNode *FFRepaintArea::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    if (!softwareRendered()) {
        delete old;
        m_moved = false;
        return nullptr;
    }
    auto *node = static_cast<RepaintNode *>(old);
    if (!node)
        node = new RepaintNode;
    const QRectF rect(0, 0, width(), height());
    if (node->m_rect != rect) {
        node->m_rect = rect;
        node->markDirty(QSGNode::DirtyGeometry);
    }
    if (m_moved) {
        m_moved = false;
        // Read by the software renderer as "this node changed": its whole
        // rectangle goes into the frame's region.
        node->markDirty(QSGNode::DirtyMaterial);
        ++m_markedFrames;
        QMetaObject::invokeMethod(this, &FFRepaintArea::markedFramesChanged, Qt::QueuedConnection);
    }
    return node;
}

void FFRepaintArea::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemSceneChange)
        m_moved = false;
    QQuickItem::itemChange(change, value);
}
