#pragma once
// Looking up the items of a QML view in a test, and where to click them.
// Items made by a Repeater, a Loader or a sheet host are visual children
// only, with no object parent to search: findItem() walks the visual tree.
// child() searches the object tree under `root`, which is enough for the
// items a file declares itself.

#include <QObject>
#include <QPoint>

#include <functional>
#include <optional>
#include <QQuickItem>
#include <QSize>
#include <QString>

class QQuickWindow;

namespace testsupport {

// The first item named `name` at or under `root`, depth first; null when none.
QQuickItem *findItem(QQuickItem *root, const QString &name);
// The last one in the same order: with sheets stacked, the top sheet's.
QQuickItem *findLastItem(QQuickItem *root, const QString &name);

// An object of type T named `name` under `root` in the object tree.
template<class T = QQuickItem>
T *child(QObject *root, const char *name)
{
    return root->findChild<T *>(QLatin1String(name));
}

// The middle of `item` in window coordinates, where a click lands on it.
QPoint centreOf(QQuickItem *item);

// Whether a user sees `item`: visible up to its window, not faded out, its
// centre inside every clipping ancestor and inside a window of `window`'s size.
bool userSees(QQuickItem *item, const QSize &window);

// Places the rows, columns and layouts around `item` now, as the polish that
// starts the next frame would: a user aims at a drawn frame, where an item just
// made or resized is in its place, not at the row's start.
void layOutAround(QQuickItem *item);

// Until `window` has drawn a frame begun after this call. Positioners and
// layouts place their items in the polish that starts a frame: geometry read
// after it is what the next click meets.
bool waitForFrame(QQuickWindow *window, int timeoutMs);

// The centre of `item` once it stands still over a drawn frame, shown and
// inside its window: where a click meant for it lands, also while its page
// still slides in or grows. Nothing when it does not hold within the time.
// `eachLook` runs before each look (to bring the item into view, say).
std::optional<QPoint> settledCentreOf(QQuickItem *item, int timeoutMs, const std::function<void()> &eachLook = {});

// Runs every event already queued and every one those post in turn (queued
// calls, promise continuations, deferred deletes), without a timer, so a test
// can check that nothing further happens.
void drainEvents();

// The visible top-level Qt Quick window titled `title`, if any.
QQuickWindow *topLevelWindowTitled(const QString &title);

} // namespace testsupport
