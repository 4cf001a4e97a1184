/*
 * Asks for a save path through a Qt Quick file dialog built from inline QML. choosePath() creates
 * it in the asking view's engine, fills it in, waits on DialogWindow and reads the selection back.
 * A missing engine, a failed creation and a cancel all end alike, as an empty optional. current()
 * picks between this dialog and a replacement set by the caller.
 */
#include "common/platform/save_file_dialog.h"

#include "common/platform/dialog_window.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QUrl>

namespace {

class QuickSaveFileDialog final : public SaveFileDialog {
public:
    QCoro::Task<std::optional<QString>> choosePath(QObject *context, Request request) override
    {
        QQmlEngine *engine = context ? qmlEngine(context) : nullptr;
        if (!engine)
            co_return std::nullopt;
        QQmlComponent component(engine);
        component.setData(QByteArrayLiteral("import QtQuick\nimport QtQuick.Dialogs\n"
                                            "FileDialog { fileMode: FileDialog.SaveFile; acceptLabel: \"Save\" }\n"),
                          QUrl());
        // A guarded pointer, because the dialog may be destroyed while the coroutine is suspended
        // below; the checks after the wait rely on it.
        QPointer<QObject> dialog = component.create();
        if (!dialog)
            co_return std::nullopt;
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            folder = QDir::homePath();
        dialog->setProperty("title", QStringLiteral("Save ") + request.suggestedName);
        dialog->setProperty("currentFolder", QUrl::fromLocalFile(folder));
        // With folder /home/u/Documents, name report and extension pdf, this proposes
        // /home/u/Documents/report.pdf.
        dialog->setProperty("selectedFile",
                            QUrl::fromLocalFile(folder + QLatin1Char('/') + request.suggestedName + QLatin1Char('.')
                                                + request.extension));
        dialog->setProperty("nameFilters", QStringList{QStringLiteral("%1 (*.%2)").arg(request.mimeType, request.extension)});
        const DialogWindow::Answer answer = co_await DialogWindow::run(context, dialog);
        const QUrl chosen = dialog ? dialog->property("selectedFile").toUrl() : QUrl();
        if (dialog)
            dialog->deleteLater();
        // An accepted answer still gives no path when the dialog is gone, as the empty URL is not
        // a local file.
        if (answer != DialogWindow::Answer::accepted || !chosen.isLocalFile())
            co_return std::nullopt;
        co_return chosen.toLocalFile();
    }
};

SaveFileDialog *g_current = nullptr;

} // namespace

SaveFileDialog &SaveFileDialog::current()
{
    static QuickSaveFileDialog quick;
    return g_current ? *g_current : quick;
}

void SaveFileDialog::setCurrent(SaveFileDialog *dialog) { g_current = dialog; }
