#pragma once
// Where a QtQuick.Dialogs file dialog shows, and waiting for its answer.
//
// The system's own dialog is used where the platform has one (Windows,
// macOS, a desktop theme plugin that brings one); it is parented to the main
// window. Elsewhere Qt draws its own dialog, which needs a Qt Quick window to
// show in: it gets a window of its own, a modal child of the main window, so
// the page under it stays as it was. When neither can be made the dialog is
// not opened at all (Qt would crash inside open()), and the user is told.
//
//   QObject *dialog = component.create();
//   const DialogWindow::Answer answer = co_await DialogWindow::run(requester, dialog);

#include <QCoroTask>

class QObject;
class QQmlEngine;
class QQuickWindow;

namespace DialogWindow {

enum class Answer { accepted, rejected, unavailable };

// The object name of the window Qt's own dialog shows in.
inline constexpr const char *kWindowName = "fileDialogWindow";

// The program's window `requester` lies in: its item's window, else the
// first visible top-level Qt Quick window that is not a dialog window.
QQuickWindow *hostWindowOf(QObject *requester);

// Whether the platform shows its own file dialog (no Qt Quick window needed).
bool platformHasNativeFileDialog();
// Whether Qt's own file dialog can be made in `engine`: its QML modules load.
bool quickDialogLoads(QQmlEngine *engine);

// Opens `dialog`, a FileDialog of QtQuick.Dialogs made in `requester`'s
// engine and not yet opened, over the window of `requester`, and waits until
// it is accepted or rejected. The caller keeps (and deletes later) the dialog.
QCoro::Task<Answer> run(QObject *requester, QObject *dialog);

} // namespace DialogWindow
