#pragma once
// The part of the window the software renderer paints, frame by frame, while
// an object of this class lives: Qt's renderer reports each frame's painted
// region under its own logging category, turned on here and read from the
// message handler (every other message still reaches the handler installed
// before). Only one may live at a time.

#include <QList>
#include <QRect>
#include <QRegion>
#include <QString>

namespace testsupport {

class PaintedRegions {
public:
    PaintedRegions();
    ~PaintedRegions();
    PaintedRegions(const PaintedRegions &) = delete;
    PaintedRegions &operator=(const PaintedRegions &) = delete;

    // The regions painted since the last take() (or since this began), one a
    // frame, in window coordinates.
    QList<QRegion> take();
    // Frames painted since the last take().
    int count() const;

    // The last region painted (frames that painted nothing left out) as the
    // renderer printed it, rectangle by
    // rectangle ("QRegion(x,y wxh)" for one, "QRegion(size=n, ...)" for
    // more): how many pieces the renderer kept, before any merging.
    QString lastPrinted() const;
    // How one rectangle prints.
    static QString printedRectangle(const QRect &r);

    // A region as Qt's debug output writes it ("QRegion(0,0 10x10)"), read back.
    static QRegion parse(const QString &text);
};

} // namespace testsupport
