/*
 * Finds the dialog among the application's top-level windows by its object name and works it with
 * synthetic keys and clicks. No handle is kept between calls: a caller first waits for the window,
 * then passes it on to type a path or cancel, and both end by polling until no such window is
 * visible. Items inside are found by walking the visible tree.
 */
#include "support/file_dialog_driver.h"

#include "common/platform/dialog_window.h"
#include "support/quick_items.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace testsupport {
namespace {

// Always false, so a caller can report and leave in one return statement; `error` may be null.
bool failWith(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

// The button that shows `text`, anywhere under `item`.
QQuickItem *buttonReading(QQuickItem *item, const QString &text)
{
    // A hidden item ends the search of its whole branch, so a button on a page not shown is never
    // returned.
    if (!item || !item->isVisible())
        return nullptr;
    // The class is matched by name, which needs no private Qt header; the text must match exactly.
    if (item->inherits("QQuickAbstractButton") && item->property("text").toString() == text)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = buttonReading(child, text))
            return found;
    return nullptr;
}

QQuickItem *firstOfType(QQuickItem *item, const char *className)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (item->inherits(className))
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = firstOfType(child, className))
            return found;
    return nullptr;
}

} // namespace

QString fileDialogFilter(QQuickWindow *window)
{
    // Takes the first visible combo box, depth first, as the filter's.
    QQuickItem *box = window ? firstOfType(window->contentItem(), "QQuickComboBox") : nullptr;
    return box ? box->property("displayText").toString() : QString();
}

QQuickWindow *fileDialogWindow()
{
    for (QWindow *w : QGuiApplication::topLevelWindows()) {
        if (w->isVisible() && w->objectName() == QLatin1String(DialogWindow::kWindowName))
            return qobject_cast<QQuickWindow *>(w);
    }
    return nullptr;
}

QQuickItem *fileDialogButton(QQuickWindow *window, const QString &text)
{
    return window ? buttonReading(window->contentItem(), text) : nullptr;
}

QQuickWindow *waitForFileDialogWindow(QString *error, int timeoutMs)
{
    // Events run between polls and may delete the window; the guarded pointer then turns null
    // instead of dangling.
    QPointer<QQuickWindow> window;
    const bool shown = QTest::qWaitFor(
        [&] {
            // Looked up afresh on each poll, so a window that appears late or replaces another is
            // picked up.
            window = fileDialogWindow();
            if (!window || !window->isExposed() || QGuiApplication::focusWindow() != window.data())
                return false;
            // Drawn and laid out: its buttons lie inside the window.
            QQuickItem *cancel = fileDialogButton(window, QStringLiteral("Cancel"));
            const QRectF inWindow(QPointF(0, 0), QSizeF(window->size()));
            return cancel && cancel->width() > 0 && inWindow.contains(cancel->mapRectToScene(cancel->boundingRect()))
                && !window->contentItem()->childItems().isEmpty();
        },
        timeoutMs);
    if (!shown) {
        // The message depends on whether a window was still there at the last poll.
        failWith(error, window ? QStringLiteral("the file dialog window did not take the keyboard")
                               : QStringLiteral("no file dialog window was shown"));
        return nullptr;
    }
    return window;
}

bool typePathIntoFileDialog(QQuickWindow *window, const QString &path, QString *error, int timeoutMs)
{
    if (!window || !window->isVisible())
        return failWith(error, QStringLiteral("typing into a file dialog that is not shown"));
    QTest::keyClick(window, Qt::Key_L, Qt::ControlModifier);
    QPointer<QQuickItem> field;
    if (!QTest::qWaitFor(
            [&] {
                // Focus is read again on each poll, since the field takes it only once the
                // shortcut has been handled.
                field = window->activeFocusItem();
                return field && field->inherits("QQuickTextInput") && field->isVisible();
            },
            timeoutMs))
        return failWith(error, QStringLiteral("Ctrl+L did not open the file dialog's location field"));
    // The field opens with its text selected: what is typed replaces it.
    for (const QChar c : path)
        QTest::keyClick(window, c.toLatin1());
    // Enter waits until the field holds the whole path; pressed sooner, it could accept a partial
    // one.
    if (!QTest::qWaitFor([&] { return field && field->property("text").toString() == path; }, timeoutMs))
        return failWith(error, QStringLiteral("the location field shows %1, not %2")
                                   .arg(field ? field->property("text").toString() : QString(), path));
    QTest::keyClick(window, Qt::Key_Return);
    return waitForFileDialogGone(error, timeoutMs);
}

bool cancelFileDialog(QQuickWindow *window, QString *error, int timeoutMs)
{
    QQuickItem *cancel = fileDialogButton(window, QStringLiteral("Cancel"));
    if (!cancel || !cancel->isEnabled())
        return failWith(error, QStringLiteral("the file dialog shows no Cancel button to press"));
    // Pending layout is settled first, so the centre computed next is where the button really
    // lies.
    layOutAround(cancel);
    QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(cancel));
    return waitForFileDialogGone(error, timeoutMs);
}

bool waitForFileDialogGone(QString *error, int timeoutMs)
{
    // A hidden window counts as gone, even if it is not yet destroyed.
    if (!QTest::qWaitFor([] { return fileDialogWindow() == nullptr; }, timeoutMs))
        return failWith(error, QStringLiteral("the file dialog window stayed open"));
    return true;
}

} // namespace testsupport
