/*
 * Takes frames from a video sink, turns them into images and draws the latest through the scene
 * graph. The sink's signal runs onFrame, which stores the picture in m_image, sets m_imageChanged
 * and asks for a repaint; updatePaintNode later uploads the image and clears the flag. They share
 * these members without a lock, since Qt Quick blocks the GUI thread while updatePaintNode runs.
 */
#include "ff/ff_video_frames.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>
#include <QVideoFrame>
#include <QVideoSink>

#include <utility>

namespace {

int clamp8(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// One frame as a picture, converted here for the formats a software decoder
// hands out (Qt's own conversion asks for a GPU first and says so on every
// frame); others go through Qt's.
QImage imageOf(QVideoFrame frame)
{
    const QVideoFrameFormat::PixelFormat format = frame.pixelFormat();
    const QImage::Format direct = QVideoFrameFormat::imageFormatFromPixelFormat(format);
    const bool yuv = format == QVideoFrameFormat::Format_YUV420P || format == QVideoFrameFormat::Format_YV12
        || format == QVideoFrameFormat::Format_NV12 || format == QVideoFrameFormat::Format_NV21;
    if ((direct == QImage::Format_Invalid && !yuv) || !frame.map(QVideoFrame::ReadOnly))
        return frame.toImage();
    const int w = frame.width();
    const int h = frame.height();
    QImage out;
    if (direct != QImage::Format_Invalid) {
        // The inner image only borrows the mapped memory, so the copy must be made before unmap().
        out = QImage(frame.bits(0), w, h, frame.bytesPerLine(0), direct).copy();
    } else {
        out = QImage(w, h, QImage::Format_RGB32);
        const bool planar = format == QVideoFrameFormat::Format_YUV420P || format == QVideoFrameFormat::Format_YV12;
        const bool swapped = format == QVideoFrameFormat::Format_YV12 || format == QVideoFrameFormat::Format_NV21;
        for (int y = 0; y < h; ++y) {
            const uchar *luma = frame.bits(0) + y * frame.bytesPerLine(0);
            // Chroma has half the size both ways: rows 4 and 5 share chroma row 2, and pixel 5
            // reads byte 2 of a plane, or bytes 4 and 5 where the two are interleaved.
            const uchar *c1 = frame.bits(1) + (y / 2) * frame.bytesPerLine(1);
            const uchar *c2 = planar ? frame.bits(2) + (y / 2) * frame.bytesPerLine(2) : nullptr;
            auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
            for (int x = 0; x < w; ++x) {
                int u = planar ? c1[x / 2] : c1[(x / 2) * 2];
                int v = planar ? c2[x / 2] : c1[(x / 2) * 2 + 1];
                if (swapped)
                    std::swap(u, v);
                // BT.601, video range.
                const int c = (luma[x] - 16) * 298;
                const int d = u - 128;
                const int e = v - 128;
                // The factors are scaled by 256, and 128 rounds before the shift. With u and v at
                // 128, luma 235 gives 219 * 298 = 65262 and then 255, while luma 255 gives 278,
                // which the clamp cuts to 255.
                line[x] = qRgb(clamp8((c + 409 * e + 128) >> 8), clamp8((c - 100 * d - 208 * e + 128) >> 8),
                               clamp8((c + 516 * d + 128) >> 8));
            }
        }
    }
    frame.unmap();
    return out;
}

} // namespace

FFVideoFrames::FFVideoFrames(QQuickItem *parent) : QQuickItem(parent), m_sink(new QVideoSink(this))
{

    setFlag(ItemHasContents, true);
    connect(m_sink, &QVideoSink::videoFrameChanged, this, &FFVideoFrames::onFrame);
}

// The first valid frame passes the pace test, as the timer has not started. A failed conversion
// leaves the last picture up, and m_image is never emptied again, so hasFrameChanged is sent once.
void FFVideoFrames::onFrame(const QVideoFrame &frame)
{
    if (!frame.isValid())
        return;
    // A card's picture needs no more than the display's pace.
    if (m_sinceFrame.isValid() && m_sinceFrame.elapsed() < 30)
        return;
    m_sinceFrame.restart();
    const QImage image = imageOf(frame);
    if (image.isNull())
        return;
    const bool first = m_image.isNull();
    m_image = image;
    m_imageChanged = true;
    update();
    if (first)
        Q_EMIT hasFrameChanged();
}

// The larger ratio fills the box and the rest is cropped: 1920x1080 in 300x300 scales by about
// 0.278, shows 1080x1080 and starts at x = 420. Empty sizes are answered first, as they would lead
// to a division by zero.
QRectF FFVideoFrames::coverSourceRect(const QSizeF &picture, const QSizeF &box)
{
    if (picture.isEmpty() || box.isEmpty())
        return QRectF(QPointF(0, 0), picture);
    const qreal scale = std::max(box.width() / picture.width(), box.height() / picture.height());
    const QSizeF shown(box.width() / scale, box.height() / scale);
    return QRectF(QPointF((picture.width() - shown.width()) / 2, (picture.height() - shown.height()) / 2), shown);
}

QSGNode *FFVideoFrames::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *node = static_cast<QSGImageNode *>(old);
    if (m_image.isNull() || width() <= 0 || height() <= 0 || !window()) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = window()->createImageNode();
        node->setOwnsTexture(true);
        // A new node has no texture, so the kept image must be uploaded again even if no frame has
        // come since.
        m_imageChanged = true;
    }
    if (m_imageChanged) {
        node->setTexture(window()->createTextureFromImage(m_image));
        m_imageChanged = false;
    }
    node->setFiltering(QSGTexture::Linear);
    node->setRect(boundingRect());
    node->setSourceRect(coverSourceRect(m_image.size(), size()));
    return node;
}
