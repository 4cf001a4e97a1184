#include "common/platform/save_file_dialog.h"

#include <QCoroSignal>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QUrl>

namespace {

// The dialog's answer, once: accepted or rejected.
class DialogAnswer : public QObject {
    Q_OBJECT
public:
    bool accepted = false;
public Q_SLOTS:
    void accept()
    {
        accepted = true;
        Q_EMIT answered();
    }
    void reject() { Q_EMIT answered(); }
Q_SIGNALS:
    void answered();
};

class QuickSaveFileDialog final : public SaveFileDialog {
public:
    QCoro::Task<std::optional<QString>> choosePath(QObject *context, Request request) override
    {
        QQmlEngine *engine = context ? qmlEngine(context) : nullptr;
        if (!engine)
            co_return std::nullopt;
        QQmlComponent component(engine);
        component.setData(QByteArrayLiteral("import QtQuick\nimport QtQuick.Dialogs\n"
                                            "FileDialog { fileMode: FileDialog.SaveFile }\n"),
                          QUrl());
        QPointer<QObject> dialog = component.create();
        if (!dialog)
            co_return std::nullopt;
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        dialog->setProperty("title", QStringLiteral("Save ") + request.suggestedName);
        dialog->setProperty("currentFolder", QUrl::fromLocalFile(folder));
        dialog->setProperty("selectedFile",
                            QUrl::fromLocalFile(folder + QLatin1Char('/') + request.suggestedName + QLatin1Char('.')
                                                + request.extension));
        dialog->setProperty("nameFilters", QStringList{QStringLiteral("%1 (*.%2)").arg(request.mimeType, request.extension)});
        DialogAnswer answer;
        QObject::connect(dialog.data(), SIGNAL(accepted()), &answer, SLOT(accept()));
        QObject::connect(dialog.data(), SIGNAL(rejected()), &answer, SLOT(reject()));
        QMetaObject::invokeMethod(dialog.data(), "open");
        co_await qCoro(&answer, &DialogAnswer::answered);
        const QUrl chosen = dialog ? dialog->property("selectedFile").toUrl() : QUrl();
        if (dialog)
            dialog->deleteLater();
        if (!answer.accepted || !chosen.isLocalFile())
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

#include "save_file_dialog.moc"
