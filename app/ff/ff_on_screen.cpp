/*
 * Works out whether a QML item can be seen: part of it must remain after the window and its
 * clipping ancestors cut it, and no single opaque cover drawn above may hide that part. FFOnScreen
 * keeps the answer for one item and recomputes it at once when the item, an ancestor or the window
 * changes. FFCoverTraits marks items that hide others; since a cover can affect any watcher, its
 * changes go through judgeAll(), which re-evaluates them in a later event-loop turn. Both register
 * in static lists from constructor to destructor, which is how each side finds the other.
 */
#include "ff_on_screen.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVarLengthArray>

#include <algorithm>

namespace {

// The live attached objects of each kind; all on the UI thread.
QList<FFOnScreen *> &watchers()
{
    static QList<FFOnScreen *> all;
    return all;
}

QList<FFCoverTraits *> &covers()
{
    static QList<FFCoverTraits *> all;
    return all;
}

using Chain = QVarLengthArray<const QQuickItem *, 48>;

// The item and the items above it, the window's root first.
Chain chainOf(const QQuickItem *item)
{
    Chain chain;
    for (; item; item = item->parentItem())
        chain.append(item);
    // Root first, so two chains from one window share a common prefix that drawnOver() can walk
    // from index 0.
    std::reverse(chain.begin(), chain.end());
    return chain;
}

// Where a child stands in its parent's drawing order: by z, then in the
// order of the children.
std::pair<qreal, qsizetype> drawingPlace(const QQuickItem *parent, const QQuickItem *child)
{
    // Pairs compare z first and the index only on a tie: (1, 0) is above (0, 3), and (0, 3) is
    // above (0, 2).
    return {child->z(), parent->childItems().indexOf(const_cast<QQuickItem *>(child))};
}

// Opacity multiplies down the tree, so one ancestor at 0.5 makes a fully opaque cover see-through.
bool wholeOpacity(const QQuickItem *item)
{
    for (; item; item = item->parentItem()) {
        if (item->opacity() < 1.0)
            return false;
    }
    return true;
}

// One cover has to contain the whole visible part by itself. Two covers that each hide half of it
// leave the item counted as shown.
bool covered(const QQuickItem *item, const QRectF &shown)
{
    for (QQuickItem *cover : FFCoverTraits::coversIn(item->window())) {
        if (FFOnScreen::shownRect(cover).contains(shown) && FFOnScreen::drawnOver(cover, item))
            return true;
    }
    return false;
}

} // namespace

FFOnScreen::FFOnScreen(QObject *attachee) : QObject(attachee), m_attachee(attachee)
{
    watchers().append(this);
    findItem();
}

FFOnScreen::~FFOnScreen()
{
    watchers().removeOne(this);
    disconnectAll();
}

FFOnScreen *FFOnScreen::qmlAttachedProperties(QObject *object) { return new FFOnScreen(object); }

// The result is in scene coordinates. An item at x 350, 100 wide, in a window 400 wide keeps 50; a
// clipping ancestor that ends at 380 leaves 30. A rotated item counts with its enclosing
// rectangle.
QRectF FFOnScreen::shownRect(const QQuickItem *item)
{
    if (!item || !item->isVisible() || item->width() <= 0 || item->height() <= 0)
        return {};
    QQuickWindow *w = item->window();
    if (!w || !w->isVisible() || w->visibility() == QWindow::Minimized || w->width() <= 0 || w->height() <= 0)
        return {};
    QRectF shown = item->mapRectToScene(item->boundingRect()).intersected(QRectF(QPointF(0, 0), QSizeF(w->size())));
    for (const QQuickItem *above = item->parentItem(); above && !shown.isEmpty(); above = above->parentItem()) {
        if (above->clip())
            shown = shown.intersected(above->mapRectToScene(above->boundingRect()));
    }
    return shown.isEmpty() ? QRectF() : shown;
}

bool FFOnScreen::drawnOver(const QQuickItem *upper, const QQuickItem *lower)
{
    if (!upper || !lower || upper == lower)
        return false;
    const Chain a = chainOf(upper);
    const Chain b = chainOf(lower);
    // Different roots mean there is no common parent in which to compare drawing order. Past this
    // check the first entries match, so k ends at 1 or more and a[k - 1] is valid.
    if (a.first() != b.first())
        return false;
    qsizetype k = 0;
    while (k < a.size() && k < b.size() && a[k] == b[k])
        ++k;
    // One holds the other: a child draws over its parent's own content,
    // and an item under its own child is not judged covered.
    if (k == a.size() || k == b.size())
        return false;
    // The last shared ancestor decides: for root > page > button and root > sheet > panel, k is 1
    // and page is compared with sheet under root.
    const QQuickItem *parent = a[k - 1];
    return drawingPlace(parent, a[k]) > drawingPlace(parent, b[k]);
}

bool FFOnScreen::shows(const QQuickItem *item)
{
    const QRectF shown = shownRect(item);
    // The empty check must come first: shownRect() is empty for a null item or one without a
    // window, and covered() dereferences the item.
    return !shown.isEmpty() && !covered(item, shown);
}

