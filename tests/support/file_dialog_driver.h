#pragma once
// Qt's own file dialog driven as a user does: the window it shows in, a path
// typed into its location field and Enter, or its Cancel button clicked.
// Each step returns false with `error` set when the user would not get there,
// without QtTest's macros, so journeys and benches use them alike.

#include <QString>

class QQuickItem;
class QQuickWindow;

namespace testsupport {

// The shown window of Qt's own file dialog, if one is open.
QQuickWindow *fileDialogWindow();
// Waits until a file dialog window is shown, active (it takes the keyboard)
// and its dialog drawn; null and `error` set when none comes.
QQuickWindow *waitForFileDialogWindow(QString *error, int timeoutMs = 20000);
// Ctrl+L opens the dialog's location field; `path` typed over its text and
// Enter accepts it. The window then goes.
bool typePathIntoFileDialog(QQuickWindow *window, const QString &path, QString *error, int timeoutMs = 20000);
// Clicks the dialog's Cancel button; the window then goes.
bool cancelFileDialog(QQuickWindow *window, QString *error, int timeoutMs = 20000);
// Waits until no file dialog window is shown.
bool waitForFileDialogGone(QString *error, int timeoutMs = 20000);
// The name filter the dialog shows ("Files (*.wav *.WAV)"); empty when none.
QString fileDialogFilter(QQuickWindow *window);
// The dialog's button that reads `text` ("Open", "Save", "Cancel"), if shown.
QQuickItem *fileDialogButton(QQuickWindow *window, const QString &text);

} // namespace testsupport
