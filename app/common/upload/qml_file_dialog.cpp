/*
 * Shows the program's file dialog from C++ and returns the picked paths. install() registers the
 * QML view and sets a port that uses it; choose() then makes the view, links its chosen signal to
 * a DialogAnswer and waits for the dialog to close. A missing engine, a view that cannot be made
 * and a dismissed dialog look alike to the caller: an empty list.
 */
#include "common/upload/qml_file_dialog.h"

#include "common/platform/dialog_window.h"
#include "ff/nav/view_registry.h"
#include "ff/qml_module.h"

#include <QDir>
#include <QPointer>
#include <QQmlEngine>
#include <QUrl>
#include <QVariantList>

namespace {
class DialogAnswer : public QObject {
    Q_OBJECT
public:
    QStringList paths;
public Q_SLOTS:
    void chosen(const QVariant &urls)
    {
        for (const QVariant &url : urls.toList()) {
            const QUrl u = url.toUrl();
            const QString path = u.isLocalFile() ? u.toLocalFile() : u.toString();
            if (!path.isEmpty())
                paths.append(path);
        }
    }
};

QString filterOf(const QStringList &extensions)
{
    QStringList globs;
    for (const QString &e : extensions) {
        // Both spellings, for systems whose matching minds case: mp3 gives *.mp3 *.MP3.
        globs.append(QStringLiteral("*.") + e.toLower());
        globs.append(QStringLiteral("*.") + e.toUpper());
    }
    return QStringLiteral("Files (") + globs.join(QLatin1Char(' ')) + QLatin1Char(')');
}
} // namespace

namespace UploadViews {
void install()
{
    ViewRegistry::instance().registerView(QmlFileDialogPort::view(), QmlFileDialogPort::view(), QmlModule::kCommon);
    // A dialog that is already set stays.
    if (!UploadData::fileDialog())
        UploadData::setFileDialog(std::make_shared<QmlFileDialogPort>());
}
} // namespace UploadViews

QString QmlFileDialogPort::view() { return QStringLiteral("UploadFileDialog"); }

QCoro::Task<QStringList> QmlFileDialogPort::choose(QObject *requester, FileDialogRequest request)
{
    QQmlEngine *engine = requester ? qmlEngine(requester) : nullptr;
    if (!engine)
        co_return {};
    // Qt's own dialog would start in the program's working folder.
    QVariantMap properties{{QStringLiteral("title"), request.title},
                           {QStringLiteral("multiple"), request.multiple},
                           {QStringLiteral("currentFolder"), QUrl::fromLocalFile(QDir::homePath())}};
    if (!request.extensions.isEmpty())
        properties.insert(QStringLiteral("nameFilters"), QStringList{filterOf(request.extensions)});
    QPointer<QObject> dialog = ViewRegistry::instance().createView(engine, view(), properties);
    if (!dialog)
        co_return {};
    DialogAnswer answer;
    // The signal is declared in QML, so it is connected by name at run time.
    QObject::connect(dialog, SIGNAL(chosen(QVariant)), &answer, SLOT(chosen(QVariant)));
    const DialogWindow::Answer answered = co_await DialogWindow::run(requester, dialog);
    // The guard is needed because the dialog can be deleted during the wait.
    if (dialog)
        dialog->deleteLater();
    if (answered != DialogWindow::Answer::accepted)
        co_return {};
    co_return answer.paths;
}

#include "qml_file_dialog.moc"
