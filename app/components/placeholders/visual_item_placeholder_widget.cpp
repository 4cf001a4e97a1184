/*
 * Picks the corner radius of loading placeholders and paints their shimmer. A ShimmerBox joins
 * ShimmerClock while it is running, visible and in a window, and the clock's timer asks the boxes
 * on screen to update. Each update comes back through paint(), which fetches the current step's
 * picture from the clock. The first box of a look to ask has it painted with paintAt(); boxes that
 * look the same reuse it. When the last box leaves, the timer stops and the pictures are dropped.
 */
#include "components/placeholders/visual_item_placeholder_widget.h"

#include "common/constants/global_constants.h"

#include <QJSEngine>
#include <QJSValue>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QtMath>

#include <algorithm>
#include <cmath>

double VisualItemPlaceholder::cornerRadius(std::optional<double> borderRadius, bool largeScreen)
{
    // A given 0 counts as given and makes square corners; a negative radius is raised to 0.
    if (borderRadius)
        return std::max(0.0, *borderRadius);
    return largeScreen ? kLargeScreenRadius : kNarrowScreenRadius;
}

double VisualItemPlaceholder::cornerRadius(std::optional<double> borderRadius)
{
    return cornerRadius(borderRadius, GlobalConstants::isLargeScreen());
}

double VisualItemPlaceholderStyle::cornerRadius(const QVariant &borderRadius) const
{
    return cornerRadius(borderRadius, GlobalConstants::isLargeScreen());
}

double VisualItemPlaceholderStyle::cornerRadius(const QVariant &borderRadius, bool largeScreen) const
{
    QVariant v = borderRadius;
    if (v.metaType() == QMetaType::fromType<QJSValue>())
        v = v.value<QJSValue>().toVariant();
    bool ok = false;
    const double r = v.isValid() && !v.isNull() ? v.toDouble(&ok) : 0;
    // ok stays false for undefined, null and text that is no number; these, NaN and infinity take
    // the default. The text "12" converts and gives 12.
    return VisualItemPlaceholder::cornerRadius(ok && std::isfinite(r) ? std::optional<double>(r) : std::nullopt,
                                               largeScreen);
}

ShimmerClock &ShimmerClock::instance()
{
    // Made on the heap and never deleted, so a box destroyed late in the process can still
    // unsubscribe.
    static ShimmerClock *s = new ShimmerClock;
    return *s;
}

ShimmerClock::ShimmerClock()
{
    m_timer.setInterval(kFrameMs);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &ShimmerClock::tick);
    // Started once and never restarted: the phase follows elapsed time, not counted ticks, so a
    // late tick skips steps and doesn't slow the sweep.
    m_elapsed.start();
}

double ShimmerClock::phase() const
{
    return double(step()) / kSteps;
}

int ShimmerClock::step() const
{
    // Multiplied before the integer division, which rounds down: with 93 steps in 1500 ms, 750 ms
    // gives 69750 / 1500 = 46 and 1499 ms gives 92, so the result stays below kSteps.
    return int((m_elapsed.elapsed() % kPeriodMs) * kSteps / kPeriodMs);
}

const QImage &ShimmerClock::frame(const ShimmerBox &box, const QSize &pixels, qreal dpr)
{
    Frame &frame = m_frames[box.lookKey(pixels, dpr)];
    const int now = step();
    // A new entry has step -1, which no current step equals, so its first use paints it. The
    // reference returned below points into m_frames and holds only until that map changes; paint()
    // draws from it at once.
    if (frame.step != now || frame.image.size() != pixels) {
        if (frame.image.size() != pixels)
            frame.image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        frame.image.setDevicePixelRatio(dpr);
        frame.image.fill(Qt::transparent);
        QPainter p(&frame.image);
        p.setRenderHint(QPainter::Antialiasing);
        box.paintAt(&p, QSizeF(pixels) / dpr, double(now) / kSteps);
        p.end();
        frame.step = now;
        ++m_painted;
    }
    return frame.image;
}

void ShimmerClock::subscribe(ShimmerBox *box)
{
    m_boxes.insert(box);
    if (!m_timer.isActive())
        m_timer.start();
}

void ShimmerClock::unsubscribe(ShimmerBox *box)
{
    m_boxes.remove(box);
    if (m_boxes.isEmpty()) {
        m_timer.stop();
        m_frames.clear();
    }
}

void ShimmerClock::tick()
{
    // A box scrolled away or in a hidden window keeps its picture: redrawing
    // it would only make the window draw again for nothing.
    for (ShimmerBox *box : std::as_const(m_boxes)) {
        if (box->onScreen())
            box->update();
    }
    // A look no box on screen painted lately (a size scrolled away) goes.
    const int now = step();
    for (auto it = m_frames.begin(); it != m_frames.end();) {
        // The age in steps; adding kSteps keeps it right across the wrap. At step 1 a picture of
        // step 92 is (1 - 92 + 93) % 93 = 2 old and stays; at step 2 it is 3 old and goes.
        if ((now - it->step + kSteps) % kSteps > 2)
            it = m_frames.erase(it);
        else
            ++it;
    }
}

ShimmerBox::ShimmerBox(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // Only this box's texture is redrawn on every tick.
    setRenderTarget(QQuickPaintedItem::Image);
}

ShimmerBox::~ShimmerBox() { ShimmerClock::instance().unsubscribe(this); }

void ShimmerBox::setRadius(double r)
{
    // An equal value causes no signal and no repaint. The radius is part of lookKey(), so the next
    // paint asks for the picture of the new look; the colour setters work alike.
    if (m_radius == r)
        return;
    m_radius = r;
    Q_EMIT appearanceChanged();
    update();
}

