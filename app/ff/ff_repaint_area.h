#pragma once
// One rectangle to repaint instead of a hundred, for the software renderer.
//
// That renderer works out what to draw again from every moved item's old and
// new place: when a list's rows all move (a scroll, a message added at the
// end the list shows), their union is a region of a hundred and more
// rectangles, and every node of the list is tested against it and united
// with it twice a frame; that bookkeeping cost more than the drawing. Laid
// over the list, this item marks its whole rectangle dirty in a frame in
// which the list's content moved, so the region stays one rectangle: the
// same pixels are drawn (every row moved), and each test is a single
// containment. It draws nothing, takes no input, and under any other
// renderer makes no node at all.
//
//   FFRepaintArea { anchors.fill: list; flickable: list }

#include <QMetaObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class FFRepaintArea : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // The list (any Flickable) whose content moving marks the area dirty.
    Q_PROPERTY(QQuickItem *flickable READ flickable WRITE setFlickable NOTIFY flickableChanged)
    // Frames in which the whole area was marked dirty; for tests.
    Q_PROPERTY(int markedFrames READ markedFrames NOTIFY markedFramesChanged)

public:
    explicit FFRepaintArea(QQuickItem *parent = nullptr);

    QQuickItem *flickable() const { return m_flickable; }
    void setFlickable(QQuickItem *flickable);
    int markedFrames() const { return m_markedFrames; }

    // The content moved: the next frame repaints the whole area.
    Q_INVOKABLE void contentMoved();

Q_SIGNALS:
    void flickableChanged();
    void markedFramesChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    bool softwareRendered() const;

    QPointer<QQuickItem> m_flickable;
    QList<QMetaObject::Connection> m_connections;
    bool m_moved = false;
    int m_markedFrames = 0;
};
