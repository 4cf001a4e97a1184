#pragma once
// Where the user wants a file saved: a suggested name, its extension and
// type in, the chosen path out (none when cancelled). The application uses
// the Qt Quick file dialog, shown through DialogWindow; tests of a sheet alone
// may set one that answers by itself.

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

class SaveFileDialog {
public:
    struct Request {
        QString suggestedName;
        QString extension;
        QString mimeType;
    };

    virtual ~SaveFileDialog() = default;
    // `context` is the asking view (its engine shows the dialog).
    virtual QCoro::Task<std::optional<QString>> choosePath(QObject *context, Request request) = 0;

    // The dialog in use; the Qt Quick one unless a test set another.
    static SaveFileDialog &current();
    // Null restores the Qt Quick dialog. The caller keeps ownership.
    static void setCurrent(SaveFileDialog *dialog);
};