void FFOnScreen::judgeAll()
{
    // Coalesced to one pass per event-loop turn: a cover sliding in moves
    // many times a frame, and a dying cover's items are mid-destruction.
    static bool pending = false;
    if (pending || !QCoreApplication::instance())
        return;
    pending = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            // Cleared before the pass, so a cover change made by an onScreenChanged handler queues
            // another pass instead of being lost.
            pending = false;
            // Handlers run by evaluate() may create or destroy watchers, so the pass walks a copy
            // whose pointers turn null for those that die.
            QList<QPointer<FFOnScreen>> all;
            for (FFOnScreen *w : std::as_const(watchers()))
                all.append(w);
            for (const QPointer<FFOnScreen> &w : std::as_const(all)) {
                if (w)
                    w->evaluate();
            }
        },
        Qt::QueuedConnection);
}

void FFOnScreen::findItem()
{
    // By the time a binding reads the property, the object has its parent.
    QObject *o = m_attachee;
    // A non-visual attachee is judged by the nearest item among its object parents; with none,
    // m_item is null and evaluate() yields false.
    while (o && !qobject_cast<QQuickItem *>(o))
        o = o->parent();
    m_item = qobject_cast<QQuickItem *>(o);
    watch();
}

void FFOnScreen::disconnectAll()
{
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        QObject::disconnect(c);
    m_connections.clear();
}

// Runs again whenever a parent or the window changes, because the ancestors to listen to are then
// different ones; dropping the old connections first avoids duplicates.
void FFOnScreen::watch()
{
    disconnectAll();
    if (m_item) {
        for (QQuickItem *i = m_item; i; i = i->parentItem()) {
            m_connections << connect(i, &QQuickItem::xChanged, this, &FFOnScreen::evaluate)
                          << connect(i, &QQuickItem::yChanged, this, &FFOnScreen::evaluate)
                          << connect(i, &QQuickItem::zChanged, this, &FFOnScreen::evaluate)
                          << connect(i, &QQuickItem::widthChanged, this, &FFOnScreen::evaluate)
                          << connect(i, &QQuickItem::heightChanged, this, &FFOnScreen::evaluate)
                          << connect(i, &QQuickItem::visibleChanged, this, &FFOnScreen::evaluate)
                          << connect(i, &QQuickItem::clipChanged, this, &FFOnScreen::evaluate)
                          << connect(i, &QQuickItem::parentChanged, this, &FFOnScreen::watch);
        }
        m_connections << connect(m_item, &QQuickItem::windowChanged, this, &FFOnScreen::watch);
        if (QQuickWindow *w = m_item->window()) {
            m_connections << connect(w, &QWindow::widthChanged, this, &FFOnScreen::evaluate)
                          << connect(w, &QWindow::heightChanged, this, &FFOnScreen::evaluate)
                          << connect(w, &QWindow::visibleChanged, this, &FFOnScreen::evaluate)
                          << connect(w, &QWindow::visibilityChanged, this, &FFOnScreen::evaluate);
        }
    }
    evaluate();
}

void FFOnScreen::evaluate()
{
    const bool now = shows(m_item);
    if (now == m_onScreen)
        return;
    // Stored before the signal, so handlers read the new value.
    m_onScreen = now;
    Q_EMIT onScreenChanged();
}

FFCoverTraits::FFCoverTraits(QObject *attachee) : QObject(attachee), m_item(qobject_cast<QQuickItem *>(attachee))
{
    covers().append(this);
}

FFCoverTraits::~FFCoverTraits()
{
    covers().removeOne(this);
    disconnectAll();
    // Already out of the list here, so the queued pass no longer counts this cover and the items
    // it hid can show again.
    if (m_opaque)
        FFOnScreen::judgeAll();
}

void FFCoverTraits::setOpaque(bool value)
{
    if (m_opaque == value)
        return;
    m_opaque = value;
    // Needed in both directions: watch() connects or disconnects as the flag demands and then asks
    // for a new judgement.
    watch();
    Q_EMIT opaqueChanged();
}

QList<QQuickItem *> FFCoverTraits::coversIn(const QQuickWindow *window)
{
    QList<QQuickItem *> found;
    if (!window)
        return found;
    for (const FFCoverTraits *c : std::as_const(covers())) {
        QQuickItem *item = c->m_item;
        if (c->m_opaque && item && item->window() == window && item->isVisible() && wholeOpacity(item))
            found.append(item);
    }
    return found;
}

void FFCoverTraits::disconnectAll()
{
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        QObject::disconnect(c);
    m_connections.clear();
}

void FFCoverTraits::watch()
{
    disconnectAll();
    // Only a cover that holds can hide anything; one that does not is not watched.
    if (m_opaque && m_item) {
        const auto judge = [] { FFOnScreen::judgeAll(); };
        for (QQuickItem *i = m_item; i; i = i->parentItem()) {
            m_connections << connect(i, &QQuickItem::xChanged, this, judge)
                          << connect(i, &QQuickItem::yChanged, this, judge)
                          << connect(i, &QQuickItem::zChanged, this, judge)
                          << connect(i, &QQuickItem::widthChanged, this, judge)
                          << connect(i, &QQuickItem::heightChanged, this, judge)
                          << connect(i, &QQuickItem::visibleChanged, this, judge)
                          << connect(i, &QQuickItem::opacityChanged, this, judge)
                          << connect(i, &QQuickItem::clipChanged, this, judge)
                          << connect(i, &QQuickItem::parentChanged, this, &FFCoverTraits::watch);
        }
        m_connections << connect(m_item, &QQuickItem::windowChanged, this, &FFCoverTraits::watch);
    }
    // Also reached when the cover no longer holds, so that what it was hiding is judged again.
    FFOnScreen::judgeAll();
}