void ShimmerBox::setBaseColor(const QColor &c)
{
    if (m_base == c)
        return;
    m_base = c;
    Q_EMIT appearanceChanged();
    update();
}

void ShimmerBox::setHighlightColor(const QColor &c)
{
    if (m_highlight == c)
        return;
    m_highlight = c;
    Q_EMIT appearanceChanged();
    update();
}

void ShimmerBox::setFillStartColor(const QColor &c)
{
    if (m_fillStart == c)
        return;
    m_fillStart = c;
    Q_EMIT appearanceChanged();
    update();
}

void ShimmerBox::setFillEndColor(const QColor &c)
{
    if (m_fillEnd == c)
        return;
    m_fillEnd = c;
    Q_EMIT appearanceChanged();
    update();
}

void ShimmerBox::setRunning(bool running)
{
    if (m_running == running)
        return;
    m_running = running;
    resubscribe();
    Q_EMIT runningChanged();
}

void ShimmerBox::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickPaintedItem::itemChange(change, data);
    if (change == ItemSceneChange || change == ItemVisibleHasChanged)
        resubscribe();
}

void ShimmerBox::resubscribe()
{
    // Only boxes that can be seen keep the clock running.
    if (m_running && window() && isVisible())
        ShimmerClock::instance().subscribe(this);
    else
        ShimmerClock::instance().unsubscribe(this);
}

void ShimmerBox::paint(QPainter *painter)
{
    if (width() <= 0 || height() <= 0)
        return;
    // The painter's scale is the texture's pixels per point.
    const qreal dpr = std::max<qreal>(0.01, painter->deviceTransform().m11());
    const QSize pixels(qCeil(width() * dpr), qCeil(height() * dpr));
    // The texture was cleared to transparent: the shared picture is copied in.
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    painter->drawImage(QPointF(0, 0), ShimmerClock::instance().frame(*this, pixels, dpr));
}

QString ShimmerBox::lookKey(const QSize &pixels, qreal dpr) const
{
    // The step isn't in the key, so a look has one picture, repainted at each step. An unset
    // highlight is written as the base colour, just as paintAt() draws it.
    return QStringLiteral("%1x%2@%3 r%4 %5 %6 %7 %8")
        .arg(pixels.width())
        .arg(pixels.height())
        .arg(dpr)
        .arg(m_radius)
        .arg(m_base.rgba())
        .arg(m_highlight.isValid() ? m_highlight.rgba() : m_base.rgba())
        .arg(m_fillStart.rgba())
        .arg(m_fillEnd.rgba());
}

bool ShimmerBox::onScreen() const
{
    QQuickWindow *w = window();
    if (!w || !w->isVisible() || !isVisible() || width() <= 0 || height() <= 0)
        return false;
    QRectF shown = mapRectToScene(boundingRect()).intersected(QRectF(QPointF(0, 0), QSizeF(w->size())));
    for (QQuickItem *above = parentItem(); above && !shown.isEmpty(); above = above->parentItem()) {
        if (above->clip())
            shown = shown.intersected(above->mapRectToScene(above->boundingRect()));
    }
    return !shown.isEmpty();
}

QImage ShimmerBox::render(double phase, const QSize &size) const
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    paintAt(&p, QSizeF(size), phase);
    return image;
}

void ShimmerBox::paintAt(QPainter *painter, const QSizeF &size, double phase) const
{
    const double w = size.width();
    const double h = size.height();
    if (w <= 0 || h <= 0)
        return;
    // At most half the shorter side: radius 16 in a box of 100 by 20 becomes 10.
    const double r = std::min(m_radius, std::min(w, h) / 2);

    // The box's own fill gives the shape and the alpha of every point (the
    // surface is cleared to transparent before each paint)...
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, w, h), r, r);
    QLinearGradient fill(0, 0, w, h);
    fill.setColorAt(0, m_fillStart);
    fill.setColorAt(1, m_fillEnd);
    painter->fillPath(path, fill);

    // ...and the shimmer, a highlight band sweeping from left to right across
    // the base colour, gives the colour where the box shows.
    const double band = w;
    // With w = 100, phase 0 puts the centre at -100, 0.5 at 50 and 1 at 200. The band reaches 50
    // to each side, so it lies outside the box at both ends and the sweep restarts without a jump.
    const double centre = -band + phase * (w + 2 * band);
    QLinearGradient shimmer(centre - band / 2, 0, centre + band / 2, h * 0.25);
    shimmer.setColorAt(0, m_base);
    shimmer.setColorAt(0.5, m_highlight.isValid() ? m_highlight : m_base);
    shimmer.setColorAt(1, m_base);
    // SourceIn scales the shimmer by the alpha already painted: the fill's own colour is lost and
    // the cut corners stay transparent.
    painter->setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter->fillRect(QRectF(0, 0, w, h), shimmer);
    painter->restore();
}

VisualItemPlaceholderStyle &VisualItemPlaceholderStyle::instance()
{
    static VisualItemPlaceholderStyle *s = new VisualItemPlaceholderStyle;
    return *s;
}

VisualItemPlaceholderStyle *VisualItemPlaceholderStyle::create(QQmlEngine *, QJSEngine *)
{
    VisualItemPlaceholderStyle *s = &instance();
    // Otherwise the QML engine would own the instance and could delete it while C++ code or
    // another engine still uses it.
    QJSEngine::setObjectOwnership(s, QJSEngine::CppOwnership);
    return s;
}
