/*
 * Tells when a scrolled view is within a pixel of either end of its content, and scrolls a view
 * just far enough to show an item. The overloads taking a QObject read the Flickable's geometry by
 * property name, reduce it to one offset and one maximum along its scrolling axis, and hand these
 * to the static overloads, which are plain arithmetic. keepInView leaves its arithmetic to
 * offsetShowing in the same way.
 */
#include "common/utils/scroll_utils.h"

#include <QJSEngine>
#include <QQuickItem>
#include <QVariant>

#include <algorithm>

#include <cmath>

bool ScrollUtils::isReadyForInfiniteScroll(double offset, double maxScrollExtent)
{
    // With a maximum of 1000, an offset of 999 is ready and 998.9 is not. Content that fits its
    // view has a maximum of 0, so it is ready at offset 0 without a scroll.
    return offset >= maxScrollExtent || std::round(offset) == std::round(maxScrollExtent)
        || offset + 1 >= maxScrollExtent;
}

namespace {

// The scroll offset of a Flickable along the axis it scrolls, from the start
// of its content (margins included), and the most it can take.
struct ScrollExtent {
    double offset = 0;
    double max = 0;
};

ScrollExtent scrollExtentOf(const QObject *flickable)
{
    const auto num = [flickable](const char *name) { return flickable->property(name).toDouble(); };
    // Flickable.HorizontalFlick; lists and grids set it from their orientation or flow.
    constexpr int kHorizontalFlick = 1;
    bool horizontal = flickable->property("flickableDirection").toInt() == kHorizontalFlick;
    // Content that overflows both ways, or neither, counts as vertical.
    if (flickable->property("flickableDirection").toInt() == 0) // AutoFlickDirection
        horizontal = num("contentHeight") <= num("height") && num("contentWidth") > num("width");
    if (horizontal)
        return {num("contentX") - num("originX") + num("leftMargin"),
                std::max(0.0, num("contentWidth") + num("leftMargin") + num("rightMargin") - num("width"))};
    // The origin of an item view can move as items come and go, hence the subtraction. At rest at
    // the start, contentY -20 with originY 0 and topMargin 20 gives offset 0.
    return {num("contentY") - num("originY") + num("topMargin"),
            std::max(0.0, num("contentHeight") + num("topMargin") + num("bottomMargin") - num("height"))};
}

} // namespace

bool ScrollUtils::isReadyForInfiniteScroll(QObject *flickable) const
{
    if (!flickable)
        return false;
    const ScrollExtent extent = scrollExtentOf(flickable);
    return isReadyForInfiniteScroll(extent.offset, extent.max);
}

bool ScrollUtils::isAtStartForInfiniteScroll(double offset)
{
    return offset <= 1;
}

bool ScrollUtils::isAtStartForInfiniteScroll(QObject *flickable) const
{
    return flickable && isAtStartForInfiniteScroll(scrollExtentOf(flickable).offset);
}

double ScrollUtils::offsetShowing(double offset, double viewSize, double contentSize, double top, double bottom,
                                  double margin)
{
    double wanted = offset;
    // With offset 100, a view of 400, margin 16 and a span from 480 to 520, the bottom needs 536
    // but the view ends at 500, so the offset becomes 136.
    if (bottom - top + 2 * margin > viewSize || top - margin < offset)
        wanted = top - margin;
    else if (bottom + margin > offset + viewSize)
        wanted = bottom + margin - viewSize;
    // A span starting at 5 would ask for -11 and gets 0. The inner max keeps the upper bound from
    // falling below the lower one, which std::clamp requires, when the content is shorter than the
    // view.
    return std::clamp(wanted, 0.0, std::max(0.0, contentSize - viewSize));
}

void ScrollUtils::keepInView(QObject *flickable, QQuickItem *item) const
{
    auto *content = flickable ? qvariant_cast<QQuickItem *>(flickable->property("contentItem")) : nullptr;
    if (!content || !item || !content->isAncestorOf(item))
        return;
    const QRectF span = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
    const double offset = flickable->property("contentY").toDouble() - flickable->property("originY").toDouble();
    constexpr double kMargin = 16;
    const double next = offsetShowing(offset, flickable->property("height").toDouble(),
                                      flickable->property("contentHeight").toDouble(), span.top(), span.bottom(), kMargin);
    if (next != offset)
        flickable->setProperty("contentY", next + flickable->property("originY").toDouble());
}

ScrollUtils &ScrollUtils::instance()
{
    static ScrollUtils *s = new ScrollUtils;
    return *s;
}

ScrollUtils *ScrollUtils::create(QQmlEngine *, QJSEngine *)
{
    ScrollUtils *s = &instance();
    // Every engine gets the same object, so none may delete it.
    QJSEngine::setObjectOwnership(s, QJSEngine::CppOwnership);
    return s;
}
