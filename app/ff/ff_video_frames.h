#pragma once
// A video's frames drawn as a picture: the software renderer has no shaders
// for VideoOutput's node, which draws nothing there. The item owns a video
// sink that a MediaPlayer's videoOutput takes; each frame is turned into an
// image (at most about thirty a second) and drawn covering the item, cropped
// at its middle (VideoOutput.PreserveAspectCrop).

#include <QElapsedTimer>
#include <QImage>
#include <QQuickItem>
#include <QVideoSink>
#include <QtQml/qqmlregistration.h>

class QVideoFrame;

class FFVideoFrames : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *videoSink READ videoSinkObject CONSTANT)
    // A frame has been drawn.
    Q_PROPERTY(bool hasFrame READ hasFrame NOTIFY hasFrameChanged)

public:
    explicit FFVideoFrames(QQuickItem *parent = nullptr);

    QVideoSink *videoSink() const { return m_sink; }
    QObject *videoSinkObject() const { return m_sink; }
    bool hasFrame() const { return !m_image.isNull(); }
    // The part of a picture of `picture` that covers `box`, centred.
    static QRectF coverSourceRect(const QSizeF &picture, const QSizeF &box);

Q_SIGNALS:
    void hasFrameChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    void onFrame(const QVideoFrame &frame);

    QVideoSink *m_sink = nullptr;
    QImage m_image;
    bool m_imageChanged = false;
    QElapsedTimer m_sinceFrame;
};
