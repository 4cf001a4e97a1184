/*
 * Finds items in the visual tree, judges whether and where they can be clicked, and waits for
 * queued work or drawn frames. The waiting builds up: settledCentreOf() calls waitForFrame() for
 * its looks and compares successive centreOf() results. The waits run the event loop, so items and
 * windows may change or vanish during them.
 */
#include "support/quick_items.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickWindow>
#include <QTest>

#include <atomic>
#include <memory>

namespace testsupport {

QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    const QList<QQuickItem *> children = root->childItems();
    for (QQuickItem *c : children) {
        if (QQuickItem *found = findItem(c, name))
            return found;
    }
    return nullptr;
}

QQuickItem *findLastItem(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    // A match at root is a starting value that a match in the children replaces, and a later child
    // replaces an earlier one, so the whole subtree is walked.
    QQuickItem *found = root->objectName() == name ? root : nullptr;
    const QList<QQuickItem *> children = root->childItems();
    for (QQuickItem *c : children) {
        if (QQuickItem *f = findLastItem(c, name))
            found = f;
    }
    return found;
}

bool userSees(QQuickItem *item, const QSize &window)
{
    if (!item || !item->isVisible() || item->width() <= 0 || item->height() <= 0 || !item->window())
        return false;
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    if (!QRectF(QPointF(0, 0), QSizeF(window)).contains(centre))
        return false;
    double opacity = 1;
    // Opacity multiplies up the tree: 0.1 inside 0.05 gives 0.005, which counts as unseen. The
    // item's own clip is skipped because it cuts its children, not itself.
    for (QQuickItem *up = item; up; up = up->parentItem()) {
        opacity *= up->opacity();
        if (up != item && up->clip() && !up->mapRectToScene(QRectF(0, 0, up->width(), up->height())).contains(centre))
            return false;
    }
    return opacity > 0.01;
}

void layOutAround(QQuickItem *item)
{
    // Inner ones first (their sizes feed the outer), then outer ones (which move the inner).
    QList<QQuickItem *> chain;
    for (QQuickItem *up = item; up; up = up->parentItem())
        chain << up;
    for (QQuickItem *up : std::as_const(chain))
        up->ensurePolished();
    for (auto it = chain.crbegin(); it != chain.crend(); ++it)
        (*it)->ensurePolished();
}

QPoint centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

void drainEvents()
{
    // A continuation may post the next step; a few rounds reach the end of
    // such a chain.
    for (int round = 0; round < 8; ++round) {
        QCoreApplication::sendPostedEvents();
        // Plain sendPostedEvents() can leave deleteLater() requests pending for the event loop
        // they wait for, so they are sent by type.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

bool waitForFrame(QQuickWindow *window, int timeoutMs)
{
    if (!window)
        return false;
    // A threaded loop's render thread swaps, and may be drawing a frame
    // polished before this call: the second swap from now is of a frame
    // begun after it.
    const auto swaps = std::make_shared<std::atomic<int>>(0);
    QObject context;
    QObject::connect(window, &QQuickWindow::frameSwapped, &context, [swaps] { ++*swaps; }, Qt::DirectConnection);
    window->update();
    bool askedAgain = false;
    return QTest::qWaitFor([&] {
        const int seen = swaps->load();
        // update() calls made before a frame are merged into one, so the second is asked for after
        // the first swap; otherwise an idle window could stop at one.
        if (seen >= 1 && !askedAgain) {
            askedAgain = true;
            window->update();
        }
        return seen >= 2;
    }, timeoutMs);
}

std::optional<QPoint> settledCentreOf(QQuickItem *item, int timeoutMs, const std::function<void()> &eachLook)
{
    const QPointer<QQuickItem> target(item);
    // (-1, -1) lies outside the window, so the first look can't succeed: two looks in a row must
    // agree.
    QPoint last(-1, -1);
    const bool settled = target && QTest::qWaitFor([&] {
        if (!target || !target->isVisible() || !target->window())
            return false;
        if (eachLook)
            eachLook();
        // eachLook() and the frame wait can delete the item, so the pointer is tested after both.
        if (!target || !waitForFrame(target->window(), timeoutMs) || !target)
            return false;
        const QPoint now = centreOf(target);
        const bool same = now == last && QRect(QPoint(0, 0), target->window()->size()).contains(now);
        last = now;
        return same;
    }, timeoutMs);
    return settled ? std::optional<QPoint>(last) : std::nullopt;
}

QQuickWindow *topLevelWindowTitled(const QString &title)
{
    for (QWindow *w : QGuiApplication::topLevelWindows()) {
        if (w->title() == title && w->isVisible())
            return qobject_cast<QQuickWindow *>(w);
    }
    return nullptr;
}

} // namespace testsupport
